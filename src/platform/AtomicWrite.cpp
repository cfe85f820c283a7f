#include "AtomicWrite.h"

#include "CountedCalls.h"

#include "FolderEntries.h"
#include "SameItem.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// QSaveFile names files by QString, which cannot reach a folder whose path is not UTF-8, and it writes
// through a link standing in the file's place. The same temporary-file-and-rename is done here on the
// folder's descriptor instead.

namespace Platform {

namespace {

// The name of a temporary file for `name`: our own pattern, recognised again by removeStaleTemporaries.
QByteArray temporaryPrefix(const QByteArray& name)
{
    return '.' + name.left(200) + '.';
}

} // namespace

int writeAllTo(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = sys::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

int openTemporaryAt(int dir, const QByteArray& name, mode_t mode, QByteArray* temporary)
{
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        *temporary = temporaryPrefix(name) + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = sys::openat(dir, temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}

int removeStaleTemporaries(const FileItem& folder, const QByteArray& name)
{
    if (folder.isNull() || !isValidEntryName(name))
        return 0;
    const int dir = sys::open(folder.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    QList<QByteArray> names;
    folderEntryNames(dir, &names);
    const QByteArray prefix = temporaryPrefix(name);
    int removed = 0;
    for (const QByteArray& entry : names) {
        if (!entry.startsWith(prefix))
            continue;
        // A 32-bit random number in base 36: at most seven of 0-9 a-z.
        const QByteArray tail = entry.mid(prefix.size());
        const bool ours =
            !tail.isEmpty() && tail.size() <= 7 && std::all_of(tail.begin(), tail.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
            });
        struct stat st;
        if (ours && sys::fstatat(dir, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && sys::unlinkat(dir, entry.constData(), 0) == 0)
            ++removed;
    }
    sys::close(dir);
    return removed;
}

int writeFileAtomically(const FileItem& folder, const QByteArray& name, const QByteArray& content)
{
    if (folder.isNull() || !isValidEntryName(name))
        return EINVAL;
    // The folder may be reached through a link (a data folder moved elsewhere by its user); only the file
    // itself is never written through one.
    const int dir = sys::open(folder.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    const int err = writeFileAtomicallyAt(dir, name, content);
    sys::close(dir);
    return err;
}

int writeFileAtomicallyAt(int dir, const QByteArray& name, const QByteArray& content)
{
    if (dir < 0 || !isValidEntryName(name))
        return EINVAL;
    QByteArray temp;
    const int fd = openTemporaryAt(dir, name, 0666, &temp);
    if (fd < 0)
        return errno;
    ItemId written;
    int err = readStatusOf(fd, nullptr, &written);
    if (const auto& hook = replaceFileCalls().afterMade)
        hook(dir, temp);
    // The new file takes the place of the old one: it keeps the old one's permissions, and its owner when
    // we are allowed to give it (an administrator editing a user's file must not take it over).
    struct stat old;
    if (err == 0 && sys::fstatat(dir, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(old.st_mode)) {
        if (::geteuid() == 0 && sys::fchown(fd, old.st_uid, old.st_gid) != 0)
            err = errno;
        if (err == 0 && sys::fchmod(fd, old.st_mode & 07777) != 0)
            err = errno;
    }
    if (err == 0)
        err = writeAllTo(fd, content);
    if (err == 0 && sys::fsync(fd) != 0)
        err = errno;
    if (sys::close(fd) != 0 && err == 0)
        err = errno;
    // The rename moves whatever holds the temporary name: it must still be the file written.
    if (err == 0 && !entryIsItemNow(dir, temp, written))
        err = NotTheSameItem;
    if (err == 0 && sys::renameat(dir, temp.constData(), dir, name.constData()) != 0)
        err = errno;
    if (err != 0 && entryIsItemNow(dir, temp, written))
        sys::unlinkat(dir, temp.constData(), 0);
    return err;
}

int keepCopyAt(int dir, const QByteArray& name, const QByteArray& copyName)
{
    if (dir < 0 || !isValidEntryName(name) || !isValidEntryName(copyName) ||
        !isValidEntryName(copyName + ".new"))
        return EINVAL;
    struct stat st;
    if (sys::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    const QByteArray staging = copyName + ".new";
    sys::unlinkat(dir, staging.constData(), 0);
    if (sys::linkat(dir, name.constData(), dir, staging.constData(), 0) == 0) {
        if (sys::renameat(dir, staging.constData(), dir, copyName.constData()) == 0)
            return 0;
        const int err = errno;
        sys::unlinkat(dir, staging.constData(), 0);
        return err;
    }
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    int err = 0;
    const QByteArray bytes = readWholeFileAt(dir, name, &err, std::numeric_limits<qint64>::max());
    if (err != 0)
        return err;
    return writeFileAtomicallyAt(dir, copyName, bytes);
}

QByteArray readWholeOpened(int fd, int* error, qint64 limit)
{
    QByteArray data;
    auto done = [&](int e) {
        sys::close(fd);
        if (error)
            *error = e;
        return data;
    };
    struct stat st;
    if (sys::fstat(fd, &st) != 0)
        return done(errno);
    if (!S_ISREG(st.st_mode))
        return done(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    char buf[65536];
    for (;;) {
        const ssize_t n = sys::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done(errno);
        if (n == 0)
            break;
        if (data.size() + n > limit) {
            data.append(buf, qsizetype(limit - data.size()));
            return done(EFBIG);
        }
        data.append(buf, n);
    }
    return done(0);
}

namespace {

QByteArray failed(int* error, int e)
{
    if (error)
        *error = e;
    return {};
}

} // namespace

QByteArray readWholeFile(const FileItem& item, int* error, qint64 limit)
{
    if (item.isNull())
        return failed(error, EINVAL);
    // Non-blocking so that a FIFO in the file's place cannot hang the caller.
    const int fd = sys::open(item.path().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(error, errno);
    return readWholeOpened(fd, error, limit);
}

QByteArray readWholeFileAt(int folderFd, const QByteArray& name, int* error, qint64 limit)
{
    if (folderFd < 0 || !isValidEntryName(name))
        return failed(error, EINVAL);
    const int fd = sys::openat(folderFd, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failed(error, errno);
    return readWholeOpened(fd, error, limit);
}

} // namespace Platform
