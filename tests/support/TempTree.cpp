/*
 * Builds and inspects a throwaway file tree under a QTemporaryDir through POSIX calls on byte
 * paths, so names never pass through a text encoding. Creators and queries turn a path relative to
 * the root into an absolute one with path(), and each creator first calls makeParents so that
 * missing folders above the item appear. bornTogether repeats creation and removal until statx
 * reports one birth time for all its items. storedSpelling stands apart from the class and scans
 * an already open folder for a name that matches but for case.
 */
#include "TempTree.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace TestSupport {

// QTemporaryDir replaces the trailing XXXXXX with a unique part; an environment variable can move
// the base away from the system temporary folder, and mkpath makes sure the base exists first.
static QString tempBase()
{
    QString base = qEnvironmentVariable("VORTHANEL_TEST_TMP");
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir().mkpath(base);
    return base + QStringLiteral("/tree-XXXXXX");
}

TempTree::TempTree() : dir_(tempBase()) {}

QByteArray TempTree::root() const
{
    return QFile::encodeName(dir_.path());
}

QByteArray TempTree::path(const QByteArray& relative) const
{
    // An empty relative path stands for the root itself, which is what list() with no argument
    // lists.
    return relative.isEmpty() ? root() : root() + '/' + relative;
}

// Walks up to the nearest ancestor lstat finds, then creates each missing level on the way back
// down, top first: for root/a/b/c with only root present it makes root/a, then root/a/b. No slash,
// or a slash at index 0, ends the walk.
static void makeParents(const QByteArray& absolute)
{
    const qsizetype slash = absolute.lastIndexOf('/');
    if (slash <= 0)
        return;
    const QByteArray parent = absolute.left(slash);
    struct stat st;
    if (::lstat(parent.constData(), &st) == 0)
        return;
    makeParents(parent);
    ::mkdir(parent.constData(), 0755);
}

QByteArray TempTree::file(const QByteArray& relative, const QByteArray& content, int mode)
{
    const QByteArray p = path(relative);
    makeParents(p);
    // Created 0600 and set to the asked mode only after writing, so a read-only mode such as 0444
    // still gets its content and the umask cannot strip bits.
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        qsizetype done = 0;
        while (done < content.size()) {
            const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
        ::chmod(p.constData(), mode_t(mode));
    }
    return p;
}

QByteArray TempTree::folder(const QByteArray& relative, int mode)
{
    const QByteArray p = path(relative);
    // mkdir's mode is reduced by the umask, so chmod follows to set exactly the given mode, also
    // on a folder that already existed.
    makeParents(p);
    ::mkdir(p.constData(), mode_t(mode));
    ::chmod(p.constData(), mode_t(mode));
    return p;
}

bool TempTree::bornTogether(const QList<QByteArray>& relatives)
{
    // Made one right after the other, with nothing read in between: a status read of their folder would
    // have the kernel stamp its change, and the items made after it, by the fine clock.
    QList<QByteArray> paths;
    for (const QByteArray& r : relatives) {
        paths.append(path(r.endsWith('/') ? r.chopped(1) : r));
        makeParents(paths.last());
    }
    // Each attempt creates every item, compares their birth times and, unless all are equal,
    // removes them all and tries again, up to 1000 times.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const int fd =
                relatives.at(i).endsWith('/')
                    ? ::mkdir(paths.at(i).constData(), 0755)
                    : ::open(paths.at(i).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            // mkdir gives 0 and open a descriptor; either gives -1 when the item already exists
            // (O_EXCL for files), which ends the call with false.
            if (fd < 0)
                return false;
            if (fd > 0)
                ::close(fd);
        }
        QList<qint64> births;
        for (const QByteArray& p : std::as_const(paths)) {
            struct statx sx;
            if (::statx(AT_FDCWD, p.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) != 0)
                return false;
            // A file system that reports no birth time gives every item 0, so they all count as
            // equal and the first attempt succeeds.
            births.append((sx.stx_mask & STATX_BTIME)
                              ? qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec
                              : 0);
        }
        // All equal when the first value occurs once per item: births {5, 5, 7} count 5 twice
        // against three items, so another attempt follows.
        if (births.count(births.first()) == births.size())
            return true;
        for (const QByteArray& p : std::as_const(paths)) {
            if (::remove(p.constData()) != 0)
                return false;
        }
    }
    return false;
}

