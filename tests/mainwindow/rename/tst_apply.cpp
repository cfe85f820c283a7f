// Applying rows on disk: real temporary folders for what the disk does, an in-memory stand-in that fails
// each step for what a failure leaves behind.

#include "DateOptions.h"
#include "FakeRowOps.h"
#include "FnctsState.h"
#include "FolderEntries.h"
#include "FsCalls.h"
#include "PasseTrait.h"
#include "PlatformRowFileOps.h"
#include "RenameTestSupport.h"
#include "RowApply.h"
#include "SameItem.h"
#include "TempTree.h"
#include "Xattrs.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace Rename;
using RenameTests::FakeRowOps;
using RenameTests::Opts;
using TestSupport::storedSpelling;
using TestSupport::TempTree;

namespace {

// A row as the preview leaves it, ready for an applied pass.
PassRow row(const QByteArray& path, qint64 number, const QString& newName, bool folder = false,
            bool locked = false)
{
    PassRow r;
    r.number = number;
    r.path = path;
    r.cells.ColNomComplet = newName;
    r.cells.ColVerr = lockCell(locked, false);
    r.cells.ColExt = folder ? MarqueDossier : QString();
    r.cells.ColEtat = EtatChange;
    return r;
}

// Items given to the fake and listed after the rows already there, each keeping its name.
void appendKept(FakeRowOps& fake, QList<PassRow>& rows, const QList<QByteArray>& paths)
{
    for (const QByteArray& p : paths) {
        fake.add(p);
        rows.append(row(p, rows.size() + 1, QString::fromLatin1(lastName(p))));
    }
}

// Items kept in the renamed folder "/d/A": x<first> to x<first + count - 1>.
QList<QByteArray> keptInA(int first, int count)
{
    QList<QByteArray> paths;
    for (int i = first; i < first + count; ++i)
        paths.append("/d/A/x" + QByteArray::number(i));
    return paths;
}

// The identity of the item at path now, as the intake reads it.
ItemIdentity idOf(const QByteArray& path)
{
    struct stat st;
    Platform::ItemId id;
    if (Platform::readStatusAt(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, &st, &id) != 0)
        return {};
    return {id, S_ISLNK(st.st_mode)};
}

// What the intake records of rows listed one by one: each item, and its folder as its path leads to it.
IntakeRecords recordsOf(const QList<PassRow>& rows)
{
    IntakeRecords records;
    for (const PassRow& r : rows) {
        const QString folder = QFileInfo(QFile::decodeName(parentPath(r.path))).canonicalFilePath();
        const Platform::ItemId id = idOf(QFile::encodeName(folder)).item;
        records.parents.append(ParentRecord{id, id, 0});
        records.items.append(idOf(r.path));
    }
    return records;
}

// Runs an applied pass to its end.
PasseTrait applyAll(QList<PassRow> rows, const Reglages& r, RowFileOps& ops, IntakeRecords records = {})
{
    PasseTrait pass(PasseTrait::PasseAppli, std::move(rows), r, ops);
    pass.setRecords(std::move(records));
    while (!pass.tick().finished) {
    }
    return pass;
}

// Runs an applied pass to its end in one slice; once the cursor reaches row, another program renames from
// to to (the pass has done the rows before it).
bool applyWithRenameAt(PasseTrait& pass, int row, const QByteArray& from, const QByteArray& to)
{
    bool done = false;
    pass.setClock([&] {
        if (pass.cursor() == row && !done)
            done = ::rename(from.constData(), to.constData()) == 0;
        return qint64(0);
    });
    while (!pass.tick().finished) {
    }
    return done;
}

// The real operations passed through, one row after another: they give no operations of their own for
// rows worked side by side.
class PassedThrough : public RowFileOps
{
public:
    explicit PassedThrough(RowFileOps& real) : real_(real) {}

    int enterFolder(const QByteArray& folder, const ParentRecord& record) override
    {
        return real_.enterFolder(folder, record);
    }
    void leaveFolder() override { real_.leaveFolder(); }
    void readAhead(const QList<QByteArray>& paths, bool statuses, bool names) const override
    {
        real_.readAhead(paths, statuses, names);
    }
    std::optional<ItemIdentity> identity(const QByteArray& path) const override
    {
        return real_.identity(path);
    }
    std::optional<ItemIdentity> identityAfresh(const QByteArray& path) const override
    {
        return real_.identityAfresh(path);
    }
    std::optional<ItemIdentity> holdItem(const QByteArray& path) override { return real_.holdItem(path); }
    bool exists(const QByteArray& path) const override { return real_.exists(path); }
    std::optional<qint64> modifiedSeconds(const QByteArray& path) const override
    {
        return real_.modifiedSeconds(path);
    }
    std::optional<bool> isLocked(const QByteArray& path) const override { return real_.isLocked(path); }
    std::optional<bool> listsName(const QByteArray& path) const override { return real_.listsName(path); }
    bool isExtensionHidden(const QByteArray& path) const override { return real_.isExtensionHidden(path); }
    bool linkTargetExists(const QByteArray& path) const override { return real_.linkTargetExists(path); }
    bool identityLater(const QByteArray& path) override { return real_.identityLater(path); }
    bool listedLater(const QByteArray& path) override { return real_.listedLater(path); }
    QList<std::optional<ItemIdentity>> identitiesAskedLater() override
    {
        return real_.identitiesAskedLater();
    }
    int verify(const QByteArray& path, const ItemIdentity& expected) const override
    {
        return real_.verify(path, expected);
    }
    int rename(const QByteArray& path, const QByteArray& newName, const ItemIdentity& expected) override
    {
        return real_.rename(path, newName, expected);
    }
    int setModifiedSeconds(const QByteArray& path, qint64 seconds, const ItemIdentity& expected) override
    {
        return real_.setModifiedSeconds(path, seconds, expected);
    }
    int setLocked(const QByteArray& path, bool locked, const ItemIdentity& expected) override
    {
        return real_.setLocked(path, locked, expected);
    }
    int setExtensionHidden(const QByteArray& path, bool hidden, const ItemIdentity& expected) override
    {
        return real_.setExtensionHidden(path, hidden, expected);
    }

protected:
    RowFileOps& real_;
};

// The real operations, except that a rename inside a folder without owner write permission is refused,
// as the file system refuses it to anyone but root (who runs the tests).
class FolderLocksRefuse final : public PassedThrough
{
public:
    using PassedThrough::PassedThrough;

    int rename(const QByteArray& path, const QByteArray& newName, const ItemIdentity& expected) override
    {
        struct stat st;
        if (::lstat(parentPath(path).constData(), &st) == 0 && !(st.st_mode & S_IWUSR))
            return EACCES;
        return real_.rename(path, newName, expected);
    }
};

// The real operations shared out for rows worked side by side, each share counted as it renames; where
// asked, another program renames an item right after the pass gave it its new name, or a share renames an
// item only once another share has renamed another (an order the pool's threads may take).
class SharedOut final : public PassedThrough
{
public:
    struct Shares
    {
        std::atomic<int> renames{0};     // made through operations shared out
        std::atomic<int> sharesLeft{-1}; // how many more can be had; -1: any number
        QByteArray racedPath;            // renamed by the other program to racedTo
        QByteArray racedTo;
        QByteArray waits; // renamed through a share only once renamedFirst has been
        QByteArray renamedFirst;
        QSemaphore firstDone;

        // A clock the test holds, where each rename takes a millisecond of its folder's thread: the folders
        // worked between two readings were worked side by side.
        qint64 clock()
        {
            std::lock_guard lock(mutex);
            qint64 longest = 0;
            for (const qint64 spent : std::as_const(spentIn))
                longest = std::max(longest, spent);
            spentIn.clear();
            return now += longest;
        }
        void spend(const QByteArray& folder)
        {
            std::lock_guard lock(mutex);
            ++spentIn[folder];
        }
        std::mutex mutex;
        qint64 now = 0;
        QHash<QByteArray, qint64> spentIn;
    };

    SharedOut(RowFileOps& real, std::shared_ptr<Shares> shares)
        : PassedThrough(real), shares_(std::move(shares))
    {}

    std::unique_ptr<RowFileOps> sideOps() const override
    {
        if (shares_->sharesLeft.load() == 0 || (shares_->sharesLeft.load() > 0 && --shares_->sharesLeft < 0))
            return nullptr;
        std::unique_ptr<RowFileOps> own = real_.sideOps();
        if (!own)
            return nullptr;
        auto side = std::make_unique<SharedOut>(*own, shares_);
        side->own_ = std::move(own);
        return side;
    }
    int rename(const QByteArray& path, const QByteArray& newName, const ItemIdentity& expected) override
    {
        // Bounded only lest a pool without a free thread hang the test.
        if (own_ && path == shares_->waits)
            shares_->firstDone.tryAcquire(1, 30000);
        const int error = real_.rename(path, newName, expected);
        shares_->spend(parentPath(path));
        if (own_ && path == shares_->renamedFirst)
            shares_->firstDone.release();
        if (own_ && error == 0) {
            ++shares_->renames;
            if (childPath(parentPath(path), newName) == shares_->racedPath)
                ::rename(shares_->racedPath.constData(), shares_->racedTo.constData());
        }
        return error;
    }

private:
    std::shared_ptr<Shares> shares_;
    std::unique_ptr<RowFileOps> own_; // for a share: the operations it passes through
};

// The path of name in the folder open as fd, as a driver knows it.
QByteArray cardPath(int fd, const char* name)
{
    if (name[0] == '/')
        return QByteArray(name);
    return QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd))) + '/' + name;
}

