/*
 * Locks an item by clearing every write bit and unlocks it by setting the owner's, without
 * touching a link and skipping unchanged modes.
 */
#include "Lock.h"

#include "CountedCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

int setLocked(const FileItem& item, bool locked)
{
    const FileStatus st = item.status();
    if (!st.exists)
        return item.isNull() ? EINVAL : st.error;
    if (st.isSymlink)
        return EOPNOTSUPP;
    // For example, 0644 locked gives 0444, and 0444 unlocked gives 0644.
    const mode_t mode = locked ? (st.mode & ~mode_t(0222)) : (st.mode | S_IWUSR);
    if (mode == st.mode)
        return 0;
    if (sys::fchmodat(AT_FDCWD, item.path().constData(), mode, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return 0;
}

} // namespace Platform
