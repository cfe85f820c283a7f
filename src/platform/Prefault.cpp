#include "Prefault.h"

#include "ProgramThreads.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace Platform {

void prefaultInBackground(const void* begin, qsizetype bytes)
{
    // Below a few pages the thread costs more than the faults it saves.
    constexpr qsizetype kLeast = 64 * 1024;
    if (!begin || bytes < kLeast)
        return;
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto from = (std::uintptr_t(begin) + page - 1) & ~(page - 1);
    const auto to = (std::uintptr_t(begin) + std::uintptr_t(bytes)) & ~(page - 1);
    if (to <= from)
        return;
    // Populating writes nothing: the pages read as before, whoever is writing them. A range freed
    // meanwhile makes the call fail, or, when already given to other memory, only fills in its pages.
    helperThreads().tryStart(
        [from, to] { ::madvise(reinterpret_cast<void*>(from), size_t(to - from), MADV_POPULATE_WRITE); });
}

} // namespace Platform