// A camera card as a FUSE exFAT driver serves it, played on the test folder, whose file system is then
// exFAT to the program (inode numbers that do not last, names not matched byte for byte): a name is found
// whatever its case, each spelling with its own inode number (a rename that must not replace refuses every
// spelling of a name there); a date change is made only when both times are given; a mode change answers
// 0 and is not made. Without ignoresCase, the driver itself finds names byte for byte.
class CardDriver
{
public:
    // birthTimes false: the driver tells no birth time, as that of a camera card through FUSE.
    explicit CardDriver(bool ignoresCase = true, bool birthTimes = true)
    {
        Platform::setFileSystemTypeReader([](int, quint64* type) {
            *type = EXFAT_SUPER_MAGIC;
            return 0;
        });
        Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
        calls.status = [ignoresCase, birthTimes](int fd, const char* path, int flags, unsigned mask,
                                                 struct statx* sx) {
            const auto told = [birthTimes, sx] {
                if (!birthTimes)
                    sx->stx_mask &= ~unsigned(STATX_BTIME);
                return 0;
            };
            if (::statx(fd, path, flags, mask, sx) == 0)
                return told();
            const int e = errno;
            const QByteArray stored = ignoresCase && e == ENOENT ? storedSpelling(fd, path) : QByteArray();
            if (stored.isEmpty())
                return e;
            if (::statx(fd, stored.constData(), flags, mask, sx) != 0)
                return errno;
            sx->stx_ino += 1000000;
            return told();
        };
        calls.open = [ignoresCase](int fd, const char* name, int flags, int* opened) {
            if ((*opened = ::openat(fd, name, flags)) >= 0)
                return 0;
            const int e = errno;
            const QByteArray stored = ignoresCase && e == ENOENT ? storedSpelling(fd, name) : QByteArray();
            if (stored.isEmpty())
                return e;
            return (*opened = ::openat(fd, stored.constData(), flags)) >= 0 ? 0 : errno;
        };
        calls.rename = [ignoresCase](int fd, const char* from, const char* to, unsigned flags) {
            if (ignoresCase && (flags & RENAME_NOREPLACE) && !storedSpelling(fd, to).isEmpty())
                return EEXIST;
            return ::renameat2(fd, from, fd, to, flags) == 0 ? 0 : errno;
        };
        calls.setTimes = [](const char* path, const struct timespec times[2]) {
            if (times[0].tv_nsec == UTIME_OMIT || times[1].tv_nsec == UTIME_OMIT)
                return 0;
            return ::utimensat(AT_FDCWD, path, times, 0) == 0 ? 0 : errno;
        };
        calls.setMode = [](const char*, mode_t) { return 0; };
    }
    // The driver dates an item it renames to the time of the rename, as a FAT driver through FUSE does.
    void datesRenamesNow() const
    {
        Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
        calls.rename = [driver = calls.rename](int fd, const char* from, const char* to, unsigned flags) {
            const int e = driver(fd, from, to, flags);
            return e == 0 && ::utimensat(fd, to, nullptr, AT_SYMLINK_NOFOLLOW) != 0 ? errno : e;
        };
    }
    // The driver makes the rename of a file, or of a folder too, and answers it with an error, as a device
    // that fails its reply may. As the kernel does for such a driver, a lookup still finds the item under
    // its old name, and nothing under its new one, until a read asks the driver itself (AT_STATX_FORCE_SYNC).
    void failsRenamesItMakes(bool folders) const
    {
        auto stale = std::make_shared<QHash<QByteArray, std::optional<struct statx>>>();
        Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
        calls.rename = [driver = calls.rename, folders, stale](int fd, const char* from, const char* to,
                                                               unsigned flags) {
            struct statx before;
            const bool failed = ::statx(fd, from, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &before) == 0 &&
                                (S_ISREG(before.stx_mode) || (folders && S_ISDIR(before.stx_mode)));
            const int e = driver(fd, from, to, flags);
            if (e != 0 || !failed)
                return e;
            stale->insert(cardPath(fd, from), before);
            stale->insert(cardPath(fd, to), std::nullopt);
            return EIO;
        };
        calls.status = [driver = calls.status, stale](int fd, const char* path, int flags, unsigned mask,
                                                      struct statx* sx) {
            const QByteArray at = cardPath(fd, path);
            if (flags & AT_STATX_FORCE_SYNC) {
                stale->remove(at);
            } else if (const auto kept = stale->constFind(at); kept != stale->cend()) {
                if (!*kept)
                    return ENOENT;
                *sx = **kept;
                return 0;
            }
            return driver(fd, path, flags, mask, sx);
        };
    }
    // Another program makes a file (a folder where the path ends in '/') at each of the paths made, then
    // takes away the items at the paths taken, once the next rename has answered: what it makes never gets
    // the number of what it takes.
    void othersChangeAfterRename(QList<QByteArray> made, QList<QByteArray> taken) const
    {
        auto left = std::make_shared<std::pair<QList<QByteArray>, QList<QByteArray>>>(std::move(made),
                                                                                      std::move(taken));
        Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
        calls.rename = [driver = calls.rename, left](int fd, const char* from, const char* to,
                                                     unsigned flags) {
            const int e = driver(fd, from, to, flags);
            const auto [making, taking] = std::exchange(*left, {});
            for (const QByteArray& path : making) {
                if (path.endsWith('/')) {
                    ::mkdir(path.constData(), 0755);
                    continue;
                }
                QFile file(QFile::decodeName(path));
                if (file.open(QIODevice::NewOnly))
                    file.write("another");
            }
            for (const QByteArray& path : taking) {
                if (path.endsWith('/'))
                    QDir(QFile::decodeName(path)).removeRecursively();
                else
                    ::unlink(path.constData());
            }
            return e;
        };
    }
    // The driver refuses every rename with an error, and makes none.
    void refusesRenames() const
    {
        Platform::fileSystemCalls().rename = [](int, const char*, const char*, unsigned) { return EIO; };
    }
    // The driver loses a file whose rename it fails, as a device failing midway may.
    void losesFilesItFailsToRename() const
    {
        Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
        calls.rename = [driver = calls.rename](int fd, const char* from, const char* to, unsigned flags) {
            struct stat st;
            if (::fstatat(fd, from, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
                return ::unlinkat(fd, from, 0) == 0 ? EIO : errno;
            return driver(fd, from, to, flags);
        };
    }
    // As a FAT driver through FUSE: it finds no item by a name it cannot store (a letter outside ASCII, or
    // past 255 UTF-16 units), deletes an item whose rename to such a name it refuses, and empties a folder it
    // renames. As the kernel does for such a driver, a lookup still finds what it deleted for a while: only
    // a read that asks the driver itself (AT_STATX_FORCE_SYNC) sees it gone.
    void losesWhatItRefuses() const
    {
        const auto refused = [](const char* path) {
            const QByteArray name = lastName(path);
            return QString::fromUtf8(name).size() > 255 ||
                   std::any_of(name.cbegin(), name.cend(), [](char c) { return uchar(c) >= 0x80; });
        };
        const auto pathAt = cardPath;
        auto kept = std::make_shared<QHash<QByteArray, struct statx>>();
        const auto keep = [kept](const QByteArray& path) {
            struct statx sx;
            if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0)
                kept->insert(path, sx);
        };
        Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
        calls.status = [driver = calls.status, refused, pathAt, kept](int fd, const char* path, int flags,
                                                                      unsigned mask, struct statx* sx) {
            if (!(flags & AT_STATX_FORCE_SYNC)) {
                if (const auto at = kept->constFind(pathAt(fd, path)); at != kept->cend()) {
                    *sx = *at;
                    return 0;
                }
            }
            return refused(path) ? ENOENT : driver(fd, path, flags, mask, sx);
        };
        calls.rename = [driver = calls.rename, refused, pathAt, keep, kept](int fd, const char* from,
                                                                            const char* to, unsigned flags) {
            struct stat st;
            if (::fstatat(fd, from, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return errno;
            if (refused(to)) {
                const QByteArray lost = pathAt(fd, from);
                keep(lost);
                if (S_ISDIR(st.st_mode))
                    QDir(QFile::decodeName(lost)).removeRecursively();
                else
                    ::unlinkat(fd, from, 0);
                return EPERM;
            }
            const int e = driver(fd, from, to, flags);
            if (e == 0 && S_ISDIR(st.st_mode)) {
                // What the system kept of the folder's content moves with it.
                const QByteArray before = pathAt(fd, from) + '/';
                for (const QByteArray& path : kept->keys()) {
                    if (path.startsWith(before))
                        kept->insert(pathAt(fd, to) + '/' + path.mid(before.size()), kept->take(path));
                }
                const QString folder = QFile::decodeName(pathAt(fd, to));
                for (const QFileInfo& inside : QDir(folder).entryInfoList(
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                    keep(QFile::encodeName(inside.filePath()));
                    if (inside.isDir() && !inside.isSymLink())
                        QDir(inside.filePath()).removeRecursively();
                    else
                        QFile::remove(inside.filePath());
                }
            }
            return e;
        };
    }
    // The driver cannot list the folder of that name, as a device failing midway may.
    void cannotList(const QByteArray& folder) const
    {
        Platform::fileSystemCalls().listing = [folder](int fd) {
            const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
            return lastName(QFile::encodeName(path)) == folder ? EIO : 0;
        };
    }
    // Counts the reads that ask the driver itself, past what the system kept (AT_STATX_FORCE_SYNC).
    std::shared_ptr<std::atomic<int>> countsFreshReads() const
    {
        auto reads = std::make_shared<std::atomic<int>>(0);
        Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
        calls.status = [driver = calls.status, reads](int fd, const char* path, int flags, unsigned mask,
                                                      struct statx* sx) {
            if (flags & AT_STATX_FORCE_SYNC)
                ++*reads;
            return driver(fd, path, flags, mask, sx);
        };
        return reads;
    }
    ~CardDriver()
    {
        Platform::fileSystemCalls() = {};
        Platform::setFileSystemTypeReader({});
    }
    CardDriver(const CardDriver&) = delete;
    CardDriver& operator=(const CardDriver&) = delete;
};

// Every item below relative, folders before their content, as paths relative to the tree.
QList<QByteArray> allItems(const TempTree& tree, const QByteArray& relative = {})
{
    QList<QByteArray> items;
    for (const QByteArray& name : tree.list(relative)) {
        const QByteArray item = relative.isEmpty() ? name : relative + '/' + name;
        items.append(item);
        if (tree.isFolder(item))
            items.append(allItems(tree, item));
    }
    return items;
}

// The tree of a folder listed with its content, every item dated 2026-01-01 12:00, locked or not; the
// relative paths in the order the intake lists them.
const QList<QByteArray> kFolderTree{"d", "d/a.txt", "d/b.txt", "d/c.txt", "d/sous", "d/sous/inner.txt"};
const QDateTime kTreeDate(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

QList<PassRow> makeFolderTree(TempTree& tree, bool locked)
{
    QList<PassRow> rows;
    for (const QByteArray& item : kFolderTree) {
        const bool folder = !item.endsWith(".txt");
        const QByteArray path = folder ? tree.folder(item) : tree.file(item, item);
        rows.append(row(path, rows.size() + 1, QString(), folder, locked));
    }
    // Dated and locked deepest first, once everything is made.
    for (qsizetype i = kFolderTree.size() - 1; i >= 0; --i) {
        tree.setModified(kFolderTree.at(i), kTreeDate);
        if (locked)
            ::chmod(tree.path(kFolderTree.at(i)).constData(),
                    rows.at(i).cells.ColExt == MarqueDossier ? 0555 : 0444);
    }
    return rows;
}

// Gives the owner write permission back everywhere below root, so that the tree can be removed.
void unlockAll(TempTree& tree, const QByteArray& relative = {})
{
    const QByteArray path = relative.isEmpty() ? tree.root() : tree.path(relative);
    ::chmod(path.constData(), tree.isFolder(relative) || relative.isEmpty() ? 0755 : 0644);
    if (relative.isEmpty() || tree.isFolder(relative)) {
        for (const QByteArray& name : tree.list(relative))
            unlockAll(tree, relative.isEmpty() ? name : relative + '/' + name);
    }
}

QString stateName(StepResult::State s)
{
    switch (s) {
    case StepResult::NotAsked:
        return QStringLiteral("-");
    case StepResult::Done:
        return QStringLiteral("done");
    case StepResult::Failed:
        return QStringLiteral("FAILED");
    case StepResult::Skipped:
        return QStringLiteral("skipped");
    case StepResult::Pending:
        return QStringLiteral("pending");
    }
    return {};
}

// The steps of a report in order: unlock, rename, visibility, date, lock, name check.
QString steps(const RowReport& rep)
{
    return QStringList{
        stateName(rep.unlock.state), stateName(rep.rename.state), stateName(rep.extensionVisibility.state),
        stateName(rep.date.state),   stateName(rep.lock.state),   stateName(rep.nameCheck.state)}
        .join(QLatin1Char(' '));
}

} // namespace

class TstApply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void renameAndChangeOfCase();
    void changeOfCaseWhereCaseIsIgnored_data();
    void changeOfCaseWhereCaseIsIgnored();
    void neverReplacesAnItem();
    void swapOfTwoNamesLosesNothing();
    void sameNewNameTwiceRenamesOnlyTheFirst();
    void folderWithItsContents_data();
    void folderWithItsContents();
    void lockedItem();
    void lockAfterTheDate();
    void dateShift();
    void itemRemovedBeforeThePass();
    void refusedNames_data();
    void refusedNames();
    void decomposedNameKeptAsShown();
    void extensionHidden();
    void failingSteps_data();
    void failingSteps();
    void renamedElementFollowsEvenWhenALaterStepFails();
    void aFailedFileShowsItsOwnDateOnDisk_data();
    void aFailedFileShowsItsOwnDateOnDisk();
    void nestedRenamesCompose_data();
    void nestedRenamesCompose();
    void rowsBelowARenamedFolderAreToldOnce_data();
    void rowsBelowARenamedFolderAreToldOnce();
    void aPassCutShortSettlesThePathsMoved();
    void folderSettingsThatThrowFailTheirRowOnly();
    void folderSettingsRefusedFailTheirRowOnly();
    void folderAndContentEndAsPreviewed_data();
    void folderAndContentEndAsPreviewed();
    void aStoppedPassStillDatesAndLocksTheFoldersReached();
    void foldersUnlockedForRowsNotReachedAreLockedAgain_data();
    void foldersUnlockedForRowsNotReachedAreLockedAgain();
    void aFolderReplacedBeforeTheEarlyUnlockStaysLocked();
    void aCameraCardThroughFuse_data();
    void aCameraCardThroughFuse();
    void aCardFolderIsListedOnceForItsCaseChanges();
    void aCardNameLongerThan255Bytes_data();
    void aCardNameLongerThan255Bytes();
    void aRowThatFailsGetsItsLockBack_data();
    void aRowThatFailsGetsItsLockBack();
    void aCardPhotoWhoseSpellingIsNotKeptGetsItsLockBack();
    void anUnlockNotMadeFailsItsRow_data();
    void anUnlockNotMadeFailsItsRow();
    void undecodableBytesAreNeverReplaced();
    void readsAfterAChangeAreFresh();
    void anItemHeldTakesOnlyItsOwnChanges();
    void takenNamesAfterManyMisses();
    void statusesReadAhead();
    void aStatusReadAheadKeepsToItsFolderWhereInodeNumbersDoNotLast();
    void readAheadAcrossChanges();
    void itemReplacedDuringTheSliceIsReported();
    void aFolderMadeAgainUnderItsInodeNumberFailsItsRows();
    void eachStepActsOnlyOnTheItemExpected_data();
    void eachStepActsOnlyOnTheItemExpected();
    void namesReadBackAtTheEndOfTheSlice();
    void namesReadBackInManyFolders();
    void namesReadBackInFoldersWorkedSideBySide();
    void rowsWorkedSideBySideEndAsOneByOne();
    void rowsThatMeetOnDiskKeepTheirOrder_data();
    void rowsThatMeetOnDiskKeepTheirOrder();
    void rowsWorkedSideBySideKeepToTheSlice();
    void foldersOfACardAreNotWorkedSideBySide_data();
    void foldersOfACardAreNotWorkedSideBySide();
    void rowsWhoseFolderCannotBeWorkedFail();
    void foldersOfOneSliceFoundFromTheirOwnPaths();
    void aFolderNameGivenAgainInTheSliceLeadsToItsNewHolder();
    void rowsInsideARenamedPackageFollowIt_data();
    void rowsInsideARenamedPackageFollowIt();
    void aFolderSwappedBetweenSlicesFailsTheRowsBelowIt();
    void aFolderChangedBeforeItsLaterSteps_data();
    void aFolderChangedBeforeItsLaterSteps();
    void foldersOfTwoOpenedFoldersAreNotMixedWhereInodeNumbersDoNotLast();

private:
    PlatformRowFileOps ops;
};

void TstApply::init()
{
    Fncts::ArretUrg = false;
}

void TstApply::cleanup()
{
    Fncts::ArretUrg = false;
}

void TstApply::renameAndChangeOfCase()
{
    TempTree tree;
    const QByteArray a = tree.file("a.txt", "A");
    const QByteArray b = tree.file("b.txt", "B");
    const PasseTrait pass = applyAll({row(a, 1, "renamed.txt"), row(b, 2, "B.txt")}, Opts(), ops);
    QVERIFY(!pass.alert());
    QCOMPARE(tree.list(), (QList<QByteArray>{"B.txt", "renamed.txt"}));
    QCOMPARE(tree.read("renamed.txt"), QByteArray("A"));
    QCOMPARE(pass.rows().at(0).path, tree.path("renamed.txt"));
    QCOMPARE(pass.rows().at(1).path, tree.path("B.txt"));
    QCOMPARE(pass.outcome(1).state, RowOutcome::Applied);
    QCOMPARE(pass.rows().at(1).cells.ColEtat, EtatChange);
}

void TstApply::changeOfCaseWhereCaseIsIgnored_data()
{
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<QByteArray>("refused"); // a name the disk refuses to give
    QTest::addColumn<int>("error");
    QTest::addColumn<QList<QByteArray>>("afterwards");
    QTest::newRow("the item itself holds the name") << QByteArray("img_001.jpg") << QByteArray() << 0
                                                    << QList<QByteArray>{"/d/OTHER.JPG", "/d/img_001.jpg"};
    QTest::newRow("another item holds it") << QByteArray("other.jpg") << QByteArray() << EEXIST
                                           << QList<QByteArray>{"/d/IMG_001.JPG", "/d/OTHER.JPG"};
    QTest::newRow("second step refused: old name back")
        << QByteArray("img_001.jpg") << QByteArray("img_001.jpg") << EIO
        << QList<QByteArray>{"/d/IMG_001.JPG", "/d/OTHER.JPG"};
}

void TstApply::changeOfCaseWhereCaseIsIgnored()
{
    QFETCH(QByteArray, newName);
    QFETCH(QByteArray, refused);
    QFETCH(int, error);
    QFETCH(QList<QByteArray>, afterwards);
    FakeRowOps fake;
    fake.ignoreCase = true;
    fake.add("/d/IMG_001.JPG");
    fake.add("/d/OTHER.JPG");
    if (!refused.isEmpty())
        fake.refuseNames.insert(refused);
    const PasseTrait pass = applyAll({row("/d/IMG_001.JPG", 1, QString::fromUtf8(newName))}, Opts(), fake);
    QCOMPARE(pass.outcome(0).report.rename.error, error);
    QCOMPARE(pass.outcome(0).state, error == 0 ? RowOutcome::Applied : RowOutcome::Failed);
    QCOMPARE(fake.items.keys(), afterwards);
}

void TstApply::neverReplacesAnItem()
{
    // The target appeared after the preview.
    TempTree tree;
    const QByteArray a = tree.file("a.txt", "A");
    tree.file("taken.txt", "T");
    tree.folder("emptydir");
    const PasseTrait pass =
        applyAll({row(a, 1, "taken.txt"), row(tree.path("taken.txt"), 2, "emptydir")}, Opts(), ops);
    QVERIFY(pass.alert());
    QCOMPARE(pass.outcome(0).report.rename.error, EEXIST);
    QCOMPARE(pass.outcome(1).report.rename.error, EEXIST);
    QCOMPARE(pass.rows().at(0).cells.ColEtat, EtatProbleme);
    QCOMPARE(tree.read("a.txt"), QByteArray("A"));
    QCOMPARE(tree.read("taken.txt"), QByteArray("T"));
    QVERIFY(tree.isFolder("emptydir"));
    QCOMPARE(pass.rows().at(0).path, a);
}

void TstApply::swapOfTwoNamesLosesNothing()
{
    TempTree tree;
    const QByteArray a = tree.file("a", "A");
    const QByteArray b = tree.file("b", "B");
    const PasseTrait pass = applyAll({row(a, 1, "b"), row(b, 2, "a")}, Opts(), ops);
    QCOMPARE(pass.outcome(0).state, RowOutcome::Failed);
    QCOMPARE(pass.outcome(1).state, RowOutcome::Failed);
    QCOMPARE(tree.read("a"), QByteArray("A"));
    QCOMPARE(tree.read("b"), QByteArray("B"));
}

void TstApply::sameNewNameTwiceRenamesOnlyTheFirst()
{
    TempTree tree;
    tree.file("a.txt", "A");
    tree.file("b.txt", "B");
    const PasseTrait pass =
        applyAll({row(tree.path("a.txt"), 1, "x.txt"), row(tree.path("b.txt"), 2, "x.txt")}, Opts(), ops);
    QCOMPARE(pass.outcome(0).state, RowOutcome::Applied);
    QCOMPARE(pass.outcome(1).report.refusal, RowReport::DuplicateName);
    QCOMPARE(pass.rows().at(1).cells.ColEtat, EtatProbleme);
    QCOMPARE(tree.read("x.txt"), QByteArray("A"));
    QCOMPARE(tree.read("b.txt"), QByteArray("B"));

    // The first row fails (its item was locked since the preview), so the name stays free: the second row
    // is still not renamed.
    TempTree locked;
    locked.file("a.txt", "A", 0444);
    locked.file("b.txt", "B");
    const PasseTrait pass2 =
        applyAll({row(locked.path("a.txt"), 1, "x.txt"), row(locked.path("b.txt"), 2, "x.txt")}, Opts(), ops);
    QCOMPARE(pass2.outcome(0).report.rename.error, EPERM);
    QCOMPARE(pass2.outcome(1).report.refusal, RowReport::DuplicateName);
    QCOMPARE(locked.list(), (QList<QByteArray>{"a.txt", "b.txt"}));
}

void TstApply::folderWithItsContents_data()
{
    QTest::addColumn<bool>("folderFirst");
    QTest::newRow("folder first") << true;
    QTest::newRow("contents first") << false;
}

void TstApply::folderWithItsContents()
{
    QFETCH(bool, folderFirst);
    TempTree tree;
    const QByteArray folder = tree.folder("F");
    const QByteArray inner = tree.file("F/x.txt", "X");
    const QByteArray deep = tree.file("F/sub/y.txt", "Y");
    QList<PassRow> rows{row(inner, 2, "x2.txt"), row(deep, 3, "y2.txt")};
    if (folderFirst)
        rows.prepend(row(folder, 1, "G", true));
    else
        rows.append(row(folder, 1, "G", true));

    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), ops);
    while (!pass.tick().finished) {
    }
    QVERIFY(!pass.alert());
    QCOMPARE(tree.read("G/x2.txt"), QByteArray("X"));
    QCOMPARE(tree.read("G/sub/y2.txt"), QByteArray("Y"));
    QVERIFY(!tree.exists("F"));
    QStringList paths;
    for (const PassRow& r : pass.rows())
        paths << QString::fromUtf8(r.path.mid(tree.root().size()));
    paths.sort();
    QCOMPARE(paths, (QStringList{"/G", "/G/sub/y2.txt", "/G/x2.txt"}));
    for (int i = 0; i < 3; ++i)
        QVERIFY(pass.outcome(i).pathChanged);
    // The window is told about every row whose path moved.
    QCOMPARE(pass.rowCount(), 3);
}

void TstApply::lockedItem()
{
    TempTree tree;
    const QByteArray path = tree.file("a.txt", "A", 0444);

    // Left locked: the rename is refused and the later steps are not tried.
    PasseTrait refused = applyAll({row(path, 1, "b.txt", false, true)}, Opts().decalage(60), ops);
    QCOMPARE(steps(refused.outcome(0).report), QStringLiteral("- FAILED - skipped - skipped"));
    QCOMPARE(refused.outcome(0).report.rename.error, EPERM);
    QVERIFY(tree.exists("a.txt"));

    // Left locked, its date alone shifted: the preview marks the row, and the pass refuses the date.
    const QByteArray dated = tree.file("c.txt", "C", 0444);
    const QDateTime old = tree.modified("c.txt");
    PasseTrait preview(PasseTrait::PasseApercu, {row(dated, 2, QString(), false, true)}, Opts().decalage(60),
                       ops);
    while (!preview.tick().finished) {
    }
    QCOMPARE(preview.rows().at(0).cells.ColEtat, EtatProbleme);
    PasseTrait dateRefused = applyAll(preview.rows(), Opts().decalage(60), ops);
    QCOMPARE(dateRefused.outcome(0).report.date, (StepResult{StepResult::Failed, EPERM}));
    QCOMPARE(dateRefused.rows().at(0).cells.ColEtat, EtatProbleme);
    QCOMPARE(tree.modified("c.txt"), old);

    // Unlocked first: the row succeeds and its lock mark follows.
    const QDateTime before = tree.modified("a.txt");
    PasseTrait pass = applyAll({row(path, 1, "b.txt", false, true)},
                               Opts().decalage(60).verrou(Verrouil::Deverrouiller), ops);
    QCOMPARE(steps(pass.outcome(0).report), QStringLiteral("done done - done - done"));
    QVERIFY(!pass.alert());
    QCOMPARE(tree.mode("b.txt") & 0200, 0200);
    QCOMPARE(tree.modified("b.txt").toSecsSinceEpoch(), before.toSecsSinceEpoch() + 60);
    QCOMPARE(pass.rows().at(0).cells.ColVerr, MarqueVerrNon);
}

void TstApply::lockAfterTheDate()
{
    TempTree tree;
    const QByteArray path = tree.file("a.txt");
    const QDateTime when(QDate(2001, 2, 3), QTime(4, 5, 6));
    PasseTrait pass =
        applyAll({row(path, 1, "a.txt")}, Opts().dateFixe(when).verrou(Verrouil::Verrouiller), ops);
    QCOMPARE(steps(pass.outcome(0).report), QStringLiteral("- - - done done -"));
    QCOMPARE(tree.modified("a.txt"), when);
    QCOMPARE(tree.mode("a.txt") & 0222, 0);
    QCOMPARE(pass.rows().at(0).cells.ColVerr, MarqueVerrOui);

    // A row recorded as locked is not locked again.
    PasseTrait again =
        applyAll({row(path, 1, "a.txt", false, true)}, Opts().verrou(Verrouil::Verrouiller), ops);
    QCOMPARE(again.outcome(0).report.lock.state, StepResult::NotAsked);
}

void TstApply::dateShift()
{
    TempTree tree;
    const QByteArray path = tree.file("a.txt");
    const QDateTime own(QDate(2020, 6, 1), QTime(12, 0, 0));
    tree.setModified("a.txt", own);
    PasseTrait pass = applyAll({row(path, 1, "a.txt")}, Opts().decalage(-3600), ops);
    QVERIFY(!pass.alert());
    QCOMPARE(tree.modified("a.txt"), own.addSecs(-3600));

    // A link gets its own date; its target keeps its date.
    PassRow linkRow = row(tree.symlink("link", path), 2, "link");
    linkRow.cells.ColExt = MarqueAlias;
    PasseTrait onLink = applyAll({linkRow}, Opts().decalage(86400), ops);
    QVERIFY(!onLink.alert());
    QCOMPARE(tree.modified("a.txt"), own.addSecs(-3600));
}

void TstApply::itemRemovedBeforeThePass()
{
    TempTree tree;
    const QByteArray kept = tree.file("kept.txt");
    const QByteArray gone = tree.path("gone.txt");
    PasseTrait pass = applyAll({row(gone, 1, "new.txt"), row(kept, 2, "kept2.txt")}, Opts(), ops);
    QVERIFY(pass.alert());
    const PassRow& missing = pass.rows().at(0);
    QCOMPARE(pass.outcome(0).state, RowOutcome::Missing);
    QVERIFY(missing.cheminItalic);
    QCOMPARE(missing.cells, (RowCells{"?", MarqueNonTraite, "", "", EtatProbleme, MarqueNonTraite, "0"}));
    QCOMPARE(pass.outcome(1).state, RowOutcome::Applied);
    QVERIFY(tree.exists("kept2.txt"));
}

void TstApply::refusedNames_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<bool>("link"); // the item is a link pointing nowhere rather than a locked file

    QTest::newRow("no new name") << MarqueNonTraite << int(RowReport::NoNewName) << false;
    QTest::newRow("empty") << "" << int(RowReport::InvalidName) << false;
    QTest::newRow("dot") << "." << int(RowReport::InvalidName) << false;
    QTest::newRow("dot dot") << ".." << int(RowReport::InvalidName) << false;
    QTest::newRow("slash") << "../escape" << int(RowReport::InvalidName) << false;
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                         << int(RowReport::InvalidName) << false;
    // Longer than any file system takes: no driver is ever asked, lest it lose the item.
    QTest::newRow("256 UTF-16 units")
        << QString(256, QLatin1Char('x')) << int(RowReport::InvalidName) << false;
    QTest::newRow("128 letters outside the BMP (256 UTF-16 units)")
        << QString::fromUcs4(U"\U0001F600").repeated(128) << int(RowReport::InvalidName) << false;
    // Refused by the file system alone, once the unlock made for it: the unlock is put back.
    QTest::newRow("256 bytes, too long for the file system")
        << QString(128, QChar(0xe9)) << int(RowReport::None) << false;
    // The link itself is still there, though nothing is where it leads.
    QTest::newRow("256 bytes, for a link pointing nowhere")
        << QString(128, QChar(0xe9)) << int(RowReport::None) << true;
}

