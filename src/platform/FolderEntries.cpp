#include "FolderEntries.h"

#include "FileItem.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

int folderEntryNames(int folderFd, QList<QByteArray>* names)
{
    names->clear();
    // A descriptor of our own: closedir closes it, and the caller's keeps its position.
    const int own = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return errno;
    DIR* d = ::fdopendir(own);
    if (!d) {
        const int e = errno;
        ::close(own);
        return e;
    }
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            names->append(n);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(d);
    if (readError != 0) {
        names->clear();
        return readError;
    }
    std::sort(names->begin(), names->end());
    return 0;
}

int entryStatusAt(int folderFd, const QByteArray& name, struct stat* st)
{
    if (!isValidEntryName(name))
        return EINVAL;
    return ::fstatat(folderFd, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

bool entryExistsAt(int folderFd, const QByteArray& name)
{
    struct stat st;
    return entryStatusAt(folderFd, name, &st) == 0;
}

int removeEntryAt(int folderFd, const QByteArray& name, bool folder)
{
    if (!isValidEntryName(name))
        return EINVAL;
    return ::unlinkat(folderFd, name.constData(), folder ? AT_REMOVEDIR : 0) == 0 ? 0 : errno;
}

} // namespace Platform
