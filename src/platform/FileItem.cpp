/*
 * Implements FileItem, a value that holds an absolute, cleaned path as raw bytes, together with
 * the free entry-name checks. Construction cleans the path in memory without touching the disk,
 * and name, parent and child work on the bytes alone. status, the boolean queries, setModified,
 * renameTo, createFolder and children ask the file system through the counted calls and report a
 * link in the item's own place as the link itself. children lists an opened folder and, when
 * asked, reads each entry's status relative to that descriptor.
 */
#include "FileItem.h"

#include "CountedCalls.h"

#include "FolderEntries.h"

#include "Invisible.h"
#include "PackageList.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Platform {

namespace {

// Joins, resolves "." and ".." and drops repeated and trailing slashes without asking the disk.
// An absolute path with no empty, "." or ".." step and no trailing slash: already what cleanAbsolute makes.
bool isCleanAbsolute(const QByteArray& path)
{
    const qsizetype n = path.size();
    if (n == 0 || path.at(0) != '/')
        return false;
    if (n == 1)
        return true;
    if (path.at(n - 1) == '/')
        return false;
    const char* d = path.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] != '/')
            continue;
        // i starts a step: it must not be empty, "." or "..".
        const char* step = d + i + 1;
        const qsizetype left = n - i - 1;
        if (left == 0 || step[0] == '/')
            return false;
        // For "/a/./b", at i = 2 the step is "./b": step[0] is '.' and step[1] is '/', so the path
        // is not clean. "/a/.b" passes, because step[1] is 'b'.
        if (step[0] == '.' &&
            (left == 1 || step[1] == '/' || (step[1] == '.' && (left == 2 || step[2] == '/'))))
            return false;
    }
    return true;
}