// A refused row leaves its item as it was, and shows it there with its date on disk.
void TstApply::refusedNames()
{
    QFETCH(QString, newName);
    QFETCH(int, refusal);
    QFETCH(bool, link);
    TempTree tree;
    const QByteArray path = link ? tree.symlink("sub/a.txt", "nowhere") : tree.file("sub/a.txt", "A", 0444);
    if (refusal != RowReport::None) {
        RenameTests::FakeRowOps spy;
        spy.add(path, 0, true);
        const RowReport rep =
            TraiterFich(path, newName, false, true, Opts().verrou(Verrouil::Deverrouiller).decalage(5), spy);
        QVERIFY(rep.failed);
        QCOMPARE(int(rep.refusal), refusal);
        QVERIFY(spy.calls.isEmpty());
    }
    PassRow listed = row(path, 1, newName, false, !link);
    if (link)
        listed.cells.ColExt = MarqueAliasVide;
    PasseTrait pass = applyAll({listed}, Opts().verrou(Verrouil::Deverrouiller), ops);
    QVERIFY(pass.alert());
    QCOMPARE(int(pass.outcome(0).report.refusal), refusal);
    if (refusal == RowReport::None)
        QCOMPARE(pass.outcome(0).report.rename, (StepResult{StepResult::Failed, ENAMETOOLONG}));
    QCOMPARE(tree.list("sub"), QList<QByteArray>{"a.txt"});
    QCOMPARE(tree.list(), QList<QByteArray>{"sub"});
    if (!link)
        QCOMPARE(tree.mode("sub/a.txt") & 0200, 0);
    const PassRow& shown = pass.rows().at(0);
    QCOMPARE(pass.outcome(0).state, RowOutcome::Failed);
    QVERIFY(!shown.cheminItalic);
    QCOMPARE(shown.cells.ColVerr, lockCell(!link, false));
    QCOMPARE(shown.cells.ColDateSec, QString::number(tree.modified("sub/a.txt").toSecsSinceEpoch()));
}

void TstApply::decomposedNameKeptAsShown()
{
    TempTree tree;
    const QByteArray nfd =
        QStringLiteral("\u00e9t\u00e9.txt").normalized(QString::NormalizationForm_D).toUtf8();
    const QByteArray path = tree.file(nfd);
    PasseTrait pass = applyAll({row(path, 1, QStringLiteral("\u00e9t\u00e9.txt"))}, Opts(), ops);
    QVERIFY(!pass.alert());
    QCOMPARE(pass.outcome(0).report.rename.state, StepResult::NotAsked);
    QCOMPARE(tree.list(), QList<QByteArray>{nfd});
}

void TstApply::extensionHidden()
{
    TempTree tree;
    if (!tree.supportsUserXattr())
        QSKIP("no user extended attributes here");
    const QByteArray path = tree.file("a.txt");
    const QByteArray folder = tree.folder("d");
    PasseTrait pass =
        applyAll({row(path, 1, "a.txt"), row(folder, 2, "d", true)}, Opts().masque(MasqueExt::Masquer), ops);
    QVERIFY(!pass.alert());
    QVERIFY(Platform::isExtensionHidden(Platform::FileItem(path)));
    QVERIFY(!Platform::isExtensionHidden(Platform::FileItem(folder)));
    PasseTrait show = applyAll({row(path, 1, "a.txt")}, Opts().masque(MasqueExt::Afficher), ops);
    QVERIFY(!Platform::isExtensionHidden(Platform::FileItem(path)));
}

void TstApply::failingSteps_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("renamedOnDisk");
    QTest::addColumn<bool>("lockedAfter");

    // Options: unlock a locked item, rename it, hide its extension, shift its date. Steps: unlock, rename,
    // visibility, date, lock, name check.
    QTest::newRow("nothing fails") << ""
                                   << "done done done done - done" << true << false;
    QTest::newRow("unlock") << "unlock"
                            << "FAILED skipped skipped skipped - skipped" << false << true;
    QTest::newRow("rename") << "rename"
                            << "done FAILED skipped skipped - skipped" << false << false;
    QTest::newRow("visibility") << "visibility"
                                << "done done FAILED skipped - skipped" << true << false;
    QTest::newRow("date") << "date"
                          << "done done done FAILED - skipped" << true << false;
    QTest::newRow("date read back differs") << "skew"
                                            << "done done done FAILED - skipped" << true << false;
    QTest::newRow("name read back differs") << "identity"
                                            << "done done done done - FAILED" << true << false;
}

void TstApply::failingSteps()
{
    QFETCH(QString, failing);
    QFETCH(QString, steps);
    QFETCH(bool, renamedOnDisk);
    QFETCH(bool, lockedAfter);
    FakeRowOps fake;
    fake.add("/d/a.txt", 1000, true);
    fake.fail.insert(failing);
    fake.dateSkew = failing == QLatin1String("skew") ? 1 : 0;
    fake.failIdentityAfterRename = failing == QLatin1String("identity");
    const Reglages r = Opts().masque(MasqueExt::Masquer).decalage(10).verrou(Verrouil::Deverrouiller);
    const RowReport rep = TraiterFich("/d/a.txt", QStringLiteral("b.txt"), false, true, r, fake);
    QCOMPARE(::steps(rep), steps);
    QCOMPARE(rep.failed, !failing.isEmpty());
    QCOMPARE(fake.items.contains("/d/b.txt"), renamedOnDisk);
    QCOMPARE(rep.newPath, renamedOnDisk ? QByteArray("/d/b.txt") : QByteArray());
    QCOMPARE(fake.items.first().locked, lockedAfter);
    QCOMPARE(rep.lockedAfter, lockedAfter ? std::nullopt : std::optional<bool>(false));
}

void TstApply::renamedElementFollowsEvenWhenALaterStepFails()
{
    FakeRowOps fake;
    fake.add("/d/F");
    fake.add("/d/F/x.txt");
    fake.fail.insert(QStringLiteral("date"));
    PasseTrait pass(PasseTrait::PasseAppli, {row("/d/F", 1, "G", true), row("/d/F/x.txt", 2, "x.txt")},
                    Opts().decalage(5).verrou(Verrouil::Verrouiller), fake);
    while (!pass.tick().finished) {
    }
    QCOMPARE(pass.outcome(0).state, RowOutcome::Failed);
    QCOMPARE(pass.outcome(0).report.lock.state, StepResult::Done);
    QCOMPARE(pass.rows().at(0).path, QByteArray("/d/G"));
    QCOMPARE(pass.rows().at(0).cells.ColVerr, MarqueVerrOui);
    // The row below found its item under the renamed folder.
    QCOMPARE(pass.rows().at(1).path, QByteArray("/d/G/x.txt"));
    QCOMPARE(pass.outcome(1).state, RowOutcome::Failed);
    QCOMPARE(pass.outcome(1).report.date.state, StepResult::Failed);
    QCOMPARE(pass.takeChangedRows(), (QList<int>{0, 1}));
}

void TstApply::aFailedFileShowsItsOwnDateOnDisk_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("replaced"); // another item put in its place once previewed
    // What the failing step does besides: "loses" deletes the item, "makes" makes the change all the same.
    QTest::addColumn<QString>("besides");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("shown"); // "0": the row shows its item missing
    // The item is a folder with a file listed below it, listed before it ("content first") or after it.
    QTest::addColumn<QString>("below");
    // Where another program puts items of its own once the rename has answered: "old", "new" or "both"
    // names.
    QTest::addColumn<QString>("taken");
    // Renamed, then refused: its date is read under its new name.
    QTest::newRow("its flag refused after its rename") << "visibility" << false << "" << 10 << "1000"
                                                       << ""
                                                       << "";
    // Nothing of its own is there to read: the cell stays, never the newcomer's date.
    QTest::newRow("another item in its place") << "" << true << "" << 10 << "1010"
                                               << ""
                                               << "";
    QTest::newRow("another item under its new name") << "identity" << false << "" << 0 << "1010"
                                                     << ""
                                                     << "";
    // At neither its old name nor its new one: missing, under the name it had last.
    QTest::newRow("deleted with its refused rename") << "rename" << false << "loses" << 10 << "0"
                                                     << ""
                                                     << "";
    QTest::newRow("deleted with its flag refused after its rename")
        << "visibility" << false << "loses" << 10 << "0"
        << ""
        << "";
    // The file system answered an error after renaming it: the row follows it to its new name, and so do
    // the rows below a folder.
    QTest::newRow("renamed, its rename answered with an error")
        << "rename" << false << "makes" << 10 << "1000"
        << ""
        << "";
    QTest::newRow("a folder renamed, its rename answered with an error, its content first")
        << "rename" << false << "makes" << 10 << "1000"
        << "content first"
        << "";
    QTest::newRow("a folder renamed, its rename answered with an error, its content after")
        << "rename" << false << "makes" << 10 << "1000"
        << "content after"
        << "";
    // Another item at its old name is not it: told by the inode number read just before its rename.
    QTest::newRow("renamed, its rename answered with an error, another item then at its old name")
        << "rename" << false << "makes" << 10 << "1000"
        << ""
        << "old";
    // Not renamed: another item under its new name is not it, whatever holds its old name.
    QTest::newRow("its rename refused, another item then under its new name")
        << "rename" << false << "" << 10 << "1000"
        << ""
        << "new";
    QTest::newRow("its rename refused, other items then under both its names")
        << "rename" << false << "" << 10 << "1010"
        << ""
        << "both";
}

// A row that fails shows the date of its own item as the disk keeps it, not the one its preview promised,
// nor that of another item found at its path.
void TstApply::aFailedFileShowsItsOwnDateOnDisk()
{
    QFETCH(QString, failing);
    QFETCH(bool, replaced);
    QFETCH(QString, besides);
    QFETCH(int, shift);
    QFETCH(QString, shown);
    QFETCH(QString, below);
    QFETCH(QString, taken);
    const bool loses = besides == QLatin1String("loses");
    const bool folder = !below.isEmpty();
    const QByteArray path = folder ? "/d/a" : "/d/a.txt";
    const QByteArray newPath = folder ? "/d/b" : "/d/b.txt";
    FakeRowOps fake;
    fake.failureLoses = loses;
    fake.failureMade = besides == QLatin1String("makes");
    fake.add(path, 1000);
    PassRow listed = row(path, 1, QString::fromLatin1(lastName(newPath)), folder);
    listed.cells.ColDateSec = QStringLiteral("1010");
    QList<PassRow> rows{listed};
    if (folder) {
        // A file kept by name in the folder, its date shifted.
        fake.add("/d/a/x.txt", 1000);
        rows.insert(below == QLatin1String("content first") ? 0 : 1, row("/d/a/x.txt", 2, "x.txt"));
    }
    // Recorded by element number.
    IntakeRecords records;
    for (const QByteArray& item : {path, QByteArray("/d/a/x.txt")}) {
        if (fake.items.contains(item)) {
            records.parents.append(ParentRecord());
            records.items.append(fake.items.value(item).id);
        }
    }
    if (!failing.isEmpty())
        fake.fail.insert(failing);
    fake.failIdentityAfterRename = failing == QLatin1String("identity");
    if (replaced)
        fake.add(path, 5000);
    if (taken == QLatin1String("old") || taken == QLatin1String("both"))
        fake.takenAfterRename.append(path);
    if (taken == QLatin1String("new") || taken == QLatin1String("both"))
        fake.takenAfterRename.append(newPath);
    const PasseTrait pass = applyAll(
        rows, shift ? Opts().masque(MasqueExt::Masquer).decalage(shift) : Opts().masque(MasqueExt::Masquer),
        fake, records);
    const int at = below == QLatin1String("content first") ? 1 : 0;
    QCOMPARE(pass.outcome(at).state, loses ? RowOutcome::Missing : RowOutcome::Failed);
    QCOMPARE(pass.rows().at(at).cheminItalic, loses);
    if (loses)
        QCOMPARE(pass.rows().at(at).path, failing == QLatin1String("rename") ? path : newPath);
    if (failing == QLatin1String("rename") && !loses)
        QCOMPARE(pass.rows().at(at).path, fake.failureMade ? newPath : path);
    QCOMPARE(pass.rows().at(at).cells.ColEtat, EtatProbleme);
    QCOMPARE(pass.rows().at(at).cells.ColDateSec, shown);
    if (folder) {
        // The file below is found, done, where its folder is now.
        const int file = 1 - at;
        QCOMPARE(pass.rows().at(file).path, QByteArray("/d/b/x.txt"));
        QCOMPARE(pass.outcome(file).state, RowOutcome::Applied);
        QVERIFY(!pass.rows().at(file).cheminItalic);
        QCOMPARE(pass.rows().at(file).cells.ColDateSec, QStringLiteral("1010"));
        QCOMPARE(fake.items.value("/d/b/x.txt").mtime, 1010);
    }
}

void TstApply::nestedRenamesCompose_data()
{
    QTest::addColumn<bool>("oneFolder");
    QTest::newRow("rows in many folders") << false;
    QTest::newRow("rows in one large folder") << true;
}

void TstApply::nestedRenamesCompose()
{
    QFETCH(bool, oneFolder);
    const auto filler = [oneFolder](int i) -> QByteArray {
        const QByteArray name = "n" + QByteArray::number(i) + ".txt";
        return oneFolder ? "/d/A/B/" + name : "/d/A/B/s" + QByteArray::number(i / 100) + "/" + name;
    };
    // A folder, a folder inside it, then a file inside that, with enough rows in enough folders below
    // them that following each rename takes several slices: a slow clock ends every slice after one chunk
    // of work.
    FakeRowOps fake;
    QList<PassRow> rows{row("/d/A", 1, "A2", true), row("/d/A/B", 2, "B2", true),
                        row("/d/A/B/f.txt", 3, "g.txt")};
    for (const QByteArray& p : {QByteArray("/d/A"), QByteArray("/d/A/B"), QByteArray("/d/A/B/f.txt")})
        fake.add(p);
    const int fillers = 9000;
    QList<QByteArray> fillerPaths;
    for (int i = 0; i < fillers; ++i)
        fillerPaths.append(filler(i));
    appendKept(fake, rows, fillerPaths);
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), fake);
    qint64 now = 0;
    pass.setClock([&now] { return now += 10; });
    int ticks = 0;
    while (!pass.tick(5).finished)
        ++ticks;
    QVERIFY(ticks > 4);
    QVERIFY(!pass.alert());
    for (int r = 0; r < 3; ++r)
        QCOMPARE(pass.outcome(r).state, RowOutcome::Applied);
    QCOMPARE(pass.rows().at(0).path, QByteArray("/d/A2"));
    QCOMPARE(pass.rows().at(1).path, QByteArray("/d/A2/B2"));
    QCOMPARE(pass.rows().at(2).path, QByteArray("/d/A2/B2/g.txt"));
    QVERIFY(fake.items.contains("/d/A2/B2/g.txt"));
    for (int i = 0; i < fillers; ++i) {
        QCOMPARE(pass.rows().at(3 + i).path, "/d/A2/B2" + filler(i).mid(6));
        QVERIFY(pass.outcome(3 + i).pathChanged);
    }
    QCOMPARE(pass.takeChangedRows().size(), 3 + fillers);
}

void TstApply::rowsBelowARenamedFolderAreToldOnce_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::newRow("to the end") << false;
    QTest::newRow("stopped after the folder") << true;
}

// The rows below a renamed folder are told when they are processed, or at the stop when the pass does not
// come to them; a row processed before the folder is told again with its new path.
void TstApply::rowsBelowARenamedFolderAreToldOnce()
{
    QFETCH(bool, stopped);
    FakeRowOps fake;
    QList<PassRow> rows;
    appendKept(fake, rows, keptInA(0, 1));
    rows.append(row("/d/A", 2, "A2", true));
    fake.add("/d/A");
    rows.last().cells.ColDateSec = QString::number(fake.items.value("/d/A").mtime);
    appendKept(fake, rows, keptInA(1, 3));
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), fake);
    qint64 now = 0;
    pass.setClock([&now] { return now += 10; });
    QList<int> beforeFolder;
    QList<int> afterFolder;
    while (pass.cursor() < 2) {
        pass.tick(5);
        (pass.cursor() < 2 ? beforeFolder : afterFolder) += pass.takeChangedRows();
    }
    if (stopped)
        Fncts::ArretUrg = true;
    while (!pass.tick(5).finished)
        afterFolder += pass.takeChangedRows();
    afterFolder += pass.takeChangedRows();
    QCOMPARE(beforeFolder, QList<int>{0});
    std::sort(afterFolder.begin(), afterFolder.end());
    QCOMPARE(afterFolder, (QList<int>{0, 1, 2, 3, 4}));
    for (int i : {0, 2, 3, 4}) {
        QCOMPARE(pass.rows().at(i).path, "/d/A2/x" + QByteArray::number(i == 0 ? 0 : i - 1));
        QVERIFY(pass.outcome(i).pathChanged);
        const bool reached = i == 0 || !stopped;
        QCOMPARE(pass.outcome(i).state, reached ? RowOutcome::Applied : RowOutcome::NotReached);
    }
}

// A pass ended by a failure rather than a stop: the rows below the folder renamed on disk still take its
// new path and are told, and the pass is not taken for stopped.
void TstApply::aPassCutShortSettlesThePathsMoved()
{
    FakeRowOps fake;
    QList<PassRow> rows{row("/d/A", 1, "A2", true)};
    fake.add("/d/A");
    appendKept(fake, rows, keptInA(0, 3));
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), fake);
    qint64 now = 0;
    pass.setClock([&now] { return now += 10; });
    QList<int> told;
    while (pass.cursor() < 1) {
        pass.tick(5);
        told += pass.takeChangedRows();
    }
    pass.settlePaths();
    told += pass.takeChangedRows();
    std::sort(told.begin(), told.end());
    QCOMPARE(told, (QList<int>{0, 1, 2, 3}));
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(pass.rows().at(i).path, "/d/A2/x" + QByteArray::number(i - 1));
        QVERIFY(pass.outcome(i).pathChanged);
    }
    QVERIFY(!pass.stopped());
}

void TstApply::folderSettingsThatThrowFailTheirRowOnly()
{
    TempTree tree;
    const QByteArray folder = tree.folder("F");
    const QByteArray inner = tree.file("F/x.txt", "X");
    PasseTrait pass(PasseTrait::PasseAppli, {row(folder, 1, "G", true), row(inner, 2, "x2.txt")}, Opts(),
                    ops);
    pass.setFolderSettings([](const QByteArray&) -> int { throw std::runtime_error("folder window"); });
    const auto run = [&pass] {
        while (!pass.tick().finished) {
        }
    };
    QVERIFY_THROWS_NO_EXCEPTION(run());
    QVERIFY(pass.alert());
    const RowReport& rep = pass.outcome(0).report;
    QCOMPARE(pass.outcome(0).state, RowOutcome::Failed);
    QCOMPARE(rep.rename.state, StepResult::Done);
    QCOMPARE(rep.folderSettings.state, StepResult::Failed);
    QCOMPARE(rep.newPath, tree.path("G"));
    // The renamed folder's row and the row below it follow it, and the pass goes on.
    QCOMPARE(pass.rows().at(0).path, tree.path("G"));
    QCOMPARE(pass.rows().at(1).path, tree.path("G/x2.txt"));
    QCOMPARE(pass.outcome(1).state, RowOutcome::Applied);
    QCOMPARE(tree.read("G/x2.txt"), QByteArray("X"));
}

