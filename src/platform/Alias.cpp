#include "Alias.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

int makeSymlink(const FileItem& target, const FileItem& folder, const QByteArray& name, FileItem* made)
{
    if (target.isNull() || folder.isNull() || !isValidEntryName(name))
        return EINVAL;
    // Relative to the folder's descriptor, and never through a link standing in the folder's place.
    const int dir = ::open(folder.path().constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return errno == ELOOP ? ENOTDIR : errno;
    const int rc = ::symlinkat(target.path().constData(), dir, name.constData());
    const int err = rc == 0 ? 0 : errno;
    ::close(dir);
    if (err == 0 && made)
        *made = folder.child(name);
    return err;
}

} // namespace Platform