QByteArray cleanAbsolute(const QByteArray& raw)
{
    // Most paths come from other items and are clean already: shared as they are, no copy.
    if (isCleanAbsolute(raw))
        return raw;
    // With working directory /home, "a/../../b" becomes "/home/a/../../b". The parts then go
    // [home, a], [home], [], [b], giving "/b". A ".." at the root is dropped.
    QByteArray input = raw;
    if (!input.startsWith('/')) {
        char buf[PATH_MAX];
        // If getcwd fails, for example because the working directory was removed, the result is an
        // empty path, which leaves the item null.
        if (!::getcwd(buf, sizeof buf))
            return {};
        input = QByteArray(buf) + '/' + input;
    }
    QList<QByteArray> parts;
    for (const QByteArray& part : input.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    if (parts.isEmpty())
        return QByteArrayLiteral("/");
    QByteArray out;
    for (const QByteArray& part : parts)
        out += '/' + part;
    return out;
}

QDateTime fromTimespec(const struct timespec& ts)
{
    // tv_nsec is never negative, so -2 s plus 500000000 ns gives exactly -1500 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

QDateTime fromStatx(const struct statx_timestamp& ts)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

bool lstatPath(const QByteArray& path, struct stat* st)
{
    // A null item has an empty path and answers false without a system call.
    return !path.isEmpty() && sys::lstat(path.constData(), st) == 0;
}

int openParent(const FileItem& item)
{
    // O_PATH opens the parent only as an anchor for the *at calls, without needing read permission
    // on it.
    return sys::open(item.parent().path().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

int entryNameError(const QByteArray& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\0'))
        return EINVAL;
    // A UTF-16 unit takes at least one byte, and each byte that is not UTF-8 stands for one unit: a name of
    // up to NameMax bytes is never too long.
    if (name.size() > NameMax && QString::fromUtf8(name).size() > NameMax)
        return ENAMETOOLONG;
    return 0;
}

bool isValidEntryName(const QByteArray& name)
{
    return entryNameError(name) == 0;
}

FileItem::FileItem(const QByteArray& nativePath)
{
    // A path with an embedded NUL is refused: the system calls would stop at the NUL and reach a
    // different item.
    if (!nativePath.isEmpty() && !nativePath.contains('\0'))
        path_ = cleanAbsolute(nativePath);
}

FileItem FileItem::fromLocalPath(const QString& path)
{
    return path.isEmpty() ? FileItem() : FileItem(QFile::encodeName(path));
}

FileItem FileItem::fromUrl(const QUrl& url)
{
    if (!url.isValid() || url.scheme() != QLatin1String("file"))
        return {};
    const QString host = url.host();
    if (!host.isEmpty() && host != QLatin1String("localhost"))
        return {};
    // Percent-decoded into raw bytes, so a file URL can name a path that is not UTF-8.
    return FileItem(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString FileItem::displayPath() const
{
    return QString::fromUtf8(path_);
}

QUrl FileItem::url() const
{
    if (isNull())
        return {};
    // Only what a path segment cannot hold is encoded, as QUrl::fromLocalFile does.
    return QUrl::fromEncoded("file://" + path_.toPercentEncoding("/!$&'()*+,;=:@"), QUrl::StrictMode);
}

QByteArray FileItem::nameBytes() const
{
    if (isNull())
        return {};
    // For "/", lastIndexOf gives 0, so the name is empty.
    return path_.mid(path_.lastIndexOf('/') + 1);
}

QString FileItem::name() const
{
    return QString::fromUtf8(nameBytes());
}

bool FileItem::hasParent() const
{
    return !isNull() && path_ != "/";
}

FileItem FileItem::parent() const
{
    if (!hasParent())
        return {};
    const qsizetype slash = path_.lastIndexOf('/');
    FileItem p;
    // For "/a" the slash is at 0 and the parent is "/"; for "/a/b" the parent is "/a".
    p.path_ = slash == 0 ? QByteArrayLiteral("/") : path_.left(slash);
    return p;
}

FileItem FileItem::child(const QByteArray& name) const
{
    if (isNull() || !isValidEntryName(name))
        return {};
    // Made at its exact size: a walk makes one per entry and keeps them all.
    FileItem c;
    const bool root = path_ == "/";
    c.path_.reserve(path_.size() + (root ? 0 : 1) + name.size());
    // The root gets no extra slash, so "/" plus "x" is "/x", not "//x".
    if (!root)
        c.path_.append(path_);
    c.path_.append('/').append(name);
    return c;
}

FileItem FileItem::child(const QString& name) const
{
    return child(name.toUtf8());
}

FileStatus FileItem::status() const
{
    FileStatus s;
    if (isNull()) {
        s.error = EINVAL;
        return s;
    }
    struct statx sx;
    // AT_SYMLINK_NOFOLLOW reports a link as itself. STATX_BTIME is requested, but the birth time
    // is used only when stx_mask says the file system supplied it.
    if (sys::statx(AT_FDCWD, path_.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) !=
        0) {
        s.error = errno;
        return s;
    }
    s.exists = true;
    s.isFolder = S_ISDIR(sx.stx_mode);
    s.isSymlink = S_ISLNK(sx.stx_mode);
    s.isRegular = S_ISREG(sx.stx_mode);
    s.mode = sx.stx_mode & 07777;
    s.uid = sx.stx_uid;
    s.gid = sx.stx_gid;
    s.size = qint64(sx.stx_size);
    const ItemId id = itemIdOf(sx, AT_FDCWD, path_.constData(), AT_SYMLINK_NOFOLLOW);
    s.device = id.device;
    s.inode = id.inode;
    s.birth = id.birth;
    s.inodesLast = id.inodesLast;
    // Milliseconds truncate the nanoseconds. modifiedMs keeps the integer so that comparisons need
    // no QDateTime.
    s.modifiedMs = qint64(sx.stx_mtime.tv_sec) * 1000 + sx.stx_mtime.tv_nsec / 1000000;
    s.modified = QDateTime::fromMSecsSinceEpoch(s.modifiedMs);
    if (sx.stx_mask & STATX_BTIME)
        s.created = fromStatx(sx.stx_btime);
    return s;
}

namespace {

// Only modifiedMs is filled; modified and created stay unset.
FileStatus statusOf(const struct stat& st, const ItemId& id)
{
    FileStatus s;
    s.exists = true;
    s.isFolder = S_ISDIR(st.st_mode);
    s.isSymlink = S_ISLNK(st.st_mode);
    s.isRegular = S_ISREG(st.st_mode);
    s.mode = st.st_mode & 07777;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
    s.size = qint64(st.st_size);
    s.device = id.device;
    s.inode = id.inode;
    s.birth = id.birth;
    s.inodesLast = id.inodesLast;
    s.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return s;
}

} // namespace

FileStatus FileItem::statusWithoutDates() const
{
    struct stat st;
    ItemId id;
    const int e =
        isNull() ? EINVAL : readStatusAt(AT_FDCWD, path_.constData(), AT_SYMLINK_NOFOLLOW, &st, &id);
    if (e != 0) {
        FileStatus s;
        s.error = e;
        return s;
    }
    return statusOf(st, id);
}

bool FileItem::exists() const
{
    struct stat st;
    return lstatPath(path_, &st);
}

bool FileItem::isFolder() const
{
    struct stat st;
    return lstatPath(path_, &st) && S_ISDIR(st.st_mode);
}

bool FileItem::isSymlink() const
{
    struct stat st;
    return lstatPath(path_, &st) && S_ISLNK(st.st_mode);
}

bool FileItem::isPackage() const
{
    return isFolder() && hasPackageExtension(name());
}

bool FileItem::isInvisible() const
{
    return Platform::isInvisible(*this);
}

bool FileItem::isLocked() const
{
    struct stat st;
    // A link never counts as locked. Otherwise, locked means the owner-write bit is clear, whoever
    // the process runs as.
    return lstatPath(path_, &st) && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR);
}

qint64 FileItem::size() const
{
    struct stat st;
    // Returns 0 both for an empty file and for an item that cannot be read. Use status() to tell
    // the two apart.
    return lstatPath(path_, &st) ? qint64(st.st_size) : 0;
}

QDateTime FileItem::modified() const
{
    struct stat st;
    return lstatPath(path_, &st) ? fromTimespec(st.st_mtim) : QDateTime();
}

int FileItem::setModified(const QDateTime& when) const
{
    if (isNull() || !when.isValid())
        return EINVAL;
    // A locked item is refused before any system call, even when the process could change its
    // date.
    if (isLocked())
        return EPERM;
    const qint64 ms = when.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    // The access time is left as it is.
    times[0].tv_nsec = UTIME_OMIT;
    // Floor division so that dates before 1970 keep a non-negative nanosecond part.
    times[1].tv_sec = time_t(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    times[1].tv_nsec = long(ms - qint64(times[1].tv_sec) * 1000) * 1000000L;
    if (sys::utimensat(AT_FDCWD, path_.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return 0;
}

int FileItem::renameTo(const QByteArray& newName, FileItem* renamed) const
{
    if (!hasParent())
        return EINVAL;
    if (const int e = entryNameError(newName))
        return e;
    struct stat st;
    if (sys::lstat(path_.constData(), &st) != 0)
        return errno;
    // A read-only item is not renamed, even when its folder would allow it. Links are exempt from
    // this check.
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        return EPERM;
    const QByteArray oldName = nameBytes();
    // Renaming to the same name succeeds without touching anything beyond the lstat above.
    if (newName == oldName) {
        if (renamed)
            *renamed = *this;
        return 0;
    }
    const int dir = openParent(*this);
    if (dir < 0)
        return errno;
    // RENAME_NOREPLACE makes a taken name fail with EEXIST instead of replacing the other item.
    int rc = sys::renameat2(dir, oldName.constData(), dir, newName.constData(), RENAME_NOREPLACE);
    int err = rc == 0 ? 0 : errno;
    if (err == EINVAL) {
        // The file system does not take the no-replace flag (NFS): look first, then rename. The window
        // between the two is the best such a file system allows.
        struct stat taken;
        if (sys::fstatat(dir, newName.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
            err = EEXIST;
        else if (errno != ENOENT)
            err = errno;
        else
            err = sys::renameat(dir, oldName.constData(), dir, newName.constData()) == 0 ? 0 : errno;
    }
    // The parent descriptor is closed on every path after it is opened, before the result is
    // returned.
    sys::close(dir);
    if (err == 0 && renamed)
        *renamed = parent().child(newName);
    return err;
}

int FileItem::renameTo(const QString& newName, FileItem* renamed) const
{
    if (newName.contains(QChar(0)))
        return EINVAL;
    return renameTo(newName.toUtf8(), renamed);
}

int FileItem::createFolder(int mode) const
{
    // The root already exists, so it gets EEXIST; a null item gets EINVAL.
    if (!hasParent())
        return isNull() ? EINVAL : EEXIST;
    // The mode is reduced by the umask, and the parent must already exist: no parents are made
    // here.
    return sys::mkdir(path_.constData(), mode_t(mode)) == 0 ? 0 : errno;
}

QList<FileItem> FileItem::children(int* error, QList<FileStatus>* statuses,
                                   const std::function<bool()>& stop) const
{
    QList<FileItem> out;
    auto fail = [&](int e) {
        if (error)
            *error = e;
        return QList<FileItem>();
    };
    if (statuses)
        statuses->clear();
    if (isNull())
        return fail(EINVAL);
    const int fd = sys::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // O_NOFOLLOW makes a link in the folder's place fail with ELOOP. That error is reported as
    // ENOTDIR, because there is no folder to list.
    if (fd < 0)
        return fail(errno == ELOOP ? ENOTDIR : errno);
    // Closes the descriptor on every return, including the early ECANCELED one.
    const auto closeFolder = qScopeGuard([fd] { sys::close(fd); });
    QList<QByteArray> names;
    if (const int readError = folderEntryNames(fd, &names))
        return fail(readError);
    out.reserve(names.size());
    if (statuses)
        statuses->reserve(names.size());
    for (const QByteArray& n : names) {
        // Every so many reads, so that a stop never waits for a whole large folder.
        if (statuses && stop && !out.isEmpty() && out.size() % 64 == 0 && stop()) {
            if (error)
                *error = ECANCELED;
            return out;
        }
        out.append(child(n));
        if (!statuses)
            continue;
        struct stat st;
        ItemId id;
        // Each status is read by name relative to the open descriptor, so it belongs to this
        // folder. An entry removed since the listing gets a status with only error set, which
        // keeps the two lists aligned.
        if (const int e = readStatusAt(fd, n.constData(), AT_SYMLINK_NOFOLLOW, &st, &id)) {
            FileStatus gone;
            gone.error = e;
            statuses->append(gone);
        } else {
            statuses->append(statusOf(st, id));
        }
    }
    if (error)
        *error = 0;
    return out;
}

FileItem FileItem::resolved() const
{
    struct stat st;
    if (!lstatPath(path_, &st))
        return {};
    // Only a link in the item's own place is resolved. A non-link item is returned unchanged, even
    // if a step of its path is a link.
    if (!S_ISLNK(st.st_mode))
        return *this;
    char* real = sys::realpath(path_.constData(), nullptr);
    // A dangling link makes realpath fail, which gives a null item.
    if (!real)
        return {};
    FileItem target{QByteArray(real)};
    std::free(real);
    return target;
}

QByteArray FileItem::linkTarget() const
{
    if (isNull())
        return {};
    QByteArray buf(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = sys::readlink(path_.constData(), buf.data(), size_t(buf.size()));
    if (n < 0)
        return {};
    // readlink does not add a terminating NUL, so only the n bytes it reported are kept.
    buf.truncate(n);
    return buf;
}

} // namespace Platform