void TstApply::undecodableBytesAreNeverReplaced()
{
    // "café" in Latin-1: its last byte is no UTF-8 and shows as U+FFFD.
    TempTree tree;
    const QByteArray path = tree.file("caf\xe9.txt", "C");

    // A prefix would keep U+FFFD in the new name: the preview shows the problem, the pass refuses it.
    RowCells cells;
    QVERIFY(TraiterLigne({path, 1}, cells, Opts().prefixe("P-"), ops).probleme);
    QCOMPARE(cells.ColNomComplet, QStringLiteral("P-caf\ufffd.txt"));
    QCOMPARE(cells.ColEtat, EtatProbleme);
    PasseTrait refused = applyAll({row(path, 1, cells.ColNomComplet)}, Opts().prefixe("P-"), ops);
    QCOMPARE(refused.outcome(0).report.refusal, RowReport::InvalidName);
    QCOMPARE(tree.list(), QList<QByteArray>{"caf\xe9.txt"});

    // Purification drops the undecodable character itself: that name may be given.
    TraiterLigne({path, 1}, cells, Opts().web(), ops);
    QCOMPARE(cells.ColNomComplet, QStringLiteral("caf.txt"));
    QCOMPARE(cells.ColEtat, EtatChange);
    PasseTrait cleaned = applyAll({row(path, 1, cells.ColNomComplet)}, Opts().web(), ops);
    QVERIFY(!cleaned.alert());
    QCOMPARE(tree.read("caf.txt"), QByteArray("C"));

    // A valid name that holds U+FFFD itself is renamed as usual.
    const QByteArray valid = tree.file("a\xef\xbf\xbd.txt");
    TraiterLigne({valid, 2}, cells, Opts().prefixe("P-"), ops);
    QCOMPARE(cells.ColEtat, EtatChange);
}

int runApplyTests(int argc, char** argv)
{
    TstApply t;
    return QTest::qExec(&t, argc, argv);
}

// The identity and the date share one status read; what changes the disk must not leave it stale.
void TstApply::readsAfterAChangeAreFresh()
{
    TempTree tree;
    const QByteArray a = tree.file("a.txt", "A");
    const std::optional<ItemIdentity> id = ops.identity(a);
    QVERIFY(id);
    QVERIFY(ops.modifiedSeconds(a));
    QCOMPARE(ops.setModifiedSeconds(a, 1000000000, idOf(a)), 0);
    QCOMPARE(ops.modifiedSeconds(a), std::optional<qint64>(1000000000));
    QCOMPARE(ops.rename(a, "b.txt", idOf(a)), 0);
    QVERIFY(!ops.identity(a));
    QVERIFY(!ops.modifiedSeconds(a));
    QCOMPARE(ops.identity(tree.path("b.txt")), id);
    QCOMPARE(ops.setLocked(tree.path("b.txt"), true, idOf(tree.path("b.txt"))), 0);
    QCOMPARE(ops.rename(tree.path("b.txt"), "c.txt", idOf(tree.path("b.txt"))), EPERM);
    // The lock is judged afresh, whatever was read just before.
    QVERIFY(ops.identity(tree.path("b.txt")));
    QCOMPARE(ops.rename(tree.path("b.txt"), "c.txt", idOf(tree.path("b.txt"))), EPERM);
    QCOMPARE(ops.setLocked(tree.path("b.txt"), false, idOf(tree.path("b.txt"))), 0);
    QVERIFY(ops.identity(tree.path("b.txt")));
    QCOMPARE(ops.rename(tree.path("b.txt"), "c.txt", idOf(tree.path("b.txt"))), 0);
    // Only the item read is judged from that read: another one's lock is its own.
    const QByteArray d = tree.file("d.txt", "D");
    QCOMPARE(ops.setLocked(d, true, idOf(d)), 0);
    QVERIFY(ops.identity(d));
    QCOMPARE(ops.rename(tree.path("c.txt"), "e.txt", idOf(tree.path("c.txt"))), 0);
    QVERIFY(ops.identity(tree.path("e.txt")));
    QCOMPARE(ops.rename(d, "f.txt", idOf(d)), EPERM);
    QCOMPARE(ops.setLocked(d, false, idOf(d)), 0);
    ops.leaveFolder();
}

// The item held for a row's steps takes only the changes meant for it: one asked for another item is
// refused and changes nothing, one meant for it reaches it under the name its rename gave it.
void TstApply::anItemHeldTakesOnlyItsOwnChanges()
{
    TempTree tree;
    const QByteArray a = tree.file("a.txt", "A");
    const ItemIdentity other = idOf(tree.file("b.txt", "B"));
    const ItemIdentity held = idOf(a);
    QCOMPARE(ops.holdItem(a), std::optional<ItemIdentity>(held));
    QCOMPARE(ops.setLocked(a, true, other), ESTALE);
    QCOMPARE(ops.setModifiedSeconds(a, 1000000000, other), ESTALE);
    QCOMPARE(ops.rename(a, "c.txt", other), ESTALE);
    QCOMPARE(tree.list(), (QList<QByteArray>{"a.txt", "b.txt"}));
    QVERIFY(tree.mode("a.txt") & 0200);
    QVERIFY(ops.modifiedSeconds(a) != std::optional<qint64>(1000000000));
    QCOMPARE(ops.rename(a, "c.txt", held), 0);
    QCOMPARE(ops.setLocked(tree.path("c.txt"), true, held), 0);
    QCOMPARE(tree.mode("c.txt") & 0222, 0);
    ops.leaveFolder();
}

// Past a few missing names, the folder's names are read once and answer for it; they go with any change.
void TstApply::takenNamesAfterManyMisses()
{
    TempTree tree;
    {
        Platform::FolderHandle root;
        Platform::EntryNames names;
        QCOMPARE(root.openFollowing(tree.root()), 0);
        if (root.exactEntryNames(16, &names) == EOPNOTSUPP)
            QSKIP("the temporary folder's file system is not known to compare names byte for byte");
    }
    tree.file("taken.txt", "T");
    const QByteArray a = tree.file("a.txt", "A");
    for (int i = 0; i < 20; ++i)
        QVERIFY(!ops.exists(tree.path("free " + QByteArray::number(i))));
    // The names read cannot tell a name too long for the file system: no item can be given it.
    QVERIFY(ops.exists(tree.path(QByteArray(256, 'n'))));
    QVERIFY(ops.exists(tree.path("taken.txt")));
    QVERIFY(!ops.exists(tree.path("TAKEN.txt")));
    QVERIFY(ops.exists(a));
    QCOMPARE(ops.rename(a, "free 3", idOf(a)), 0);
    QVERIFY(ops.exists(tree.path("free 3")));
    QVERIFY(!ops.exists(a));
    for (int i = 0; i < 20; ++i)
        QCOMPARE(ops.exists(tree.path("free " + QByteArray::number(i))), i == 3);
    // Made meanwhile by someone else: seen once the names are forgotten at the end of a slice, or on
    // going to another folder and back.
    tree.file("free 5");
    ops.leaveFolder();
    QVERIFY(ops.exists(tree.path("free 5")));
    for (int i = 0; i < 20; ++i)
        ops.exists(tree.path("free " + QByteArray::number(i)));
    tree.file("free 6");
    tree.file("other/x");
    QVERIFY(!ops.exists(tree.path("other/y")));
    QVERIFY(ops.exists(tree.path("free 6")));
    ops.leaveFolder();
}

// Statuses read ahead answer as a read would, in order, and go with any change or the end of a slice.
void TstApply::statusesReadAhead()
{
    TempTree tree;
    QList<QByteArray> paths;
    for (int i = 0; i < 300; ++i)
        paths.append(tree.file("f" + QByteArray::number(i), "x"));
    paths.insert(10, tree.path("missing"));
    paths.insert(20, tree.file("sub/inner", "y"));
    paths.insert(30, tree.folder("sub/deeper"));
    QList<std::optional<ItemIdentity>> expected;
    for (const QByteArray& p : paths)
        expected.append(ops.identity(p));
    ops.leaveFolder();

    ops.readAhead(paths, true, true);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // A few rows passed over, and a name asked for out of order, are read as usual.
        if (i % 50 == 7)
            continue;
        QCOMPARE(ops.identity(paths.at(i)), expected.at(i));
        if (i % 50 == 9)
            QCOMPARE(ops.identity(paths.at(i + 100 < paths.size() ? i + 100 : 0)),
                     expected.at(i + 100 < paths.size() ? i + 100 : 0));
    }
    ops.leaveFolder();

    // A change made through the operations, or the end of a slice, forgets what was read ahead.
    const QByteArray a = paths.at(0);
    ops.readAhead(paths, true, true);
    QCOMPARE(ops.rename(a, "renamed", idOf(a)), 0);
    QVERIFY(!ops.identity(a));
    QVERIFY(ops.identity(tree.path("renamed")));
    ops.readAhead(paths.mid(1), true, true);
    QVERIFY(::unlink(paths.at(1).constData()) == 0);
    ops.leaveFolder();
    QVERIFY(!ops.identity(paths.at(1)));
    ops.leaveFolder();

    // The folders' names come with them: a name made by someone else meanwhile is seen once the slice
    // ends, one made through the operations at once. Only where names compare byte for byte are they read.
    bool exact = false;
    {
        Platform::FolderHandle root;
        Platform::EntryNames names;
        QCOMPARE(root.openFollowing(tree.root()), 0);
        exact = root.exactEntryNames(16, &names) != EOPNOTSUPP;
    }
    ops.readAhead(paths.mid(2), false, true);
    QVERIFY(ops.exists(paths.at(5)));
    QVERIFY(!ops.exists(tree.path("free")));
    tree.file("free");
    if (exact)
        QVERIFY(!ops.exists(tree.path("free")));
    QCOMPARE(ops.rename(paths.at(6), "made", idOf(paths.at(6))), 0);
    QVERIFY(ops.exists(tree.path("made")));
    QVERIFY(ops.exists(tree.path("free")));
    ops.leaveFolder();

    // Names read in a folder since put elsewhere do not answer for the folder now at its path.
    const QList<QByteArray> inN{tree.file("n/a"), tree.file("n/b"), tree.file("n/c"), tree.file("n/d"),
                                tree.file("o/z")};
    tree.file("other/e");
    ops.readAhead(inN, true, true);
    QVERIFY(ops.identity(inN.at(0)));
    QVERIFY(ops.identity(inN.at(4)));
    QVERIFY(::rename(tree.path("n").constData(), tree.path("n old").constData()) == 0);
    QVERIFY(::rename(tree.path("other").constData(), tree.path("n").constData()) == 0);
    QVERIFY(ops.exists(tree.path("n/e")));
    ops.leaveFolder();

    // Reads let go while the threads are still at them.
    for (int round = 0; round < 50; ++round) {
        ops.readAhead(paths, round % 3 != 0, round % 2 == 0);
        if (round % 2)
            QCOMPARE(ops.identity(paths.at(2)), expected.at(2));
        ops.leaveFolder();
    }
}

// Where inode numbers do not last, a status read ahead in a folder since put elsewhere does not answer for
// the folder now at its path, though that one was born with it.
void TstApply::aStatusReadAheadKeepsToItsFolderWhereInodeNumbersDoNotLast()
{
    Platform::setFileSystemTypeReader([](int, quint64* type) {
        *type = EXFAT_SUPER_MAGIC;
        return 0;
    });
    const auto restore = qScopeGuard([] { Platform::setFileSystemTypeReader({}); });
    TempTree tree;
    QVERIFY(tree.bornTogether({"n/", "other/"}));
    const QList<QByteArray> paths{tree.file("o/z"), tree.file("n/f")};
    ops.readAhead(paths, true, false);
    // The first read is taken once its batch, the second's too, is read.
    QVERIFY(ops.identity(paths.at(0)));
    QVERIFY(::rename(tree.path("n").constData(), tree.path("n old").constData()) == 0);
    QVERIFY(::rename(tree.path("other").constData(), tree.path("n").constData()) == 0);
    QVERIFY(!ops.identity(paths.at(1)));
    QVERIFY(!ops.exists(paths.at(1)));
    ops.leaveFolder();
}

// In a pass, what was read ahead serves across folders and changes, except where a change may have made
// it wrong, and only in the folder it was read in.
void TstApply::readAheadAcrossChanges()
{
    TempTree tree;
    const QByteArray f0 = tree.file("f0", "0");
    const QByteArray f1 = tree.file("f1", "1");
    const QByteArray f2 = tree.file("f2", "2");
    const QByteArray sub = tree.folder("sub");
    const QByteArray g0 = tree.file("sub/g0", "g");
    const QByteArray g1 = tree.file("sub/g1", "g");
    const QByteArray taken = tree.path("taken");
    const std::optional<ItemIdentity> f0Id = ops.identity(f0);
    const std::optional<ItemIdentity> g1Id = ops.identity(g1);
    ops.leaveFolder();

    // f0 renamed to a listed name that was missing when read: that name is read again.
    ops.readAhead({f0, f1, taken, f2, g0, g1}, true, false);
    QCOMPARE(ops.enterFolder(tree.root(), {}), 0);
    QCOMPARE(ops.identity(f0), f0Id);
    QCOMPARE(ops.rename(f0, "taken", idOf(f0)), 0);
    QVERIFY(!ops.identity(f0));
    QVERIFY(ops.identity(f1));
    QCOMPARE(ops.identity(taken), f0Id);
    QVERIFY(ops.identity(f2));
    QCOMPARE(ops.enterFolder(sub, {}), 0);
    QVERIFY(ops.identity(g0));
    QCOMPARE(ops.identity(g1), g1Id);
    ops.leaveFolder();

    // An item changed through another of its names (a hard link) and the folder whose date a rename
    // changed are read again.
    const QByteArray linked = tree.path("linked");
    QVERIFY(::link(f1.constData(), linked.constData()) == 0);
    const QByteArray d = tree.folder("d");
    const QByteArray inD = tree.file("d/in", "i");
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    QVERIFY(::utimensat(AT_FDCWD, d.constData(), old, AT_SYMLINK_NOFOLLOW) == 0);
    ops.readAhead({f1, linked, inD, d}, true, false);
    QVERIFY(ops.identity(f1));
    QCOMPARE(ops.setLocked(f1, true, idOf(f1)), 0);
    QVERIFY(ops.identity(linked));
    QCOMPARE(ops.rename(linked, "other name", idOf(linked)), EPERM);
    QVERIFY(ops.identity(inD));
    QCOMPARE(ops.rename(inD, "renamed in d", idOf(inD)), 0);
    struct stat dNow;
    QVERIFY(::lstat(d.constData(), &dNow) == 0);
    QVERIFY(dNow.st_mtim.tv_sec != 1000000000);
    QCOMPARE(ops.modifiedSeconds(d), std::optional<qint64>(dNow.st_mtim.tv_sec));
    ops.leaveFolder();
    QCOMPARE(ops.setLocked(f1, false, idOf(f1)), 0);
    ops.leaveFolder();

    // A folder moved: nothing read below it is given.
    ops.readAhead({sub, g0, g1}, true, false);
    QCOMPARE(ops.enterFolder(tree.root(), {}), 0);
    QVERIFY(ops.identity(sub));
    QCOMPARE(ops.rename(sub, "moved", idOf(sub)), 0);
    QVERIFY(!ops.identity(g0));
    QVERIFY(!ops.identity(g1));
    ops.leaveFolder();

    // A folder put in the place of the one read, whenever the threads read: its own items are read.
    const QByteArray x = tree.file("moved/x", "1");
    tree.file("other/x", "2");
    ops.readAhead({x}, true, false);
    QVERIFY(::rename(tree.path("moved").constData(), tree.path("old").constData()) == 0);
    QVERIFY(::rename(tree.path("other").constData(), tree.path("moved").constData()) == 0);
    Platform::ItemId id;
    QCOMPARE(Platform::itemIdAt(x, false, &id), 0);
    QCOMPARE(ops.identity(x), std::optional<ItemIdentity>(ItemIdentity{id, false}));
    ops.leaveFolder();
}

// Another program saves over an item while the slice works on the rows before it: the item at the path is
// not the one listed, and the row's check, read just before its steps, leaves it alone.
void TstApply::itemReplacedDuringTheSliceIsReported()
{
    TempTree tree;
    const QByteArray a1 = tree.file("a1.txt", "1");
    const QByteArray a2 = tree.file("a2.txt", "old");
    PasseTrait pass(PasseTrait::PasseAppli, {row(a1, 1, "b1.txt"), row(a2, 2, "b2.txt")}, Opts(), ops);
    const ParentRecord folder{idOf(tree.root()).item, idOf(tree.root()).item, 0};
    pass.setRecords({{folder, folder}, {idOf(a1), idOf(a2)}});
    QVERIFY(applyWithRenameAt(pass, 1, tree.file("a2.txt.new", "new"), a2));
    QVERIFY(!pass.outcome(0).report.failed);
    QVERIFY(pass.outcome(1).report.failed);
    QCOMPARE(pass.outcome(1).state, RowOutcome::Failed);
    QCOMPARE(pass.outcome(1).report.rename.state, StepResult::NotAsked);
    QCOMPARE(pass.rows().at(1).cells.ColEtat, EtatProbleme);
    QVERIFY(pass.alert());
    QCOMPARE(tree.list(), (QList<QByteArray>{"a2.txt", "b1.txt"}));
    QCOMPARE(tree.read("a2.txt"), QByteArray("new"));
}

// The intake listed d/sub/x; sub is removed and made again, and ext4 gives it the freed inode number: it
// is another folder, entered by its recorded identity, and the rows under it fail.
void TstApply::aFolderMadeAgainUnderItsInodeNumberFailsItsRows()
{
    TempTree tree;
    const QByteArray x = tree.file("d/sub/x", "x");
    const ItemIdentity anchor = idOf(tree.path("d"));
    const ItemIdentity listed = idOf(tree.path("d/sub"));
    ItemIdentity made;
    for (int attempt = 0; attempt < 20 && made.item.inode != listed.item.inode; ++attempt) {
        QVERIFY(::unlink(x.constData()) == 0);
        QVERIFY(::rmdir(tree.path("d/sub").constData()) == 0);
        tree.file("d/sub/x", "x");
        made = idOf(tree.path("d/sub"));
    }
    if (made.item.inode != listed.item.inode)
        QSKIP("the file system did not hand the inode number out again");
    if (made.item.birth == 0)
        QSKIP("the file system of the test folder keeps no birth time");

    PasseTrait pass(PasseTrait::PasseAppli, {row(x, 1, "y")}, Opts(), ops);
    pass.setRecords({{ParentRecord{listed.item, anchor.item, 1}}, {std::nullopt}});
    while (!pass.tick().finished) {
    }
    ops.leaveFolder();
    QCOMPARE(pass.outcome(0).state, RowOutcome::Failed);
    QCOMPARE(pass.rows().at(0).cells.ColEtat, EtatProbleme);
    QCOMPARE(tree.list("d/sub"), QList<QByteArray>{"x"});
}

void TstApply::eachStepActsOnlyOnTheItemExpected_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<Reglages>("options");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("locked"); // the row's recorded lock state, and the outside item's mode

    QTest::newRow("rename") << "rename" << Reglages(Opts()) << "b.txt" << false << false;
    QTest::newRow("unlock") << "unlock" << Reglages(Opts().verrou(Verrouil::Deverrouiller)) << "a.txt"
                            << false << true;
    QTest::newRow("lock") << "lock" << Reglages(Opts().verrou(Verrouil::Verrouiller)) << "a.txt" << false
                          << false;
    QTest::newRow("date") << "date" << Reglages(Opts().decalage(-86400)) << "a.txt" << false << false;
    QTest::newRow("extension hidden")
        << "visibility" << Reglages(Opts().masque(MasqueExt::Masquer)) << "a.txt" << false << false;
    QTest::newRow("folder window settings") << "folder" << Reglages(Opts()) << "a.txt" << true << false;
}

