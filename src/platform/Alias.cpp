#include "Alias.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

// A link, and with expected that very link.
bool isLinkAt(int fd, const QByteArray& name, const ItemId* expected = nullptr)
{
    struct stat st;
    ItemId read;
    return readStatusAt(fd, name.constData(), AT_SYMLINK_NOFOLLOW, &st, &read) == 0 && S_ISLNK(st.st_mode) &&
           (!expected || read == *expected);
}

} // namespace

LinkReplacement replaceLinkAt(int folderFd, const QByteArray& name, const QByteArray& targetPath,
                              const ItemId* expected)
{
    if (!isValidEntryName(name) || targetPath.isEmpty() || targetPath.contains('\0'))
        return LinkReplacement::NotMade;
    if (!isLinkAt(folderFd, name, expected))
        return LinkReplacement::NotALink;
    QByteArray temp;
    bool made = false;
    for (int attempt = 0; attempt < 8 && !made; ++attempt) {
        temp = ".vorthanel-alias-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        made = ::symlinkat(targetPath.constData(), folderFd, temp.constData()) == 0;
        if (!made && errno != EEXIST)
            return LinkReplacement::NotMade;
    }
    if (!made)
        return LinkReplacement::NotMade;
    // Swapped rather than renamed over, so that whatever stood in the name can be checked and put back.
    if (::renameat2(folderFd, temp.constData(), folderFd, name.constData(), RENAME_EXCHANGE) == 0) {
        if (isLinkAt(folderFd, temp, expected)) {
            ::unlinkat(folderFd, temp.constData(), 0);
            return LinkReplacement::Replaced;
        }
        // What stood in the name goes back; should it fail, it is never removed under our name.
        if (::renameat2(folderFd, temp.constData(), folderFd, name.constData(), RENAME_EXCHANGE) == 0)
            ::unlinkat(folderFd, temp.constData(), 0);
        return LinkReplacement::NotALink;
    }
    // A file system that cannot swap: rename over the name, only while it still holds a link.
    const int swapError = errno;
    if ((swapError == EINVAL || swapError == ENOSYS || swapError == EOPNOTSUPP) &&
        isLinkAt(folderFd, name, expected) &&
        ::renameat(folderFd, temp.constData(), folderFd, name.constData()) == 0)
        return LinkReplacement::Replaced;
    ::unlinkat(folderFd, temp.constData(), 0);
    return LinkReplacement::NotALink;
}

QByteArray canonicalPath(const QByteArray& path)
{
    if (path.isEmpty() || path.contains('\0'))
        return {};
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return {};
    const QByteArray out(real);
    std::free(real);
    return out;
}

} // namespace Platform
