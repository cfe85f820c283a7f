#pragma once
// Memory about to be filled: its pages made ready by another thread, so that the thread filling it does not
// stop at each new page.

#include <QtGlobal>

namespace Platform {

// Asks a free thread of the helper pool to make the pages of [begin, begin + bytes) present, the contents
// unchanged. Nothing happens when no thread is free or the system cannot; the memory may be freed meanwhile.
void prefaultInBackground(const void* begin, qsizetype bytes);

} // namespace Platform