// Between the row's own check and a change, another item takes the item's name: the change, checked on the
// entry it goes through, leaves that item alone and fails its step.
void TstApply::eachStepActsOnlyOnTheItemExpected()
{
    QFETCH(QString, step);
    QFETCH(Reglages, options);
    QFETCH(QString, newName);
    QFETCH(bool, folder);
    QFETCH(bool, locked);
    TempTree tree;
    if (step == QLatin1String("visibility") && !tree.supportsUserXattr())
        QSKIP("no user extended attributes here");
    const QByteArray path = folder ? tree.folder("d/a.txt") : tree.file("d/a.txt", "listed");
    const QByteArray outside = folder ? tree.folder("elsewhere/sub") : tree.file("elsewhere/g.txt", "g");
    const ItemIdentity listed = idOf(path);
    QVERIFY(::rename(path.constData(), tree.path("a-orig").constData()) == 0);
    if (folder)
        QVERIFY(::rename(outside.constData(), path.constData()) == 0);
    else
        QVERIFY(::link(outside.constData(), path.constData()) == 0);
    const QByteArray inPlace = folder ? QByteArray("d/a.txt") : QByteArray("elsewhere/g.txt");
    if (locked)
        QVERIFY(::chmod(path.constData(), 0444) == 0);
    const QDateTime old(QDate(2020, 5, 1), QTime(12, 0));
    tree.setModified(inPlace, old);
    const int mode = tree.mode(inPlace);
    int hookCalls = 0;
    const FolderSettingsHook hook = [&hookCalls](const QByteArray&) {
        ++hookCalls;
        return 0;
    };

    const RowReport rep = TraiterFich(path, newName, folder, locked, options, ops, hook, listed);
    ops.leaveFolder();
    QVERIFY(rep.failed);
    const QMap<QString, StepResult> steps{{"rename", rep.rename},
                                          {"unlock", rep.unlock},
                                          {"lock", rep.lock},
                                          {"date", rep.date},
                                          {"visibility", rep.extensionVisibility},
                                          {"folder", rep.folderSettings}};
    QCOMPARE(steps.value(step), (StepResult{StepResult::Failed, ESTALE}));
    QCOMPARE(hookCalls, 0);
    QCOMPARE(tree.list("d"), QList<QByteArray>{"a.txt"});
    QCOMPARE(tree.mode(inPlace), mode);
    QCOMPARE(tree.modified(inPlace), old);
    QVERIFY(!Platform::isExtensionHidden(Platform::FileItem(path)));
}

// The names are read back once the slice's rows are done, each in the folder it was given in: a folder
// renamed after its file does not hide the file, an item moved away meanwhile is reported.
void TstApply::namesReadBackAtTheEndOfTheSlice()
{
    TempTree tree;
    const QByteArray f = tree.file("d/f.txt", "f");
    const QByteArray g = tree.file("g.txt", "g");
    PasseTrait pass(PasseTrait::PasseAppli,
                    {row(f, 1, "f2.txt"), row(tree.path("d"), 2, "e", true), row(g, 3, "h.txt")}, Opts(),
                    ops);
    QVERIFY(applyWithRenameAt(pass, 3, tree.path("h.txt"), tree.path("x.txt")));
    QCOMPARE(pass.outcome(0).report.nameCheck.state, StepResult::Done);
    QCOMPARE(pass.outcome(1).report.nameCheck.state, StepResult::Done);
    QVERIFY(!pass.outcome(0).report.failed && !pass.outcome(1).report.failed);
    QCOMPARE(pass.rows().at(0).path, tree.path("e/f2.txt"));
    QCOMPARE(tree.read("e/f2.txt"), QByteArray("f"));
    QCOMPARE(pass.outcome(2).report.nameCheck.state, StepResult::Failed);
    QVERIFY(pass.outcome(2).report.failed);
    QCOMPARE(pass.rows().at(2).cells.ColEtat, EtatProbleme);
    QVERIFY(pass.alert());
}

// More folders in one slice than are kept open for reading back: each item is still matched with its own,
// and the one moved away after its rename fails its own row only.
void TstApply::namesReadBackInManyFolders()
{
    TempTree tree;
    QList<PassRow> rows;
    for (int i = 0; i < 80; ++i)
        rows.append(row(tree.file("d" + QByteArray::number(i) + "/f.txt", QByteArray::number(i)), i + 1,
                        QStringLiteral("g%1.txt").arg(i)));
    // One row after another: the names are read back at the end of the slice, in the folders left.
    PassedThrough oneByOne(ops);
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), oneByOne);
    QVERIFY(applyWithRenameAt(pass, 41, tree.path("d40/g40.txt"), tree.path("d40/h.txt")));
    QVERIFY(pass.alert());
    for (int i = 0; i < 80; ++i) {
        if (i == 40) {
            QCOMPARE(pass.outcome(i).report.nameCheck.state, StepResult::Failed);
            continue;
        }
        QCOMPARE(pass.outcome(i).report.nameCheck.state, StepResult::Done);
        QCOMPARE(tree.read("d" + QByteArray::number(i) + "/g" + QByteArray::number(i) + ".txt"),
                 QByteArray::number(i));
    }
}

// The same with the folders worked side by side: each folder's names are read back after its renames.
void TstApply::namesReadBackInFoldersWorkedSideBySide()
{
    TempTree tree;
    QList<PassRow> rows;
    for (int i = 0; i < 80; ++i)
        rows.append(row(tree.file("d" + QByteArray::number(i) + "/f.txt", QByteArray::number(i)), i + 1,
                        QStringLiteral("g%1.txt").arg(i)));
    auto shares = std::make_shared<SharedOut::Shares>();
    shares->racedPath = tree.path("d40/g40.txt");
    shares->racedTo = tree.path("d40/h.txt");
    SharedOut shared(ops, shares);
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), shared);
    pass.setRecords(recordsOf(rows));
    // One slice, however slow the machine: every row is worked side by side.
    pass.setClock([] { return qint64(0); });
    while (!pass.tick().finished) {
    }
    QCOMPARE(shares->renames.load(), 80);
    QVERIFY(pass.alert());
    for (int i = 0; i < 80; ++i) {
        if (i == 40) {
            // Moved away by the other program: at neither its new name nor its old one, it shows missing.
            QCOMPARE(pass.outcome(i).report.nameCheck.state, StepResult::Failed);
            QCOMPARE(pass.outcome(i).state, RowOutcome::Missing);
            QVERIFY(pass.rows().at(i).cheminItalic);
            QCOMPARE(pass.rows().at(i).cells.ColEtat, EtatProbleme);
            continue;
        }
        QCOMPARE(pass.outcome(i).report.nameCheck.state, StepResult::Done);
        QCOMPARE(pass.outcome(i).state, RowOutcome::Applied);
        QCOMPARE(tree.read("d" + QByteArray::number(i) + "/g" + QByteArray::number(i) + ".txt"),
                 QByteArray::number(i));
    }
}

// Rows of several folders end as they end one after another, whatever befalls them: a name given twice in
// a folder, an item gone, another item in a listed one's place, a name taken on disk, a name another row
// gives up later, a locked file unlocked for a rename that fails and locked again, a folder's row between
// them.
void TstApply::rowsWorkedSideBySideEndAsOneByOne()
{
    struct Run
    {
        TempTree tree;
        QList<PassRow> rows;
        IntakeRecords records;
    };
    const auto make = [](Run& run) {
        TempTree& tree = run.tree;
        const ItemIdentity anchor = idOf(tree.folder("top"));
        const auto add = [&](const QByteArray& rel, const QString& newName, bool folder = false,
                             bool locked = false) {
            const QByteArray path = tree.path("top/" + rel);
            run.rows.append(row(path, run.rows.size() + 1, newName, folder, locked));
            run.records.parents.append(
                ParentRecord{idOf(parentPath(path)).item, anchor.item, folder ? 0 : 1});
            run.records.items.append(idOf(path));
        };
        for (int d = 0; d < 4; ++d) {
            for (int f = 0; f < 16; ++f)
                tree.file("top/d" + QByteArray::number(d) + "/f" + QByteArray::number(f) + ".txt",
                          QByteArray::number(d * 100 + f));
        }
        tree.file("top/d2/taken.txt", "unlisted");
        tree.file("top/d3/locked.txt", "locked", 0444);
        for (int f = 0; f < 16; ++f) {
            for (int d = 0; d < 4; ++d) {
                const QByteArray rel = "d" + QByteArray::number(d) + "/f" + QByteArray::number(f) + ".txt";
                // The same new names in every folder: each folder has its own.
                QString newName = QStringLiteral("n-%1.txt").arg(f);
                if (d == 0 && (f == 3 || f == 4))
                    newName = QStringLiteral("twice.txt");
                else if (d == 2 && f == 7)
                    newName = QStringLiteral("taken.txt");
                else if (d == 2 && f == 8)
                    newName = QStringLiteral("f9.txt");
                add(rel, newName);
            }
            if (f == 2)
                add("d3/locked.txt", QStringLiteral("taken-too.txt"), false, true);
            if (f == 7)
                add("d1", QStringLiteral("D1"), true);
        }
        tree.file("top/d3/taken-too.txt", "unlisted");
        // After the listing: one item gone, another put in a listed one's place.
        QFile::remove(QFile::decodeName(tree.path("top/d1/f5.txt")));
        QFile::remove(QFile::decodeName(tree.path("top/d0/f6.txt")));
        tree.file("top/d0/f6.txt", "another");
        // Every file of both runs dated alike: a failed row shows its file's date on disk.
        QDirIterator it(QFile::decodeName(tree.path("top")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            tree.setModified(QFile::encodeName(it.next()).mid(tree.root().size() + 1), kTreeDate);
    };
    const auto contents = [](const TempTree& tree) {
        QMap<QByteArray, QByteArray> found;
        QDirIterator it(QFile::decodeName(tree.path("top")), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QByteArray path = QFile::encodeName(it.next());
            found.insert(path.mid(tree.path("top").size()), tree.read(path.mid(tree.root().size() + 1)));
        }
        return found;
    };

    Run oneByOne;
    make(oneByOne);
    PassedThrough passedThrough(ops);
    PasseTrait first(PasseTrait::PasseAppli, oneByOne.rows, Opts().verrou(Verrouil::Deverrouiller),
                     passedThrough);
    first.setRecords(oneByOne.records);
    while (!first.tick().finished) {
    }
    ops.leaveFolder();

    Run sideBySide;
    make(sideBySide);
    auto shares = std::make_shared<SharedOut::Shares>();
    SharedOut shared(ops, shares);
    PasseTrait second(PasseTrait::PasseAppli, sideBySide.rows, Opts().verrou(Verrouil::Deverrouiller),
                      shared);
    second.setRecords(sideBySide.records);
    while (!second.tick().finished) {
    }
    ops.leaveFolder();

    QVERIFY(shares->renames.load() > 0);
    QVERIFY(first.alert());
    QCOMPARE(second.alert(), first.alert());
    const auto relative = [](QByteArray path, const TempTree& tree) { return path.mid(tree.root().size()); };
    for (int r = 0; r < first.rowCount(); ++r) {
        const QByteArray where =
            QByteArray::number(r) + ": " + relative(first.rows().at(r).path, oneByOne.tree);
        QVERIFY2(second.outcome(r).state == first.outcome(r).state, where.constData());
        QVERIFY2(second.outcome(r).report.failed == first.outcome(r).report.failed, where.constData());
        QVERIFY2(second.outcome(r).report.refusal == first.outcome(r).report.refusal, where.constData());
        QVERIFY2(second.outcome(r).report.rename == first.outcome(r).report.rename, where.constData());
        QVERIFY2(second.outcome(r).report.lock == first.outcome(r).report.lock, where.constData());
        QVERIFY2(second.outcome(r).report.nameCheck == first.outcome(r).report.nameCheck, where.constData());
        RowCells cells = second.rows().at(r).cells;
        if (cellIsFolder(cells)) {
            // A folder shows its date as the renames inside it left it: each run's own time, as on disk.
            struct stat st;
            QCOMPARE(::lstat(second.rows().at(r).path.constData(), &st), 0);
            QCOMPARE(cells.ColDateSec, QString::number(st.st_mtim.tv_sec));
            cells.ColModif = first.rows().at(r).cells.ColModif;
            cells.ColDateSec = first.rows().at(r).cells.ColDateSec;
        }
        QVERIFY2(cells == first.rows().at(r).cells, where.constData());
        QCOMPARE(relative(second.rows().at(r).path, sideBySide.tree),
                 relative(first.rows().at(r).path, oneByOne.tree));
    }
    QCOMPARE(contents(sideBySide.tree), contents(oneByOne.tree));
    QCOMPARE(sideBySide.tree.mode("top/d3/locked.txt") & 0200, 0);
    QCOMPARE(oneByOne.tree.mode("top/d3/locked.txt") & 0200, 0);
}

// Rows of two folders that meet on disk end as one after another, in whatever order the threads would take
// them: one item listed in both (a hard link), one folder reached by two paths (through a link), a folder
// reached through a link to an item that a row renames (a package listed as a file, or an alias).
void TstApply::rowsThatMeetOnDiskKeepTheirOrder_data()
{
    QTest::addColumn<QByteArray>("meeting");
    QTest::addColumn<QByteArray>("firstRenamed");
    QTest::addColumn<QByteArray>("secondLeft");
    // Of the second row's rename; 0: its folder is not found, and the row shows its item missing.
    QTest::addColumn<int>("refusal");
    // The first row locks the item: the second, the same item, is refused as locked.
    QTest::newRow("one item in two folders")
        << QByteArray("hard link") << QByteArray("d0/x.txt") << QByteArray("d1/b.txt") << EPERM;
    // The first row takes the name: the second cannot take it again in the same folder.
    QTest::newRow("one folder by two paths")
        << QByteArray("folder link") << QByteArray("d0/x.txt") << QByteArray("d0/b.txt") << EEXIST;
    // The first row renames the folder: the link to it leads nowhere.
    QTest::newRow("a folder that a row renames")
        << QByteArray("package") << QByteArray("d0/x.app") << QByteArray("d0/x.app/b.txt") << 0;
    // The first row renames the alias that the link leads through: the link leads nowhere.
    QTest::newRow("an alias that a row renames")
        << QByteArray("alias") << QByteArray("d0/moved") << QByteArray("d1/b.txt") << 0;
}

void TstApply::rowsThatMeetOnDiskKeepTheirOrder()
{
    QFETCH(QByteArray, meeting);
    QFETCH(QByteArray, firstRenamed);
    QFETCH(QByteArray, secondLeft);
    QFETCH(int, refusal);
    TempTree tree;
    QList<PassRow> rows;
    const auto add = [&](const QByteArray& path, const QString& newName) {
        rows.append(row(path, rows.size() + 1, newName));
    };
    QByteArray first;
    QByteArray second = tree.path("link/b.txt");
    if (meeting == "hard link") {
        first = tree.file("d0/a.txt", "a");
        tree.folder("d1");
        second = tree.path("d1/b.txt");
        QCOMPARE(::link(first.constData(), second.constData()), 0);
    } else if (meeting == "folder link") {
        first = tree.file("d0/a.txt", "a");
        tree.file("d0/b.txt", "b");
        tree.symlink("link", tree.path("d0"));
    } else if (meeting == "package") {
        first = tree.folder("d0/p.app");
        tree.file("d0/p.app/b.txt", "b");
        tree.symlink("link", first);
    } else {
        tree.file("d1/b.txt", "b");
        first = tree.symlink("d0/to-d1", tree.path("d1"));
        tree.symlink("link", first);
    }
    // Enough rows of other folders around them to be worked side by side.
    add(first, QString::fromUtf8(lastName(firstRenamed)));
    if (meeting == "alias")
        rows.last().cells.ColExt = MarqueAlias;
    for (int i = 0; i < 10; ++i)
        add(tree.file("e0/f" + QByteArray::number(i) + ".txt"), QStringLiteral("g%1.txt").arg(i));
    add(second, meeting == "hard link" ? QStringLiteral("c.txt") : QStringLiteral("x.txt"));
    for (int i = 0; i < 30; ++i)
        add(tree.file("e1/f" + QByteArray::number(i) + ".txt"), QStringLiteral("g%1.txt").arg(i));

    auto shares = std::make_shared<SharedOut::Shares>();
    shares->waits = first;
    shares->renamedFirst = second;
    SharedOut shared(ops, shares);
    const PasseTrait pass =
        applyAll(rows, meeting == "hard link" ? Opts().verrou(Verrouil::Verrouiller) : Opts(), shared,
                 recordsOf(rows));

    QCOMPARE(pass.outcome(0).state, RowOutcome::Applied);
    QVERIFY(tree.exists(firstRenamed));
    QCOMPARE(pass.outcome(11).state, refusal ? RowOutcome::Failed : RowOutcome::Missing);
    const StepResult secondRename = refusal ? StepResult{StepResult::Failed, refusal} : StepResult();
    QCOMPARE(pass.outcome(11).report.rename, secondRename);
    QCOMPARE(pass.rows().at(11).path, second);
    QVERIFY(tree.exists(secondLeft));
    for (int r = 1; r < rows.size(); ++r) {
        if (r != 11)
            QCOMPARE(pass.outcome(r).state, RowOutcome::Applied);
    }
}

void TstApply::foldersOfACardAreNotWorkedSideBySide_data()
{
    QTest::addColumn<bool>("card");
    QTest::addColumn<bool>("shared");
    QTest::newRow("a disk whose inode numbers last") << false << true;
    QTest::newRow("a camera card") << true << false;
}

// Where inode numbers do not last, what the intake recorded cannot tell two folders apart (one may be the
// other under another spelling): their rows go one after another.
void TstApply::foldersOfACardAreNotWorkedSideBySide()
{
    QFETCH(bool, card);
    QFETCH(bool, shared);
    TempTree tree;
    std::optional<CardDriver> driver;
    if (card)
        driver.emplace();
    QList<PassRow> rows;
    for (int i = 0; i < 20; ++i) {
        for (int d = 0; d < 2; ++d)
            rows.append(row(tree.file("d" + QByteArray::number(d) + "/f" + QByteArray::number(i) + ".jpg"),
                            rows.size() + 1, QStringLiteral("n-%1.jpg").arg(i)));
    }
    auto shares = std::make_shared<SharedOut::Shares>();
    SharedOut sharedOut(ops, shares);
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), sharedOut);
    pass.setRecords(recordsOf(rows));
    pass.setClock([] { return qint64(0); });
    while (!pass.tick().finished) {
    }
    ops.leaveFolder();
    QCOMPARE(shares->renames.load() > 0, shared);
    QVERIFY(!pass.alert());
    for (int i = 0; i < 20; ++i) {
        for (int d = 0; d < 2; ++d)
            QVERIFY(tree.exists("d" + QByteArray::number(d) + "/n-" + QByteArray::number(i) + ".jpg"));
    }
}

// A folder whose own operations cannot be had is not worked: its rows fail, never shown as done.
void TstApply::rowsWhoseFolderCannotBeWorkedFail()
{
    TempTree tree;
    QList<PassRow> rows;
    for (int i = 0; i < 20; ++i) {
        for (int d = 0; d < 2; ++d)
            rows.append(row(tree.file("d" + QByteArray::number(d) + "/f" + QByteArray::number(i) + ".txt"),
                            rows.size() + 1, QStringLiteral("n-%1.txt").arg(i)));
    }
    auto shares = std::make_shared<SharedOut::Shares>();
    shares->sharesLeft = 1; // taken by the pass's first question: none for any folder
    SharedOut sharedOut(ops, shares);
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), sharedOut);
    pass.setRecords(recordsOf(rows));
    pass.setClock([] { return qint64(0); });
    while (!pass.tick().finished) {
    }
    ops.leaveFolder();
    // The rows the pass still works one by one are done; the others fail and keep their items as they were.
    QVERIFY(pass.alert());
    int failed = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QByteArray folder = "d" + QByteArray::number(r % 2) + "/";
        const QByteArray renamed = folder + "n-" + QByteArray::number(r / 2) + ".txt";
        const QByteArray kept = folder + "f" + QByteArray::number(r / 2) + ".txt";
        if (pass.outcome(r).state == RowOutcome::Applied) {
            QVERIFY(tree.exists(renamed));
            continue;
        }
        ++failed;
        QCOMPARE(pass.outcome(r).state, RowOutcome::Failed);
        QCOMPARE(pass.rows().at(r).cells.ColEtat, EtatProbleme);
        QVERIFY(tree.exists(kept));
        QVERIFY(!tree.exists(renamed));
    }
    QVERIFY(failed > 0);
}

