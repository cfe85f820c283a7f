#include "FolderEntries.h"

#include "CountedCalls.h"

#include "FileItem.h"
#include "SameItem.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

int forEachEntryName(int folderFd, const std::function<bool(const char* name)>& take)
{
    // A descriptor of our own: closedir closes it, and the caller's keeps its position.
    const int own = sys::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return errno;
    DIR* d = sys::fdopendir(own);
    if (!d) {
        const int e = errno;
        sys::close(own);
        return e;
    }
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        const bool dots = n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
        if (!dots && !take(n))
            break;
        errno = 0;
    }
    const int readError = errno;
    sys::closedir(d);
    return readError;
}

int folderEntryNames(int folderFd, QList<QByteArray>* names)
{
    names->clear();
    const int readError = forEachEntryName(folderFd, [names](const char* n) {
        names->append(QByteArray(n));
        return true;
    });
    if (readError != 0) {
        names->clear();
        return readError;
    }
    std::sort(names->begin(), names->end());
    return 0;
}

int entryStatusAt(int folderFd, const QByteArray& name, struct stat* st, ItemId* id)
{
    if (!isValidEntryName(name))
        return EINVAL;
    return readStatusAt(folderFd, name.constData(), AT_SYMLINK_NOFOLLOW, st, id);
}

bool isSameItem(int fd, const ItemId& read)
{
    return checkOpenedItem(fd, read) == 0;
}

bool entryExistsAt(int folderFd, const QByteArray& name)
{
    struct stat st;
    return entryStatusAt(folderFd, name, &st) == 0;
}

quint64 mountIdOf(int fd)
{
    struct statx stx;
    if (sys::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &stx) != 0 ||
        !(stx.stx_mask & STATX_MNT_ID))
        return 0;
    return stx.stx_mnt_id;
}

int removeEntryAt(int folderFd, const QByteArray& name, bool folder)
{
    if (!isValidEntryName(name))
        return EINVAL;
    return sys::unlinkat(folderFd, name.constData(), folder ? AT_REMOVEDIR : 0) == 0 ? 0 : errno;
}

} // namespace Platform
