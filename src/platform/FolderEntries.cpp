/*
 * Reads, checks and removes the entries of a folder the caller already holds open, always relative
 * to that descriptor. forEachEntryName reads raw directory records on a descriptor of its own and
 * hands each name to a callback, and folderEntryNames gathers and sorts those names. The status,
 * existence and removal helpers check the name as one entry before acting at the descriptor.
 */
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

// Each name points into the read buffer and holds only during the call, so take must copy whatever
// it keeps.
int forEachEntryName(int folderFd, const std::function<bool(const char* name)>& take)
{
    // A descriptor of our own, so that the caller's keeps its position. Its entries are read straight
    // from it: the C library's directory stream would read the folder's status first, for nothing.
    const int own = sys::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return errno;
    // When a listing hook is set, it is asked first with our descriptor, and an errno it answers
    // ends the listing before any name is read.
    if (const auto& listing = fileSystemCalls().listing) {
        if (const int e = listing(own)) {
            sys::close(own);
            return e;
        }
    }
    alignas(dirent64) char buf[32 * 1024];
    int readError = 0;
    bool more = true;
    for (bool first = true; more; first = false) {
        const ssize_t n = sys::getdents64(own, buf, sizeof buf, first);
        // 0 marks the end of the folder; a negative count gives errno, and names already handed to
        // take stay taken.
        if (n <= 0) {
            readError = n < 0 ? errno : 0;
            break;
        }
        for (ssize_t at = 0; more && at < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(buf + at);
            at += e->d_reclen;
            const char* name = e->d_name;
            const bool dots = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
            // A false from take clears more, which ends both the record walk and the reading.
            if (!dots && !take(name))
                more = false;
        }
    }
    sys::close(own);
    return readError;
}

int folderEntryNames(int folderFd, QList<QByteArray>* names)
{
    names->clear();
    const int readError = forEachEntryName(folderFd, [names](const char* n) {
        names->append(QByteArray(n));
        return true;
    });
    // A failed read drops the names gathered so far, so a partial list is never returned as whole.
    if (readError != 0) {
        names->clear();
        return readError;
    }
    std::sort(names->begin(), names->end());
    return 0;
}

int entryStatusAt(int folderFd, const QByteArray& name, struct stat* st, ItemId* id)
{
    if (const int e = entryNameError(name))
        return e;
    return readStatusAt(folderFd, name.constData(), AT_SYMLINK_NOFOLLOW, st, id);
}

bool isSameItem(int fd, const ItemId& read)
{
    return checkOpenedItem(fd, read) == 0;
}

bool entryExistsAt(int folderFd, const QByteArray& name)
{
    struct stat st;
    // The link is not followed, so a dangling link counts as present; any failure, a bad name
    // included, reads as absent.
    return entryStatusAt(folderFd, name, &st) == 0;
}

quint64 mountIdOf(int fd)
{
    struct statx stx;
    // AT_EMPTY_PATH makes statx describe fd itself; a kernel that cannot report the mount id
    // leaves its bit out of the mask, which also gives 0.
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