// A slice keeps near its budget however unevenly the coming rows lie in their folders: a folder's rows are
// worked on one thread, however quickly the rows of many folders went side by side before them.
void TstApply::rowsWorkedSideBySideKeepToTheSlice()
{
    TempTree tree;
    QList<PassRow> rows;
    const auto add = [&](const QByteArray& relative) {
        rows.append(row(tree.file(relative), rows.size() + 1, "n-" + QString::fromUtf8(lastName(relative))));
    };
    for (int i = 0; i < 4; ++i) {
        for (int d = 0; d < 8; ++d)
            add("d" + QByteArray::number(d) + "/f" + QByteArray::number(i) + ".txt");
    }
    // One folder's long run, with a row of another folder in it.
    for (int i = 0; i < 600; ++i) {
        add("long/f" + QByteArray::number(i) + ".txt");
        if (i == 400)
            add("d0/late.txt");
    }
    auto shares = std::make_shared<SharedOut::Shares>();
    SharedOut shared(ops, shares);
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), shared);
    pass.setRecords(recordsOf(rows));
    pass.setClock([shares] { return shares->clock(); });
    pass.step(100);
    QVERIFY(shares->renames.load() >= 32);
    QVERIFY2(pass.longestSliceMs() <= 100 + 100 / 2, QByteArray::number(pass.longestSliceMs()).constData());
    while (!pass.tick().finished) {
    }
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(pass.outcome(r).state, RowOutcome::Applied);
}

// Folders two levels below the opened one, in one slice: each row's folder is found down its own path,
// never through a folder of the row before that has the same name further down.
void TstApply::foldersOfOneSliceFoundFromTheirOwnPaths()
{
    TempTree tree;
    const QList<QByteArray> files{"top/a/x/f.txt", "top/a/y/g.txt", "top/b/x/h.txt", "top/a/x/i.txt"};
    QList<PassRow> rows;
    IntakeRecords records;
    const ItemIdentity anchor = idOf(tree.folder("top"));
    for (const QByteArray& file : files) {
        const QByteArray path = tree.file(file, file);
        rows.append(row(path, rows.size() + 1, "n-" + QString::fromUtf8(lastName(path))));
        records.parents.append(ParentRecord{idOf(parentPath(path)).item, anchor.item, 2});
        records.items.append(idOf(path));
    }
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), ops);
    pass.setRecords(records);
    while (!pass.tick().finished) {
    }
    ops.leaveFolder();
    QVERIFY(!pass.alert());
    for (const QByteArray& file : files) {
        const QByteArray renamed = parentPath(file) + "/n-" + lastName(file);
        QCOMPARE(tree.read(renamed), file);
    }
}

// Folders renumbered in one slice (02 becomes 03, then 01 becomes 02): a row below the new 02 is found
// there, not in the folder that held the name before.
void TstApply::aFolderNameGivenAgainInTheSliceLeadsToItsNewHolder()
{
    TempTree tree;
    const QByteArray f = tree.file("top/02/s/f.txt", "f");
    const QByteArray g = tree.file("top/01/s/g.txt", "g");
    const ItemIdentity anchor = idOf(tree.folder("top"));
    QList<PassRow> rows;
    IntakeRecords records;
    const auto add = [&](const QByteArray& path, const QString& newName, bool folder, int levels) {
        rows.append(row(path, rows.size() + 1, newName, folder));
        records.parents.append(ParentRecord{idOf(parentPath(path)).item, anchor.item, levels});
        records.items.append(idOf(path));
    };
    add(f, "n-f.txt", false, 2);
    add(tree.path("top/02"), "03", true, 0);
    add(tree.path("top/01"), "02", true, 0);
    add(g, "n-g.txt", false, 2);
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), ops);
    pass.setRecords(records);
    while (!pass.tick().finished) {
    }
    ops.leaveFolder();
    QVERIFY(!pass.alert());
    QCOMPARE(tree.read("top/03/s/n-f.txt"), QByteArray("f"));
    QCOMPARE(tree.read("top/02/s/n-g.txt"), QByteArray("g"));
}

void TstApply::rowsInsideARenamedPackageFollowIt_data()
{
    QTest::addColumn<QByteArray>("inside");
    QTest::addColumn<QByteArray>("renamed");
    QTest::newRow("right inside") << QByteArray("f.txt") << QByteArray("top/New.rtfd/g.txt");
    QTest::newRow("in a folder inside")
        << QByteArray("Contents/f.txt") << QByteArray("top/New.rtfd/Contents/g.txt");
}

// A package is listed as a file; an item inside it listed too still follows its rename.
void TstApply::rowsInsideARenamedPackageFollowIt()
{
    QFETCH(QByteArray, inside);
    QFETCH(QByteArray, renamed);
    TempTree tree;
    const QByteArray f = tree.file("top/Doc.rtfd/" + inside, "f");
    const QByteArray package = tree.path("top/Doc.rtfd");
    const ItemIdentity top = idOf(tree.path("top"));
    PassRow packageRow = row(package, 1, "New.rtfd");
    packageRow.cells.ColExt = QStringLiteral(".rtfd");
    IntakeRecords records;
    records.parents = {ParentRecord{top.item, top.item, 0},
                       ParentRecord{idOf(parentPath(f)).item, top.item, int(inside.count('/')) + 1}};
    records.items = {idOf(package), idOf(f)};
    PasseTrait pass(PasseTrait::PasseAppli, {packageRow, row(f, 2, "g.txt")}, Opts(), ops);
    pass.setRecords(records);
    while (!pass.tick().finished) {
    }
    ops.leaveFolder();
    QVERIFY(!pass.alert());
    QCOMPARE(pass.rows().at(1).path, tree.path(renamed));
    QCOMPARE(tree.read(renamed), QByteArray("f"));
}

// The folders kept above a row's folder serve one slice only: a folder moved away and replaced between
// two slices fails the rows the next slice finds below the new one, and nothing in the moved one changes.
void TstApply::aFolderSwappedBetweenSlicesFailsTheRowsBelowIt()
{
    TempTree tree;
    const QByteArray f1 = tree.file("top/a/s/f1.txt", "1");
    const QByteArray f2 = tree.file("top/a/s/f2.txt", "2");
    const ItemIdentity anchor = idOf(tree.path("top"));
    const ParentRecord inS{idOf(tree.path("top/a/s")).item, anchor.item, 2};
    PasseTrait pass(PasseTrait::PasseAppli, {row(f1, 1, "n1.txt"), row(f2, 2, "n2.txt")}, Opts(), ops);
    pass.setRecords({{inS, inS}, {idOf(f1), idOf(f2)}});
    // Every slice ends after its first row.
    qint64 now = 0;
    pass.setClock([&now] { return now += 1000; });
    bool swapped = false;
    while (!pass.tick(5).finished) {
        if (pass.cursor() == 1 && !swapped) {
            swapped = true;
            QCOMPARE(::rename(tree.path("top/a").constData(), tree.path("away").constData()), 0);
            tree.folder("top/a/s");
        }
    }
    ops.leaveFolder();
    QVERIFY(swapped);
    QCOMPARE(pass.outcome(0).state, RowOutcome::Applied);
    QCOMPARE(pass.outcome(1).state, RowOutcome::Failed);
    QCOMPARE(tree.list("away/s"), (QList<QByteArray>{"f2.txt", "n1.txt"}));
}

void TstApply::aFolderChangedBeforeItsLaterSteps_data()
{
    // The folder itself is deleted; otherwise the folder holding it is moved away and another made there.
    QTest::addColumn<bool>("deleted");
    QTest::newRow("deleted by another program") << true;
    QTest::newRow("the folder holding it replaced by another") << false;
}

// A folder row renamed, then changed by another program before its date: deleted, it shows missing; moved
// away with the folder holding it, it is still on disk, out of the pass's reach, and its row fails.
void TstApply::aFolderChangedBeforeItsLaterSteps()
{
    QFETCH(bool, deleted);
    TempTree tree;
    const QList<PassRow> rows{row(tree.folder("top/F"), 1, "G", true)};
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts().decalage(60), ops);
    pass.setRecords(recordsOf(rows));
    // Every slice ends after its first row: the folder's date comes in the slice after its rename.
    qint64 now = 0;
    pass.setClock([&now] { return now += 1000; });
    bool changed = false;
    while (!pass.tick(5).finished) {
        if (pass.cursor() == 1 && !changed) {
            changed = true;
            if (deleted) {
                QCOMPARE(::rmdir(tree.path("top/G").constData()), 0);
            } else {
                QCOMPARE(::rename(tree.path("top").constData(), tree.path("away").constData()), 0);
                tree.folder("top");
            }
        }
    }
    ops.leaveFolder();
    QVERIFY(changed);
    QVERIFY(pass.alert());
    QCOMPARE(tree.isFolder("away/G"), !deleted);
    const PassRow& shown = pass.rows().at(0);
    QCOMPARE(shown.path, tree.path("top/G"));
    QCOMPARE(pass.outcome(0).state, deleted ? RowOutcome::Missing : RowOutcome::Failed);
    QCOMPARE(shown.cheminItalic, deleted);
    QCOMPARE(shown.cells.ColVerr == MarqueManquant, deleted);
    QCOMPARE(shown.cells.ColEtat, EtatProbleme);
}

// Where inode numbers do not last and birth times agree, two opened folders with the same names below
// them are told apart by their paths: each row is renamed in its own, never in the other's.
void TstApply::foldersOfTwoOpenedFoldersAreNotMixedWhereInodeNumbersDoNotLast()
{
    TempTree tree;
    for (const QByteArray& file :
         {QByteArray("top1/a/x/f.txt"), QByteArray("top1/a/x/g.txt"), QByteArray("top2/a/x/g.txt")})
        tree.file(file, file);
    const CardDriver card(false, false);
    QList<PassRow> rows;
    IntakeRecords records;
    for (const QByteArray& file : {QByteArray("top1/a/x/f.txt"), QByteArray("top2/a/x/g.txt")}) {
        const QByteArray path = tree.path(file);
        rows.append(row(path, rows.size() + 1, "n-" + QString::fromUtf8(lastName(path))));
        records.parents.append(
            ParentRecord{idOf(parentPath(path)).item, idOf(tree.path(file.left(4))).item, 2});
        records.items.append(idOf(path));
    }
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), ops);
    pass.setRecords(records);
    while (!pass.tick().finished) {
    }
    ops.leaveFolder();
    QCOMPARE(tree.list("top1/a/x"), (QList<QByteArray>{"g.txt", "n-f.txt"}));
    QCOMPARE(tree.list("top2/a/x"), QList<QByteArray>{"n-g.txt"});
}

// The folder refused still shows the date its content's rename gave it.
void TstApply::folderSettingsRefusedFailTheirRowOnly()
{
    TempTree tree;
    const QByteArray a = tree.folder("a");
    const QByteArray b = tree.folder("b");
    const QByteArray x = tree.file("b/x.txt");
    const QByteArray c = tree.folder("c");
    tree.setModified("b", kTreeDate);
    QList<QByteArray> given;
    PasseTrait pass(PasseTrait::PasseAppli,
                    {row(a, 1, "a", true), row(b, 2, "b", true), row(x, 3, "y.txt"), row(c, 4, "c", true)},
                    Opts(), ops);
    pass.setFolderSettings([&given, &b](const QByteArray& folder) {
        given << folder;
        return folder == b ? ENOSPC : 0;
    });
    while (!pass.tick().finished) {
    }
    QCOMPARE(given, (QList<QByteArray>{a, b, c}));
    QVERIFY(pass.alert());
    QVERIFY(!pass.stopped());
    QCOMPARE(pass.outcome(0).state, RowOutcome::Applied);
    QCOMPARE(pass.outcome(1).state, RowOutcome::Failed);
    QCOMPARE(pass.outcome(1).report.folderSettings, (StepResult{StepResult::Failed, ENOSPC}));
    QCOMPARE(pass.rows().at(1).cells.ColEtat, EtatProbleme);
    QCOMPARE(pass.outcome(2).state, RowOutcome::Applied);
    QCOMPARE(pass.outcome(3).state, RowOutcome::Applied);
    const qint64 bNow = tree.modified("b").toSecsSinceEpoch();
    QVERIFY(bNow != kTreeDate.toSecsSinceEpoch());
    QCOMPARE(pass.rows().at(1).cells.ColDateSec, QString::number(bNow));
}

void TstApply::folderAndContentEndAsPreviewed_data()
{
    QTest::addColumn<QList<int>>("order"); // the rows of kFolderTree in the list's order
    QTest::addColumn<int>("lock");
    QTest::addColumn<int>("shift"); // seconds; 0 leaves the dates
    const QList<std::pair<const char*, QList<int>>> orders{{"as listed", {0, 1, 2, 3, 4, 5}},
                                                           {"content first", {5, 4, 3, 2, 1, 0}},
                                                           {"names descending", {4, 5, 0, 3, 2, 1}}};
    for (const auto& [name, order] : orders) {
        QTest::addRow("%s, lock, date a day back", name) << order << int(Verrouil::Verrouiller) << -86400;
        QTest::addRow("%s, unlock, date an hour on", name) << order << int(Verrouil::Deverrouiller) << 3600;
        QTest::addRow("%s, lock only", name) << order << int(Verrouil::Verrouiller) << 0;
    }
}

// A folder listed with its content and renamed with it: whatever the list's order, every item ends as its
// row was previewed, named, locked or unlocked and dated; and every row shows the date on disk.
void TstApply::folderAndContentEndAsPreviewed()
{
    QFETCH(QList<int>, order);
    QFETCH(int, lock);
    QFETCH(int, shift);
    const bool locking = Verrouil(lock) == Verrouil::Verrouiller;
    TempTree tree;
    const QList<PassRow> listed = makeFolderTree(tree, !locking);
    Opts options = Opts().casseNom(Casse::Majuscule).verrou(Verrouil(lock));
    if (shift != 0)
        options.decalage(shift);

    PasseTrait preview(PasseTrait::PasseApercu, listed, options, ops);
    while (!preview.tick().finished) {
    }
    QVERIFY(!preview.alert());
    QList<PassRow> rows;
    for (int i : order)
        rows.append(preview.rows().at(i));

    const qint64 passStart = QDateTime::currentSecsSinceEpoch();
    FolderLocksRefuse refusing(ops);
    PasseTrait pass(PasseTrait::PasseAppli, rows, options, refusing);
    while (!pass.tick().finished) {
    }
    const QList<QByteArray> renamed{"D", "D/A.txt", "D/B.txt", "D/C.txt", "D/SOUS", "D/SOUS/INNER.txt"};
    QCOMPARE(tree.list(), QList<QByteArray>{"D"});
    QCOMPARE(tree.list("D"), (QList<QByteArray>{"A.txt", "B.txt", "C.txt", "SOUS"}));
    QCOMPARE(tree.list("D/SOUS"), QList<QByteArray>{"INNER.txt"});
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QByteArray& item = renamed.at(order.at(r));
        const bool folder = tree.isFolder(item);
        QCOMPARE(pass.outcome(int(r)).state, RowOutcome::Applied);
        const PassRow& shown = pass.rows().at(r);
        QVERIFY2(shown.cells.ColEtat != EtatProbleme, item.constData());
        QCOMPARE(shown.path, tree.path(item));
        QCOMPARE(tree.mode(item) & 0222, locking ? 0 : 0200);
        QCOMPARE(shown.cells.ColVerr, lockCell(locking, false));
        const qint64 onDisk = tree.modified(item).toSecsSinceEpoch();
        if (shift != 0)
            QCOMPARE(onDisk, kTreeDate.toSecsSinceEpoch() + shift);
        else if (folder)
            QVERIFY2(onDisk >= passStart, item.constData()); // its content was renamed
        else
            QCOMPARE(onDisk, kTreeDate.toSecsSinceEpoch());
        QCOMPARE(shown.cells.ColDateSec, QString::number(onDisk));
        QCOMPARE(shown.cells.ColModif, dateCellText(onDisk));
    }
    QVERIFY(!pass.alert());
    unlockAll(tree);
}

// Stopped after the folder's own row: the folder reached is still dated and locked, after the rows done;
// the rows not reached are left as they were.
void TstApply::aStoppedPassStillDatesAndLocksTheFoldersReached()
{
    TempTree tree;
    const QList<PassRow> listed = makeFolderTree(tree, false);
    const Opts options = Opts().casseNom(Casse::Majuscule).verrou(Verrouil::Verrouiller).decalage(-86400);
    PasseTrait preview(PasseTrait::PasseApercu, listed, options, ops);
    while (!preview.tick().finished) {
    }
    PasseTrait pass(PasseTrait::PasseAppli, preview.rows(), options, ops);
    // One row or one chunk of bulk work a step: "d" and "d/a.txt" are done.
    while (pass.cursor() < 2)
        pass.step(0);
    QVERIFY(tree.mode("D") & 0200); // not locked yet: its content comes after it
    Fncts::ArretUrg = true;
    PasseTrait::Tick t = pass.tick();
    QCOMPARE(t.delayMs, 500);
    while (!(t = pass.tick()).finished) {
    }
    QVERIFY(pass.stopped());
    QCOMPARE(tree.list("D"), (QList<QByteArray>{"A.txt", "b.txt", "c.txt", "sous"}));
    QCOMPARE(tree.mode("D") & 0222, 0);
    QCOMPARE(tree.modified("D").toSecsSinceEpoch(), kTreeDate.toSecsSinceEpoch() - 86400);
    QCOMPARE(tree.mode("D/A.txt") & 0222, 0);
    QCOMPARE(pass.outcome(0).state, RowOutcome::Applied);
    QCOMPARE(pass.rows().at(0).cells.ColDateSec, QString::number(kTreeDate.toSecsSinceEpoch() - 86400));
    for (int r = 2; r < 6; ++r) {
        QCOMPARE(pass.outcome(r).state, RowOutcome::NotReached);
        QCOMPARE(tree.modified("D/" + kFolderTree.at(r).mid(2)), kTreeDate);
    }
    QVERIFY(tree.mode("D/sous") & 0200);
    Fncts::ArretUrg = false;
    unlockAll(tree);
}

void TstApply::foldersUnlockedForRowsNotReachedAreLockedAgain_data()
{
    QTest::addColumn<bool>("replaced"); // another folder is put in the place of the one not reached
    QTest::addColumn<bool>("cutShort"); // ended by a failure inside the pass rather than a stop
    QTest::newRow("locked again") << false << false;
    QTest::newRow("another folder in its place") << true << false;
    QTest::newRow("locked again when a failure cut the pass short") << false << true;
}

