#include "Alias.h"

#include "CountedCalls.h"

#include <QRandomGenerator>

#include <cerrno>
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
    const int dir = sys::open(folder.path().constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return errno == ELOOP ? ENOTDIR : errno;
    const int rc = sys::symlinkat(target.path().constData(), dir, name.constData());
    const int err = rc == 0 ? 0 : errno;
    sys::close(dir);
    if (err == 0 && made)
        *made = folder.child(name);
    return err;
}

namespace {

// The identity of the link `name` as it opens, only while it is a link that leads to targetPath: a link
// can be made but not opened at once, so what holds its name is read back before it is taken as ours.
bool madeLinkAt(int folderFd, const QByteArray& name, const QByteArray& targetPath, ItemId* id)
{
    const int fd = sys::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    QByteArray read(targetPath.size() + 1, '\0');
    const bool ours = readStatusOf(fd, &st, id) == 0 && S_ISLNK(st.st_mode) &&
                      sys::readlinkat(fd, "", read.data(), size_t(read.size())) == targetPath.size() &&
                      read.left(targetPath.size()) == targetPath;
    sys::close(fd);
    return ours;
}

} // namespace

LinkReplacement replaceLinkAt(int folderFd, const QByteArray& name, const QByteArray& targetPath,
                              const ItemId* expected)
{
    if (!isValidEntryName(name) || targetPath.isEmpty() || targetPath.contains('\0'))
        return LinkReplacement::NotMade;
    struct stat st;
    ItemId old;
    if (readStatusAt(folderFd, name.constData(), AT_SYMLINK_NOFOLLOW, &st, &old) != 0 ||
        !S_ISLNK(st.st_mode) || (expected && old != *expected))
        return LinkReplacement::NotALink;
    QByteArray temp;
    bool made = false;
    for (int attempt = 0; attempt < 8 && !made; ++attempt) {
        temp = ".vorthanel-alias-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        made = sys::symlinkat(targetPath.constData(), folderFd, temp.constData()) == 0;
        if (!made && errno != EEXIST)
            return LinkReplacement::NotMade;
    }
    if (!made)
        return LinkReplacement::NotMade;
    if (const auto& hook = replaceFileCalls().afterMade)
        hook(folderFd, temp);
    ItemId link;
    // Another item already under the new link's name is not ours: it is left there.
    if (!madeLinkAt(folderFd, temp, targetPath, &link))
        return LinkReplacement::NotMade;
    // Swapped rather than renamed over, so that whatever stood in the name can be checked and put back.
    return swapIntoPlace(folderFd, temp, link, name, old) == 0 ? LinkReplacement::Replaced
                                                               : LinkReplacement::NotALink;
}

QByteArray canonicalPath(const QByteArray& path)
{
    if (path.isEmpty() || path.contains('\0'))
        return {};
    char* real = sys::realpath(path.constData(), nullptr);
    if (!real)
        return {};
    const QByteArray out(real);
    std::free(real);
    return out;
}

} // namespace Platform