QByteArray TempTree::symlink(const QByteArray& relative, const QByteArray& target)
{
    const QByteArray p = path(relative);
    makeParents(p);
    if (::symlink(target.constData(), p.constData()) != 0)
        return {};
    return p;
}

void TempTree::setModified(const QByteArray& relative, const QDateTime& when)
{
    // Milliseconds split into whole seconds and nanoseconds: 1500 ms gives 1 s and 500000000 ns.
    // UTIME_OMIT keeps the access time, and AT_SYMLINK_NOFOLLOW dates a link itself rather than
    // its target.
    const qint64 ms = when.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ms / 1000);
    times[1].tv_nsec = long(ms % 1000) * 1000000L;
    ::utimensat(AT_FDCWD, path(relative).constData(), times, AT_SYMLINK_NOFOLLOW);
}

QDateTime TempTree::modified(const QByteArray& relative) const
{
    struct stat st;
    if (::lstat(path(relative).constData(), &st) != 0)
        return {};
    // Nanoseconds are cut to milliseconds, the precision setModified writes, so a date set there
    // reads back equal; an item lstat cannot find gives an invalid QDateTime.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

bool TempTree::exists(const QByteArray& relative) const
{
    struct stat st;
    return ::lstat(path(relative).constData(), &st) == 0;
}

bool TempTree::isSymlink(const QByteArray& relative) const
{
    struct stat st;
    return ::lstat(path(relative).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool TempTree::isFolder(const QByteArray& relative) const
{
    struct stat st;
    return ::lstat(path(relative).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

int TempTree::mode(const QByteArray& relative) const
{
    struct stat st;
    if (::lstat(path(relative).constData(), &st) != 0)
        return -1;
    // 07777 keeps the permission, set-id and sticky bits and drops the file-type bits; -1 marks an
    // item that cannot be found.
    return int(st.st_mode & 07777);
}

QByteArray TempTree::read(const QByteArray& relative) const
{
    QFile f(QFile::decodeName(path(relative)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QList<QByteArray> TempTree::list(const QByteArray& relative) const
{
    QList<QByteArray> names;
    DIR* d = ::opendir(path(relative).constData());
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            names.append(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

bool TempTree::supportsUserXattr() const
{
    const QByteArray probe = root() + "/.xattr-probe";
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    const bool ok = ::setxattr(probe.constData(), "user.probe", "1", 1, 0) == 0;
    ::unlink(probe.constData());
    return ok;
}

QByteArray storedSpelling(int folderFd, const char* name)
{
    const QString wanted = QString::fromUtf8(name);
    if (wanted.isEmpty() || wanted.contains(QLatin1Char('/')))
        return {};
    // Opening "." through the given descriptor gives the stream a descriptor of its own, so
    // closedir leaves the caller's open; if either call fails, d is null and the loop never runs.
    DIR* d = ::fdopendir(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QByteArray found;
    while (const dirent* entry = d ? ::readdir(d) : nullptr) {
        // Each stored name is decoded as UTF-8 and compared ignoring case, so "Photo.JPG" matches
        // a wanted "photo.jpg"; the first match in readdir order is returned with its bytes
        // exactly as stored.
        if (QString::fromUtf8(entry->d_name).compare(wanted, Qt::CaseInsensitive) == 0) {
            found = entry->d_name;
            break;
        }
    }
    if (d)
        ::closedir(d);
    return found;
}

} // namespace TestSupport