// Stopped after the folder's own row and its first file: every folder to unlock was unlocked before the
// first row; the rows reached keep what was done, and a folder whose row was not reached is locked again,
// itself and no other, its row showing the lock on disk or "∆".
void TstApply::foldersUnlockedForRowsNotReachedAreLockedAgain()
{
    QFETCH(bool, replaced);
    QFETCH(bool, cutShort);
    TempTree tree;
    const Opts options = Opts().casseNom(Casse::Majuscule).verrou(Verrouil::Deverrouiller).decalage(3600);
    PasseTrait preview(PasseTrait::PasseApercu, makeFolderTree(tree, true), options, ops);
    while (!preview.tick().finished) {
    }
    FolderLocksRefuse refusing(ops);
    PasseTrait pass(PasseTrait::PasseAppli, preview.rows(), options, refusing);
    while (pass.cursor() < 2)
        pass.step(0);
    QVERIFY(tree.mode("D/sous") & 0200);
    if (cutShort) {
        pass.settlePaths();
        pass.settleFolders();
    } else {
        Fncts::ArretUrg = true;
        while (!pass.stopped())
            pass.tick();
        pass.takeChangedRows();
        if (replaced) {
            QVERIFY(::rename(tree.path("D/sous").constData(), tree.path("D/sous-orig").constData()) == 0);
            tree.folder("D/sous");
        }
        while (!pass.tick().finished) {
        }
    }
    QCOMPARE(tree.list("D"), (QList<QByteArray>{"A.txt", "b.txt", "c.txt", "sous"} +
                              (replaced ? QList<QByteArray>{"sous-orig"} : QList<QByteArray>{})));
    QCOMPARE(pass.outcome(0).state, RowOutcome::Applied);
    QCOMPARE(pass.outcome(1).state, RowOutcome::Applied);
    QVERIFY(tree.mode("D") & 0200);
    QVERIFY(tree.mode("D/A.txt") & 0200);
    QCOMPARE(tree.modified("D").toSecsSinceEpoch(), kTreeDate.toSecsSinceEpoch() + 3600);
    // The files not reached keep their lock and their cells.
    for (int r : {2, 3}) {
        QCOMPARE(tree.mode("D/" + kFolderTree.at(r).mid(2)) & 0222, 0);
        QCOMPARE(pass.rows().at(r).cells, preview.rows().at(r).cells);
    }
    const PassRow& sous = pass.rows().at(4);
    if (replaced) {
        QCOMPARE(tree.mode("D/sous") & 0777, 0755);
        QVERIFY(tree.mode("D/sous-orig") & 0200);
        QCOMPARE(pass.outcome(4).state, RowOutcome::Failed);
        QCOMPARE(sous.cells.ColEtat, EtatProbleme);
        QCOMPARE(sous.cells.ColVerr, lockCell(false, false));
        QVERIFY(pass.alert());
    } else {
        QCOMPARE(tree.mode("D/sous") & 0222, 0);
        QCOMPARE(tree.modified("D/sous"), kTreeDate);
        QCOMPARE(tree.mode("D/sous/inner.txt") & 0222, 0);
        QCOMPARE(pass.outcome(4).state, RowOutcome::NotReached);
        QCOMPARE(sous.cells, preview.rows().at(4).cells);
    }
    QVERIFY(pass.takeChangedRows().contains(4));
    Fncts::ArretUrg = false;
    unlockAll(tree);
}

// A locked folder replaced by another locked folder once listed: the unlock before the rows acts on the
// folder listed only, so the newcomer stays locked and the row fails.
void TstApply::aFolderReplacedBeforeTheEarlyUnlockStaysLocked()
{
    TempTree tree;
    const QByteArray d = tree.folder("d", 0555);
    IntakeRecords records;
    records.parents = {ParentRecord()};
    records.items = {idOf(d)};
    QVERIFY(::rename(d.constData(), tree.path("d-listed").constData()) == 0);
    tree.folder("d", 0555);
    PasseTrait pass(PasseTrait::PasseAppli, {row(d, 1, "D", true, true)},
                    Opts().verrou(Verrouil::Deverrouiller), ops);
    pass.setRecords(records);
    while (!pass.tick().finished) {
    }
    QCOMPARE(tree.mode("d") & 0777, 0555);
    QCOMPARE(tree.list(), (QList<QByteArray>{"d", "d-listed"}));
    QCOMPARE(pass.outcome(0).state, RowOutcome::Failed);
    QCOMPARE(pass.rows().at(0).cells.ColEtat, EtatProbleme);
    QVERIFY(pass.alert());
    unlockAll(tree);
}

void TstApply::aCameraCardThroughFuse_data()
{
    QTest::addColumn<bool>("ignoresCase");
    // The rows in the list's order, each made on the card: a name ending in '/' is a folder; one starting
    // with '+' is made on the card and not listed; one starting with '~' is copied over once listed, as
    // another program saving it does; one starting with '*' is made by another program once the first
    // rename has answered, and one starting with '^' is listed, then taken away by it (a folder with what it
    // holds); "@link>folder" makes a link to a folder, not listed.
    QTest::addColumn<QList<QByteArray>>("listed");
    QTest::addColumn<Reglages>("options");
    QTest::addColumn<QList<QByteArray>>("afterwards");
    QTest::addColumn<bool>("previewAlert");
    QTest::addColumn<bool>("passAlert");
    // What the driver does besides: "dates renames" dates an item it renames to now; "loses" deletes or
    // empties what it refuses or renames (CardDriver::losesWhatItRefuses), and where said cannot list the
    // folder "P_DCIM"; "fails renames made" makes a file's rename and answers it with an error, "fails every
    // rename made" a folder's too (CardDriver::failsRenamesItMakes); "refuses renames" makes none and answers
    // each with an error.
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QList<int>>("missing"); // rows whose item is gone after the pass
    QTest::addColumn<bool>("rowBySlice");    // each slice of the pass ends after one row
    // The most reads the pass may ask of the card past what the system kept (a status read afresh, or a
    // folder's listing); -1: not counted.
    QTest::addColumn<int>("mostReads");
    const Reglages lower = Opts().casseNom(Casse::Minuscule).casseExt(Casse::Minuscule);
    const QList<QByteArray> folderFirst{"DCIM/", "DCIM/DSC_0003.JPG", "IMG_0001.JPG", "IMG_0002.JPG"};
    const QList<QByteArray> contentFirst{"DCIM/DSC_0003.JPG", "DCIM/", "IMG_0001.JPG", "IMG_0002.JPG"};
    const QList<QByteArray> kept{"DCIM", "DCIM/DSC_0003.JPG", "IMG_0001.JPG", "IMG_0002.JPG"};
    const QList<QByteArray> lowered{"dcim", "dcim/dsc_0003.jpg", "img_0001.jpg", "img_0002.jpg"};
    const QList<int> none;
    QTest::newRow("lower case, folder first")
        << true << folderFirst << lower << lowered << false << false << "" << none << false << -1;
    QTest::newRow("lower case, content first")
        << true << contentFirst << lower << lowered << false << false << "" << none << false << -1;
    QTest::newRow("another item under the new spelling")
        << false << QList<QByteArray>(folderFirst) + QList<QByteArray>{"+img_0001.jpg"} << lower
        << QList<QByteArray>{"IMG_0001.JPG", "dcim", "dcim/dsc_0003.jpg", "img_0001.jpg", "img_0002.jpg"}
        << true << true << "" << none << false << -1;
    QTest::newRow("date shifted") << true << folderFirst << Reglages(Opts().decalage(3600)) << kept << false
                                  << false << "" << none << false << -1;
    QTest::newRow("lower case, date shifted, a rename dates the item now")
        << true << folderFirst << Reglages(Opts{lower}.decalage(3600)) << lowered << false << false
        << "dates renames" << none << false << -1;
    QTest::newRow("locked: not kept, shown as on disk")
        << true << folderFirst << Reglages(Opts().verrou(Verrouil::Verrouiller)) << kept << false << true
        << "" << none << false << -1;
    // What is read again for safety costs one read of the card a row at most, however many folders above
    // it are renamed after it: a read of the item itself, or of its folder's listing.
    QList<QByteArray> deep;
    QList<QByteArray> deepAfter;
    const QList<QByteArray> levels{"A", "A/B", "A/B/C", "A/B/C/D"};
    const auto prefixed = [](const QByteArray& path) {
        QList<QByteArray> names = path.split('/');
        for (QByteArray& name : names)
            name.prepend("P_");
        return names.join('/');
    };
    for (qsizetype l = levels.size() - 1; l >= 0; --l) {
        for (const char* photo : {"/IMG_1.JPG", "/IMG_2.JPG", "/IMG_3.JPG"}) {
            deep.append(levels.at(l) + photo);
            deepAfter.append(prefixed(levels.at(l) + photo));
        }
        deep.append(levels.at(l) + '/');
        deepAfter.append(prefixed(levels.at(l)));
    }
    std::sort(deepAfter.begin(), deepAfter.end());
    QTest::newRow("a tree four folders deep, content first, a slice a row")
        << true << deep << Reglages(Opts().prefixe(QStringLiteral("P_"))) << deepAfter << false << false << ""
        << none << true << 16;
    // In one slice, the listing of each folder answers for all its rows.
    QTest::newRow("a tree four folders deep, content first")
        << true << deep << Reglages(Opts().prefixe(QStringLiteral("P_"))) << deepAfter << false << false << ""
        << none << false << 4;
    // No file system takes a name past 255 UTF-16 units: the program refuses it before the driver sees it,
    // whatever the driver's lookup answers.
    QTest::newRow("new names past 255 UTF-16 units, on a driver that deletes what it refuses")
        << true << folderFirst << Reglages(Opts().prefixe(QString(252, QLatin1Char('x')))) << kept << true
        << true << "loses" << none << false << -1;
    // The driver alone refuses these names, and deletes each file it refuses: those rows show their items
    // missing, as rows whose items were missing before the pass.
    QTest::newRow("an accented prefix on a driver that deletes what it refuses")
        << true << folderFirst << Reglages(Opts().prefixe(QStringLiteral("\u00c9t\u00e9_")))
        << QList<QByteArray>{} << false << true << "loses" << QList<int>{0, 1, 2, 3} << false << -1;
    // The folder is found gone at its later steps, in a slice after its row's.
    QTest::newRow("an accented prefix, a slice a row, on a driver that deletes what it refuses")
        << true << folderFirst << Reglages(Opts().prefixe(QStringLiteral("\u00c9t\u00e9_")))
        << QList<QByteArray>{} << false << true << "loses" << QList<int>{0, 1, 2, 3} << true << -1;
    QTest::newRow("lower case, date shifted, on a driver that empties a folder it renames")
        << true << folderFirst << Reglages(Opts{lower}.decalage(3600))
        << QList<QByteArray>{"dcim", "img_0001.jpg", "img_0002.jpg"} << false << true << "loses"
        << QList<int>{1} << false << -1;
    QTest::newRow("lower case, content first, on a driver that empties a folder it renames")
        << true << contentFirst << Reglages(Opts{lower}.decalage(3600))
        << QList<QByteArray>{"dcim", "img_0001.jpg", "img_0002.jpg"} << false << true << "loses"
        << QList<int>{0} << false << -1;
    // The photo's new name is read back in a slice before the folder's: read again once every row is done.
    QTest::newRow("lower case, content first, a slice a row, on a driver that empties a folder it renames")
        << true << contentFirst << lower << QList<QByteArray>{"dcim", "img_0001.jpg", "img_0002.jpg"} << false
        << true << "loses" << QList<int>{0} << true << -1;
    // Lost with a folder the driver emptied, the folders below it and what they hold: those rows show
    // missing however their folders are gone, and a folder lost so has no date to take.
    QTest::newRow("content first, folders below a folder the driver empties when it renames it")
        << true << QList<QByteArray>{"ZZ/SUB/DEEP/", "ZZ/SUB/A.JPG", "ZZ/SUB/", "ZZ/B.JPG", "ZZ/", "C.JPG"}
        << Reglages(Opts{lower}.decalage(3600)) << QList<QByteArray>{"c.jpg", "zz"} << false << true
        << "loses" << QList<int>{0, 1, 2, 3} << true << -1;
    // A photo renamed though its rename was answered with an error is still on the card under its new name.
    QTest::newRow("a rename made though answered with an error, in a folder renamed later")
        << true << QList<QByteArray>{"DCIM/IMG_0001.JPG", "DCIM/"}
        << Reglages(Opts().prefixe(QStringLiteral("P_")))
        << QList<QByteArray>{"P_DCIM", "P_DCIM/P_IMG_0001.JPG"} << false << true << "fails renames made"
        << none << false << -1;
    // The photo is gone: another one under the name it was to take is not it, though on a card telling no
    // birth time nothing but its inode number tells them apart.
    QTest::newRow("a photo lost with its failed rename, another under its new name")
        << true << QList<QByteArray>{"DCIM/IMG_0001.JPG", "+DCIM/P_IMG_0001.JPG"}
        << Reglages(Opts().prefixe(QStringLiteral("P_"))) << QList<QByteArray>{"DCIM", "DCIM/P_IMG_0001.JPG"}
        << true << true << "loses what it fails to rename, telling no birth time" << QList<int>{0} << false
        << -1;
    // A photo whose rename failed is lost all the same with the folder renamed after it, and so is one left
    // alone as invisible.
    QTest::newRow("a failed row in a folder the driver empties later")
        << true << QList<QByteArray>{"DCIM/IMG_0001.JPG",
                                     "DCIM/IMG_0002.JPG",
                                     "DCIM/IMG_0003.JPG",
                                     "DCIM/.IMG_0004.JPG",
                                     "DCIM/",
                                     "+DCIM/P_IMG_0003.JPG"}
        << Reglages(Opts().prefixe(QStringLiteral("P_"))) << QList<QByteArray>{"P_DCIM"} << true << true
        << "loses" << QList<int>{0, 1, 2, 3} << false << -1;
    // The emptied folder's listing cannot be read: its photo is asked of the card itself, and is gone.
    QTest::newRow("content first, a slice a row, the listing of the folder the driver empties unreadable")
        << true << QList<QByteArray>{"DCIM/IMG_0001.JPG", "DCIM/"}
        << Reglages(Opts().prefixe(QStringLiteral("P_"))) << QList<QByteArray>{"P_DCIM"} << false << true
        << "loses, P_DCIM unlisted" << QList<int>{0} << true << -1;
    // Copied over since listed, the photo has another inode number than the one recorded: the one read just
    // before its rename tells it under its new name.
    QTest::newRow("a photo copied over once listed, its rename made though answered with an error")
        << true << QList<QByteArray>{"~IMG_0001.JPG"} << Reglages(Opts().prefixe(QStringLiteral("P_")))
        << QList<QByteArray>{"P_IMG_0001.JPG"} << false << true << "fails renames made, telling no birth time"
        << none << false << -1;
    // Another photo put at its old name once its rename has answered is not it, though the card tells no
    // birth time: the inode number read just before the rename tells.
    QTest::newRow("a photo renamed though answered with an error, another then at its old name")
        << true << QList<QByteArray>{"IMG_0001.JPG", "*IMG_0001.JPG"}
        << Reglages(Opts().prefixe(QStringLiteral("P_")))
        << QList<QByteArray>{"IMG_0001.JPG", "P_IMG_0001.JPG"} << false << true
        << "fails renames made, telling no birth time" << none << false << -1;
    // Its rename refused and not made, the folder is then taken from its old name and another put under its
    // new name: that one is not it, though the card tells no birth time. The row shows its item missing.
    QTest::newRow("a folder's rename refused, the folder then taken away and another under its new name")
        << true << QList<QByteArray>{"^DCIM/", "*P_DCIM/"} << Reglages(Opts().prefixe(QStringLiteral("P_")))
        << QList<QByteArray>{"P_DCIM"} << false << true << "refuses renames, telling no birth time"
        << QList<int>{0} << false << -1;
    // A folder renamed though its rename was answered with an error: it shows where it is, and so do the
    // rows below it, done before it or after it; copied over once listed, it is told by the inode number
    // read just before its rename.
    QTest::newRow("a folder renamed though answered with an error, content first")
        << true << QList<QByteArray>{"DCIM/IMG_0001.JPG", "DCIM/"}
        << Reglages(Opts().prefixe(QStringLiteral("P_")))
        << QList<QByteArray>{"P_DCIM", "P_DCIM/P_IMG_0001.JPG"} << false << true << "fails every rename made"
        << none << false << -1;
    QTest::newRow("a folder renamed though answered with an error, folder first")
        << true << QList<QByteArray>{"DCIM/", "DCIM/IMG_0001.JPG"}
        << Reglages(Opts().prefixe(QStringLiteral("P_")))
        << QList<QByteArray>{"P_DCIM", "P_DCIM/P_IMG_0001.JPG"} << false << true << "fails every rename made"
        << none << false << -1;
    QTest::newRow("a folder copied over once listed, its rename made though answered with an error")
        << true << QList<QByteArray>{"~DCIM/", "DCIM/IMG_0001.JPG"}
        << Reglages(Opts().prefixe(QStringLiteral("P_")))
        << QList<QByteArray>{"P_DCIM", "P_DCIM/P_IMG_0001.JPG"} << false << true
        << "fails every rename made, telling no birth time" << none << false << -1;
    // A photo reached through a link to its folder, done before the folder is renamed: its path leads
    // nowhere once every row is done, and it shows missing, though the card holds it in the renamed folder.
    QTest::newRow("content first, a photo reached through a link to its folder")
        << true << QList<QByteArray>{"@lnk>TOP", "lnk/X.JPG", "TOP/Y.JPG", "TOP/"}
        << Reglages(Opts().prefixe(QStringLiteral("P_")))
        << QList<QByteArray>{"P_TOP", "P_TOP/P_X.JPG", "P_TOP/P_Y.JPG", "lnk"} << false << true << ""
        << QList<int>{0} << false << -1;
}

// A card as many desktops mount it: the preview and the pass change case, dates and locks as its driver
// lets them, and what the driver did not do fails its row. The list is checked as the window shows it,
// from the rows the pass says changed.
void TstApply::aCameraCardThroughFuse()
{
    QFETCH(bool, ignoresCase);
    QFETCH(QList<QByteArray>, listed);
    QFETCH(Reglages, options);
    QFETCH(QList<QByteArray>, afterwards);
    QFETCH(bool, previewAlert);
    QFETCH(bool, passAlert);
    QFETCH(QString, driver);
    QFETCH(QList<int>, missing);
    QFETCH(bool, rowBySlice);
    QFETCH(int, mostReads);
    TempTree tree;
    QList<PassRow> rows;
    QList<QByteArray> copiedOver;
    QList<QByteArray> madeAfterRename;
    QList<QByteArray> takenAfterRename;
    for (QByteArray item : listed) {
        if (item.startsWith('@')) {
            const QList<QByteArray> link = item.mid(1).split('>');
            tree.folder(link.at(1));
            tree.symlink(link.at(0), link.at(1));
            continue;
        }
        if (item.startsWith('~')) {
            item = item.mid(1);
            copiedOver.append(item);
        }
        if (item.startsWith('*')) {
            madeAfterRename.append(tree.path(item.mid(1)));
            continue;
        }
        if (item.startsWith('^')) {
            item = item.mid(1);
            takenAfterRename.append(tree.path(item));
        }
        if (item.startsWith('+'))
            tree.file(item.mid(1), "another");
        else if (item.endsWith('/'))
            rows.append(row(tree.folder(item.chopped(1)), rows.size() + 1, QString(), true));
        else
            rows.append(row(tree.file(item, lastName(item)), rows.size() + 1, QString()));
        // A dot name is invisible: an applied pass leaves it alone.
        if (lastName(item).startsWith('.'))
            rows.last().cells.ColVerr = lockCell(false, true);
    }
    const QList<QByteArray> before = allItems(tree);
    for (qsizetype i = before.size() - 1; i >= 0; --i)
        tree.setModified(before.at(i), kTreeDate);
    const CardDriver card(ignoresCase, !driver.endsWith(QLatin1String("telling no birth time")));
    if (driver == QLatin1String("dates renames"))
        card.datesRenamesNow();
    else if (driver.startsWith(QLatin1String("loses,")) || driver == QLatin1String("loses"))
        card.losesWhatItRefuses();
    else if (driver.startsWith(QLatin1String("fails renames made")))
        card.failsRenamesItMakes(false);
    else if (driver.startsWith(QLatin1String("fails every rename made")))
        card.failsRenamesItMakes(true);
    else if (driver.startsWith(QLatin1String("refuses renames")))
        card.refusesRenames();
    if (driver.endsWith(QLatin1String("P_DCIM unlisted")))
        card.cannotList("P_DCIM");
    else if (driver.startsWith(QLatin1String("loses what it fails to rename")))
        card.losesFilesItFailsToRename();
    if (!madeAfterRename.isEmpty() || !takenAfterRename.isEmpty())
        card.othersChangeAfterRename(madeAfterRename, takenAfterRename);
    const std::shared_ptr<std::atomic<int>> freshReads = card.countsFreshReads();

    PasseTrait preview(PasseTrait::PasseApercu, rows, options, ops);
    while (!preview.tick().finished) {
    }
    QCOMPARE(preview.alert(), previewAlert);
    QList<PassRow> shown = preview.rows();
    PasseTrait pass(PasseTrait::PasseAppli, shown, options, ops);
    pass.setRecords(recordsOf(rows));
    for (QByteArray item : std::as_const(copiedOver)) {
        const bool folder = item.endsWith('/');
        if (folder)
            item.chop(1);
        const QByteArray saving = item + ".saving";
        if (folder) {
            // Its content moved into a new folder that takes its name.
            tree.folder(saving);
            for (const QByteArray& name : tree.list(item))
                QCOMPARE(::rename(tree.path(item + '/' + name).constData(),
                                  tree.path(saving + '/' + name).constData()),
                         0);
            QCOMPARE(::rmdir(tree.path(item).constData()), 0);
        } else {
            tree.file(saving, lastName(item));
        }
        tree.setModified(saving, kTreeDate);
        QCOMPARE(::rename(tree.path(saving).constData(), tree.path(item).constData()), 0);
    }
    qint64 now = 0;
    if (rowBySlice)
        pass.setClock([&now] { return now += 1000; });
    *freshReads = 0;
    const quint64 listingsBefore = Platform::fsCallCounts()[size_t(Platform::FsCall::Listing)];
    for (bool finished = false; !finished;) {
        finished = pass.tick().finished;
        for (int r : pass.takeChangedRows())
            shown[r] = pass.rows().at(r);
    }
    QCOMPARE(pass.alert(), passAlert);
    QCOMPARE(allItems(tree), afterwards);
    const quint64 reads =
        *freshReads + Platform::fsCallCounts()[size_t(Platform::FsCall::Listing)] - listingsBefore;
    if (mostReads >= 0)
        QVERIFY2(reads <= quint64(mostReads), QByteArray::number(reads).constData());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const PassRow& done = shown.at(r);
        QCOMPARE(done.path, pass.rows().at(r).path);
        const QByteArray item = done.path.mid(tree.root().size() + 1);
        if (missing.contains(int(r))) {
            QVERIFY2(!tree.exists(item), item.constData());
            QCOMPARE(pass.outcome(int(r)).state, RowOutcome::Missing);
            QVERIFY(done.cheminItalic);
            QCOMPARE(done.cells.ColVerr, MarqueManquant);
            QCOMPARE(done.cells.ColNomComplet, MarqueNonTraite);
            QCOMPARE(done.cells.ColModif, QString());
            QCOMPARE(done.cells.ColDateSec, QStringLiteral("0"));
            QCOMPARE(done.cells.ColEtat, EtatProbleme);
            continue;
        }
        QVERIFY2(tree.exists(item), item.constData());
        // Its own item, never another found at its name: a photo holds the name it was made with.
        if (!tree.isFolder(item))
            QCOMPARE(tree.read(item), lastName(rows.at(r).path));
        QVERIFY(!done.cheminItalic);
        QCOMPARE(tree.mode(item) & 0777, tree.isFolder(item) ? 0755 : 0644);
        QCOMPARE(done.cells.ColVerr, lockCell(false, lastName(item).startsWith('.')));
        QCOMPARE(done.cells.ColDateSec, QString::number(tree.modified(item).toSecsSinceEpoch()));
        if (options.modifDate == ModifDate::Decaler && pass.outcome(int(r)).state == RowOutcome::Applied)
            QCOMPARE(tree.modified(item).toSecsSinceEpoch(), kTreeDate.toSecsSinceEpoch() + 3600);
        const bool everyRowFails =
            missing.isEmpty() && (driver.isEmpty() || driver == QLatin1String("loses"));
        if (passAlert && (ignoresCase || lastName(item) == "IMG_0001.JPG") && everyRowFails)
            QCOMPARE(done.cells.ColEtat, EtatProbleme);
        if (pass.outcome(int(r)).state == RowOutcome::Failed)
            QCOMPARE(done.cells.ColEtat, EtatProbleme);
    }
}

// A camera folder holds thousands of photos: its listing, which tells each new spelling from another item
// and confirms it once made, is read once for the preview and once for each slice of the pass, not once a
// row. A spelling the driver did not keep still fails its row.
void TstApply::aCardFolderIsListedOnceForItsCaseChanges()
{
    constexpr int kPhotos = 40;
    TempTree tree;
    QList<PassRow> rows;
    for (int i = 1; i <= kPhotos; ++i) {
        const QByteArray name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
        rows.append(row(tree.file(name, name), i, QString()));
    }
    const Reglages lower = Opts().casseNom(Casse::Minuscule).casseExt(Casse::Minuscule);
    const CardDriver card;
    // The driver keeps the name it had for one photo, and says it renamed it.
    Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
    calls.rename = [driver = calls.rename](int fd, const char* from, const char* to, unsigned flags) {
        return qstrcmp(to, "img_0007.jpg") == 0 ? driver(fd, from, "IMG_0007.JPG", flags)
                                                : driver(fd, from, to, flags);
    };
    auto listings = [] { return Platform::fsCallCounts()[size_t(Platform::FsCall::Listing)]; };

    quint64 before = listings();
    PasseTrait preview(PasseTrait::PasseApercu, rows, lower, ops);
    while (!preview.tick().finished) {
    }
    QVERIFY(!preview.alert());
    // The spellings only: names read ahead for new names taken would not tell a name absent there.
    QCOMPARE(listings() - before, quint64(1));

    before = listings();
    int slices = 0;
    PasseTrait pass(PasseTrait::PasseAppli, preview.rows(), lower, ops);
    while (!pass.tick().finished)
        ++slices;
    QVERIFY2(listings() - before <= quint64(2 * (slices + 1)),
             QByteArray::number(listings() - before).constData());

    QVERIFY(pass.alert());
    for (int r = 0; r < kPhotos; ++r) {
        const bool kept = r != 6;
        QCOMPARE(pass.outcome(r).state, kept ? RowOutcome::Applied : RowOutcome::Failed);
        QCOMPARE(pass.rows().at(r).cells.ColEtat, kept ? EtatChange : EtatProbleme);
    }
    QVERIFY(tree.list().contains("img_0001.jpg"));
    QVERIFY(tree.list().contains("IMG_0007.JPG"));
}

void TstApply::aCardNameLongerThan255Bytes_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("a prefix") << "p_" << true;
    QTest::newRow("a prefix up to 255 UTF-16 units") << QString(121, QLatin1Char('x')) << true;
    QTest::newRow("a prefix past 255 UTF-16 units") << QString(122, QLatin1Char('x')) << false;
}

// exFAT counts a name in UTF-16 units, not bytes: a photo named with 130 "É" (264 bytes) is renamed as any
// other up to 255 units, and a new name past them, which no file system takes, fails its row before
// anything is asked of the card, the photo kept.
void TstApply::aCardNameLongerThan255Bytes()
{
    QFETCH(QString, prefix);
    QFETCH(bool, renamed);
    const CardDriver card;
    // The test folder takes 255 bytes: the card's longer names are kept there under short stand-ins.
    const auto onDisk = [](const char* path, QByteArray* kept) {
        const QByteArray p(path);
        const qsizetype slash = p.lastIndexOf('/');
        const QByteArray name = p.mid(slash + 1);
        if (QString::fromUtf8(name).size() > 255)
            return ENAMETOOLONG;
        *kept = name.size() <= 255 ? p : p.left(slash + 1) + "long-" + QByteArray::number(qHash(name), 16);
        return 0;
    };
    Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
    calls.status = [driver = calls.status, onDisk](int fd, const char* path, int flags, unsigned mask,
                                                   struct statx* sx) {
        QByteArray kept;
        const int e = onDisk(path, &kept);
        return e ? e : driver(fd, kept.constData(), flags, mask, sx);
    };
    calls.rename = [driver = calls.rename, onDisk](int fd, const char* from, const char* to, unsigned flags) {
        QByteArray a;
        QByteArray b;
        int e = onDisk(from, &a);
        if (e == 0)
            e = onDisk(to, &b);
        return e ? e : driver(fd, a.constData(), b.constData(), flags);
    };
    const auto stored = [&](const QString& name) {
        QByteArray kept;
        onDisk(name.toUtf8().constData(), &kept);
        return kept;
    };
    TempTree tree;
    const QString photo = QString(130, QChar(0xc9)) + QStringLiteral(".JPG");
    tree.file(stored(photo), "1");
    tree.setModified(stored(photo), kTreeDate);
    const Reglages options = Opts().prefixe(prefix);

    PasseTrait preview(PasseTrait::PasseApercu, {row(tree.path(photo.toUtf8()), 1, QString())}, options, ops);
    while (!preview.tick().finished) {
    }
    QCOMPARE(preview.alert(), !renamed);
    const PasseTrait pass = applyAll(preview.rows(), options, ops);
    const QString name = renamed ? prefix + photo : photo;
    QCOMPARE(tree.list(), QList<QByteArray>{stored(name)});
    QCOMPARE(pass.alert(), !renamed);
    QCOMPARE(pass.outcome(0).state, renamed ? RowOutcome::Applied : RowOutcome::Failed);
    if (!renamed) {
        QCOMPARE(pass.outcome(0).report.refusal, RowReport::InvalidName);
        QCOMPARE(pass.outcome(0).report.rename.state, StepResult::NotAsked);
    }
    const PassRow& done = pass.rows().at(0);
    QCOMPARE(done.path, tree.path(name.toUtf8()));
    QCOMPARE(done.cells.ColEtat, renamed ? EtatChange : EtatProbleme);
    QCOMPARE(done.cells.ColDateSec, QString::number(kTreeDate.toSecsSinceEpoch()));
}

void TstApply::anUnlockNotMadeFailsItsRow_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<Reglages>("options");
    QTest::addColumn<QString>("steps");
    const Opts unlock = Opts().verrou(Verrouil::Deverrouiller);
    // The rename reads the item again after the unlock: still locked, it is refused, and the lock put back.
    QTest::newRow("with a rename") << "b.txt" << Reglages(unlock) << "done FAILED - - done skipped";
    QTest::newRow("alone") << "a.txt" << Reglages(unlock) << "FAILED - - - - -";
    // The date is judged on the mode the file system kept: locked, it is refused.
    QTest::newRow("with a date") << "a.txt" << Reglages(Opts(unlock).decalage(60)) << "FAILED - - FAILED - -";
    // The flag too; the lock is put back on the failed row, over the unlock that was never made.
    QTest::newRow("with the extension hidden")
        << "a.txt" << Reglages(Opts(unlock).masque(MasqueExt::Masquer)) << "done - FAILED - done -";
}

// A file system answers 0 to an unlock and keeps the mode: the item is still locked, its row fails and
// shows the lock on disk, and nothing else is changed.
void TstApply::anUnlockNotMadeFailsItsRow()
{
    QFETCH(QString, newName);
    QFETCH(Reglages, options);
    QFETCH(QString, steps);
    TempTree tree;
    const QByteArray a = tree.file("a.txt", "A", 0444);
    const QDateTime old = tree.modified("a.txt");
    Platform::fileSystemCalls().setMode = [](const char*, mode_t) { return 0; };
    const PasseTrait pass = applyAll({row(a, 1, newName, false, true)}, options, ops);
    Platform::fileSystemCalls() = {};
    QCOMPARE(tree.list(), QList<QByteArray>{"a.txt"});
    QCOMPARE(tree.mode("a.txt") & 0222, 0);
    QCOMPARE(tree.modified("a.txt"), old);
    QVERIFY(!Platform::isExtensionHidden(Platform::FileItem(a)));
    QCOMPARE(::steps(pass.outcome(0).report), steps);
    if (newName != QLatin1String("a.txt"))
        QCOMPARE(pass.outcome(0).report.rename, (StepResult{StepResult::Failed, EPERM}));
    QCOMPARE(pass.outcome(0).state, RowOutcome::Failed);
    QCOMPARE(pass.rows().at(0).cells.ColEtat, EtatProbleme);
    QCOMPARE(pass.rows().at(0).cells.ColVerr, lockCell(true, false));
    QVERIFY(pass.alert());
}

void TstApply::aRowThatFailsGetsItsLockBack_data()
{
    QTest::addColumn<QList<QByteArray>>("listed"); // all locked; a name without a dot is a folder's
    QTest::addColumn<QByteArray>("madeAfterPreview");
    // What the file system answers to every lock: -1 makes it, EPERM refuses it, 0 says it made it and
    // keeps the mode.
    QTest::addColumn<int>("lockAnswer");
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<bool>("endsLocked");
    QTest::addColumn<int>("shift"); // the date shift asked besides, in seconds
    QTest::newRow("a folder refused as a duplicate")
        << QList<QByteArray>{"FO", "Fo"} << QByteArray() << -1 << QByteArray("Fo") << true << 0;
    QTest::newRow("a file refused as a duplicate")
        << QList<QByteArray>{"XY.txt", "Xy.txt"} << QByteArray() << -1 << QByteArray("Xy.txt") << true << 0;
    QTest::newRow("a file whose rename fails on disk")
        << QList<QByteArray>{"AA.txt"} << QByteArray("aa.txt") << -1 << QByteArray("AA.txt") << true << 0;
    QTest::newRow("a file whose rename fails, then another renamed")
        << QList<QByteArray>{"AA.txt", "BB.txt"} << QByteArray("aa.txt") << -1 << QByteArray("AA.txt") << true
        << 0;
    QTest::newRow("a lock that cannot be put back")
        << QList<QByteArray>{"AA.txt"} << QByteArray("aa.txt") << EPERM << QByteArray("AA.txt") << false << 0;
    QTest::newRow("a lock put back that the file system does not keep")
        << QList<QByteArray>{"AA.txt"} << QByteArray("aa.txt") << 0 << QByteArray("AA.txt") << false << 0;
    QTest::newRow("a file refused as a duplicate, date shifted")
        << QList<QByteArray>{"XY.txt", "Xy.txt"} << QByteArray() << -1 << QByteArray("Xy.txt") << true
        << 3600;
    QTest::newRow("a file whose rename fails on disk, date shifted")
        << QList<QByteArray>{"AA.txt"} << QByteArray("aa.txt") << -1 << QByteArray("AA.txt") << true << 3600;
}

// Unlock and lower case: a row that fails is locked again, through its folder and on its item only, once
// every row is done; its cells show the lock and the date on disk, and "∆" whatever became of the lock.
void TstApply::aRowThatFailsGetsItsLockBack()
{
    QFETCH(QList<QByteArray>, listed);
    QFETCH(QByteArray, madeAfterPreview);
    QFETCH(int, lockAnswer);
    QFETCH(QByteArray, failing);
    QFETCH(bool, endsLocked);
    QFETCH(int, shift);
    TempTree tree;
    QList<PassRow> rows;
    for (const QByteArray& name : listed) {
        const bool folder = !name.contains('.');
        rows.append(row(folder ? tree.folder(name, 0555) : tree.file(name, name, 0444), rows.size() + 1,
                        QString(), folder, true));
    }
    Opts options =
        Opts().casseNom(Casse::Minuscule).casseExt(Casse::Minuscule).verrou(Verrouil::Deverrouiller);
    if (shift != 0)
        options.decalage(shift);
    PasseTrait preview(PasseTrait::PasseApercu, rows, options, ops);
    while (!preview.tick().finished) {
    }
    if (!madeAfterPreview.isEmpty())
        tree.file(madeAfterPreview, "theirs");
    if (lockAnswer >= 0)
        Platform::fileSystemCalls().setMode = [lockAnswer](const char* path, mode_t mode) {
            return mode & S_IWUSR ? (::chmod(path, mode) == 0 ? 0 : errno) : lockAnswer;
        };
    PasseTrait pass(PasseTrait::PasseAppli, preview.rows(), options, ops);
    // One slice: the locks are put back while the last row's item is still held.
    pass.setClock([] { return qint64(0); });
    while (!pass.tick().finished) {
    }
    Platform::fileSystemCalls() = {};
    const qsizetype r = listed.indexOf(failing);
    QVERIFY(tree.exists(failing));
    QCOMPARE((tree.mode(failing) & 0200) == 0, endsLocked);
    QCOMPARE(pass.outcome(r).state, RowOutcome::Failed);
    QCOMPARE(pass.rows().at(r).cells.ColEtat, EtatProbleme);
    QCOMPARE(pass.rows().at(r).cells.ColVerr, lockCell(endsLocked, false));
    QCOMPARE(pass.rows().at(r).cells.ColDateSec, QString::number(tree.modified(failing).toSecsSinceEpoch()));
    QCOMPARE(pass.outcome(r).report.lock.state == StepResult::Failed, !endsLocked);
    QVERIFY(pass.alert());
    // The other row, when there is one, is renamed and stays unlocked as asked.
    if (listed.size() > 1) {
        const QByteArray done = listed.at(1 - r).toLower();
        QVERIFY(tree.exists(done));
        QVERIFY(tree.mode(done) & 0200);
        QCOMPARE(pass.outcome(1 - r).state, RowOutcome::Applied);
    }
    if (!madeAfterPreview.isEmpty())
        QCOMPARE(tree.read(madeAfterPreview), QByteArray("theirs"));
    unlockAll(tree);
}

// A card whose driver keeps modes but not always a new spelling: it answers 0 and keeps the photo's old
// one. The photo unlocked for its rename fails its name check and is locked again; the other stays unlocked
// under its new spelling, as asked.
void TstApply::aCardPhotoWhoseSpellingIsNotKeptGetsItsLockBack()
{
    TempTree tree;
    QList<PassRow> rows;
    for (const QByteArray& name : {QByteArray("IMG_0001.JPG"), QByteArray("IMG_0007.JPG")})
        rows.append(row(tree.file(name, name, 0444), rows.size() + 1, QString(), false, true));
    const Opts options =
        Opts().casseNom(Casse::Minuscule).casseExt(Casse::Minuscule).verrou(Verrouil::Deverrouiller);
    const CardDriver card;
    Platform::FileSystemCalls& calls = Platform::fileSystemCalls();
    calls.rename = [driver = calls.rename](int fd, const char* from, const char* to, unsigned flags) {
        return qstrcmp(to, "img_0007.jpg") == 0 ? driver(fd, from, "IMG_0007.JPG", flags)
                                                : driver(fd, from, to, flags);
    };
    calls.setMode = [](const char* path, mode_t mode) { return ::chmod(path, mode) == 0 ? 0 : errno; };
    PasseTrait preview(PasseTrait::PasseApercu, rows, options, ops);
    while (!preview.tick().finished) {
    }
    QVERIFY(!preview.alert());
    const PasseTrait pass = applyAll(preview.rows(), options, ops);
    QCOMPARE(tree.list(), (QList<QByteArray>{"IMG_0007.JPG", "img_0001.jpg"}));
    QCOMPARE(tree.mode("IMG_0007.JPG") & 0222, 0);
    QVERIFY(tree.mode("img_0001.jpg") & 0200);
    QCOMPARE(pass.outcome(0).state, RowOutcome::Applied);
    QCOMPARE(pass.outcome(1).state, RowOutcome::Failed);
    QCOMPARE(pass.outcome(1).report.nameCheck.state, StepResult::Failed);
    QCOMPARE(pass.rows().at(1).cells.ColVerr, lockCell(true, false));
    QCOMPARE(pass.rows().at(1).cells.ColEtat, EtatProbleme);
    unlockAll(tree);
}

#include "tst_apply.moc"
