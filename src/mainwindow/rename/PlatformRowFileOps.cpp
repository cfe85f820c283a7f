#include "PlatformRowFileOps.h"

#include "FileItem.h"
#include "SideBySide.h"
#include "Xattrs.h"

#include <QDateTime>
#include <QTimeZone>

#include <cerrno>
#include <memory>
#include <utility>

namespace Rename {

namespace {

// A camera card holds up to 9999 items a folder; a larger folder is not read in passing.
constexpr qsizetype kMostSpellings = 65536;

// Whether what was read ahead was read in this very folder; when in doubt, the item is read again.
template <typename Read> bool readIn(const Read* read, const Platform::FolderHandle& folder)
{
    return read && sameItemNow(read->folder, folder.id());
}

ItemIdentity identityOf(const struct stat& st, const Platform::ItemId& id)
{
    return {id, S_ISLNK(st.st_mode)};
}

} // namespace

const Platform::FolderHandle* PlatformRowFileOps::folderOf(const QByteArray& path, QByteArray* name,
                                                           int* error) const
{
    // The rows of one folder come together: the folder kept is recognised without making its path.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || path == "/") {
        *name = lastName(path);
        *error = EINVAL;
        return nullptr;
    }
    // A row's item is asked for several times in a row, under its name and then its new one.
    const QByteArrayView tail = QByteArrayView(path).sliced(slash + 1);
    *name = tail == QByteArrayView(statName_) ? statName_ : tail.toByteArray();
    const QByteArrayView parentView = slash == 0 ? QByteArrayView("/") : QByteArrayView(path).first(slash);
    if (folder_.isOpen() && parentView == QByteArrayView(folderPath_))
        return &folder_;
    const QByteArray parent = parentView.toByteArray();
    if (bound_) {
        *error = ESTALE;
        return nullptr;
    }
    // Unbound (the preview): the folder as the path names it now, as a path lookup finds it; kept until
    // leaveFolder() or another folder.
    forgetFolderReads();
    dropHeld();
    folderPath_.clear();
    keepFolderForLater();
    if (const int e = folder_.openFollowing(parent)) {
        *error = e;
        return nullptr;
    }
    folderPath_ = parent;
    return &folder_;
}

int PlatformRowFileOps::enterFolder(const QByteArray& folder, const ParentRecord& record)
{
    if (bound_ && folder_.isOpen() && folder == folderPath_)
        return 0;
    closeFolder();
    bound_ = true;
    if (!folder.startsWith('/'))
        return ESTALE;
    if (record.levels < 0) {
        // Nothing recorded (a row the intake did not make): the folder its path leads to now.
        if (const int e = folder_.openFollowing(folder))
            return e;
        folderPath_ = folder;
        return 0;
    }
    // The anchor is the folder levels components up, found as its path leads and checked; from it down,
    // never through a link.
    QList<QByteArray> below;
    QByteArray anchor = folder;
    for (int i = 0; i < record.levels; ++i) {
        below.prepend(lastName(anchor));
        anchor = parentPath(anchor);
        if (anchor.isEmpty())
            return ESTALE;
    }
    int e = 0;
    Platform::FolderHandle handle;
    if (below.isEmpty()) {
        e = handle.openFollowing(anchor);
        if (e == 0 && handle.id() != record.anchor)
            e = ESTALE;
    } else {
        e = openAbove(anchor, record.anchor, below);
        if (e == 0)
            e = handle.openChild(chain_.back(), below.constLast());
    }
    if (e == 0 && handle.id() != record.folder)
        e = ESTALE;
    // Something else on the way (a link, a file) is another folder; nothing there is none.
    if (e != 0)
        return e == ELOOP || e == ENOTDIR ? ESTALE : e;
    folder_ = std::move(handle);
    folderPath_ = folder;
    return 0;
}

int PlatformRowFileOps::openAbove(const QByteArray& anchor, const Platform::ItemId& anchorId,
                                  const QList<QByteArray>& below)
{
    // The folders of a slice mostly share their anchor and the folders between: those opened and checked
    // for the last folder serve, as far as the names agree.
    if (chainAnchor_ != anchor || chain_.empty() || chain_.front().id() != anchorId) {
        chain_.clear();
        chainNames_.clear();
        chainAnchor_.clear();
        Platform::FolderHandle top;
        if (const int e = top.openFollowing(anchor))
            return e;
        if (top.id() != anchorId)
            return ESTALE;
        chain_.push_back(std::move(top));
        chainAnchor_ = anchor;
    }
    for (qsizetype j = 0; j + 1 < below.size(); ++j) {
        if (j < chainNames_.size() && chainNames_.at(j) == below.at(j))
            continue;
        chain_.resize(size_t(j) + 1);
        chainNames_.resize(j);
        Platform::FolderHandle child;
        if (const int e = child.openChild(chain_.back(), below.at(j)))
            return e;
        chain_.push_back(std::move(child));
        chainNames_.append(below.at(j));
    }
    chain_.resize(size_t(below.size()));
    chainNames_.resize(below.size() - 1);
    return 0;
}

int PlatformRowFileOps::statOf(const QByteArray& path, struct stat* st, Platform::ItemId* id) const
{
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    if (!folder)
        return e ? e : EINVAL;
    if (!(statValid_ && name == statName_)) {
        statValid_ = false;
        statNow_ = false;
        const StatusReadAhead::Read* ahead = ahead_.take(path);
        if (readIn(ahead, *folder)) {
            if (ahead->error != 0)
                return ahead->error;
            stat_ = ahead->st;
            statId_ = ahead->id;
            keepRead(path, name, false);
        } else if (const int err = folder->statEntry(name, &stat_, false, &statId_)) {
            return err;
        } else {
            keepRead(path, name, true);
        }
    }
    *st = stat_;
    if (id)
        *id = statId_;
    return 0;
}

void PlatformRowFileOps::changing(const QByteArray& path, const QByteArray& newName) const
{
    // The applied pass reads nothing ahead: each item is read as it comes.
    if (ahead_.holdsReads()) {
        if (lastItemPath_ != path || S_ISDIR(lastItem_.st_mode) || !lastItemId_.inodesLast ||
            (folder_.isOpen() && !folder_.id().inodesLast)) {
            // An item not read just before, a folder whose move leads the paths below it elsewhere, or a
            // file system whose inode numbers may have changed since the reads ahead: those name no item.
            ahead_.clear();
        } else {
            // The item, and the folder it lies in, whose date a rename changes.
            QList<std::pair<quint64, quint64>> touched{
                {quint64(lastItem_.st_dev), quint64(lastItem_.st_ino)}};
            if (folder_.isOpen())
                touched.append({quint64(folder_.device()), quint64(folder_.inode())});
            const QByteArray newPath = newName.isEmpty() ? QByteArray() : childPath(folderPath_, newName);
            ahead_.changed(touched, newPath);
            if (!newPath.isEmpty())
                lastItemPath_ = newPath;
        }
    }
    forgetFolderReads(false);
}

void PlatformRowFileOps::readAhead(const QList<QByteArray>& paths, bool statuses, bool names) const
{
    ahead_.start(paths, statuses, names);
}

void PlatformRowFileOps::leaveFolder()
{
    ahead_.clear();
    closeFolder();
    chain_.clear();
    chainNames_.clear();
    chainAnchor_.clear();
    laterInLeft_.clear();
    laterRead_.clear();
}

void PlatformRowFileOps::closeFolder()
{
    forgetFolderReads();
    dropHeld();
    keepFolderForLater();
    folder_.close();
    folderPath_.clear();
    bound_ = false;
}

std::optional<ItemIdentity> PlatformRowFileOps::identity(const QByteArray& path) const
{
    struct stat st;
    Platform::ItemId id;
    if (statOf(path, &st, &id) != 0)
        return std::nullopt;
    return identityOf(st, id);
}

std::optional<ItemIdentity> PlatformRowFileOps::identityAfresh(const QByteArray& path) const
{
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    statValid_ = false;
    statNow_ = false;
    if (!folder || folder->statEntryAfresh(name, &stat_, &statId_) != 0)
        return std::nullopt;
    // The read serves the date and the lock asked next, as any other.
    keepRead(path, name, true);
    return identityOf(stat_, statId_);
}

std::optional<ItemIdentity> PlatformRowFileOps::holdItem(const QByteArray& path)
{
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    dropHeld();
    statValid_ = false;
    statNow_ = false;
    if (!folder || held_.open(folder->fd(), name) != 0)
        return std::nullopt;
    heldName_ = name;
    // The read through the descriptor is the item's read: its checks and its date come from it.
    stat_ = held_.status();
    statId_ = held_.id();
    keepRead(path, name, true);
    return identityOf(stat_, statId_);
}

std::optional<qint64> PlatformRowFileOps::modifiedSeconds(const QByteArray& path) const
{
    struct stat st;
    if (statOf(path, &st) != 0)
        return std::nullopt;
    // Milliseconds first, then whole seconds toward zero, as the dates of the list are read.
    const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return ms / 1000;
}

std::optional<bool> PlatformRowFileOps::isLocked(const QByteArray& path) const
{
    struct stat st;
    if (statOf(path, &st) != 0)
        return std::nullopt;
    return !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR);
}

std::optional<bool> PlatformRowFileOps::listsName(const QByteArray& path) const
{
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    if (!folder)
        return std::nullopt;
    if (spellingsRenamed_.contains(name))
        forgetSpellings();
    if (spellingsState_ == NamesUnknown)
        spellingsState_ = folder->entryNames(kMostSpellings, &spellings_) == 0 ? NamesRead : NamesUnusable;
    if (spellingsState_ != NamesRead)
        return std::nullopt;
    return spellings_.contains(name);
}

bool PlatformRowFileOps::exists(const QByteArray& path) const
{
    // Enough misses to be worth one reading of the folder; a folder too large to read in passing is not.
    constexpr int kMissesBeforeNames = 4;
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    if (!folder)
        return false;
    if (namesState_ == NamesUnknown) {
        StatusReadAhead::FolderNames* ahead = ahead_.takeNames(folderPath_);
        if (readIn(ahead, *folder)) {
            namesState_ = ahead->result == 0 ? NamesRead : NamesUnusable;
            names_ = std::move(ahead->names);
        }
    }
    // A listing tells which names are taken, not whether the file system takes one so long: such a name
    // is asked of it.
    const bool longName = name.size() > Platform::NameMax;
    if (namesState_ == NamesRead && !names_.contains(name) && !longName)
        return false;
    struct stat st;
    const int read = statOf(path, &st);
    if (read == 0 || read == ENAMETOOLONG)
        return true;
    if (namesState_ == NamesUnknown && ++misses_ >= kMissesBeforeNames)
        namesState_ =
            folder->exactEntryNames(StatusReadAhead::kMostNames, &names_) == 0 ? NamesRead : NamesUnusable;
    return false;
}

bool PlatformRowFileOps::isExtensionHidden(const QByteArray& path) const
{
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    QByteArray value;
    return folder && folder->entryXattr(name, Platform::ExtensionHiddenXattr, &value) == 0 && value == "1";
}

bool PlatformRowFileOps::linkTargetExists(const QByteArray& path) const
{
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    struct stat st;
    return folder && folder->statEntry(name, &st, true) == 0;
}

bool PlatformRowFileOps::identityLater(const QByteArray& path)
{
    QByteArray name;
    int e = 0;
    if (!folderOf(path, &name, &e))
        return false;
    laterInOpen_.append(name);
    return true;
}

bool PlatformRowFileOps::listedLater(const QByteArray& path)
{
    if (!identityLater(path))
        return false;
    listedInOpen_.insert(laterInOpen_.constLast());
    return true;
}

QList<std::optional<ItemIdentity>> PlatformRowFileOps::identitiesAskedLater()
{
    // The open folder's names were asked for last: read as those of a folder left, the folder kept open.
    if (!laterInOpen_.isEmpty())
        laterInLeft_.push_back(
            {nullptr, &folder_, std::exchange(laterInOpen_, {}), std::exchange(listedInOpen_, {})});
    readLaterInLeft();
    return std::exchange(laterRead_, {});
}

void PlatformRowFileOps::keepFolderForLater() const
{
    if (laterInOpen_.isEmpty())
        return;
    // Made room for first: once the folder and its names move, nothing may fail and lose them.
    auto kept = std::make_unique<Platform::FolderHandle>();
    LaterReads& left = laterInLeft_.emplace_back();
    *kept = std::move(folder_);
    left.folder = kept.get();
    left.kept = std::move(kept);
    left.names = std::move(laterInOpen_);
    laterInOpen_.clear();
    left.listed = std::exchange(listedInOpen_, {});
    // One descriptor per folder left: past a few dozen, their names are read at once (earlier than the
    // others of the slice, still after their renames).
    constexpr size_t kMostFoldersKept = 32;
    if (laterInLeft_.size() >= kMostFoldersKept)
        readLaterInLeft();
}

void PlatformRowFileOps::readLaterInLeft() const
{
    QList<qsizetype> starts;
    qsizetype total = laterRead_.size();
    for (const LaterReads& left : laterInLeft_) {
        starts.append(total);
        total += left.names.size();
    }
    laterRead_.resize(total);
    std::optional<ItemIdentity>* read = laterRead_.data();
    // Each folder through its own descriptor, whatever became of its path.
    Fncts::runSideBySide(qsizetype(laterInLeft_.size()), [&](qsizetype f) {
        const LaterReads& left = laterInLeft_.at(size_t(f));
        // One listing for every new spelling of the folder, read after all their renames.
        Platform::EntryNames listing;
        const bool listingRead =
            left.listed.isEmpty() || left.folder->entryNames(kMostSpellings, &listing) == 0;
        for (qsizetype i = 0; i < left.names.size(); ++i) {
            const QByteArray& name = left.names.at(i);
            if (left.listed.contains(name) && !(listingRead && listing.contains(name)))
                continue;
            struct stat st;
            Platform::ItemId id;
            if (left.folder->statEntry(name, &st, false, &id) == 0)
                read[starts.at(f) + i] = identityOf(st, id);
        }
    });
    laterInLeft_.clear();
}

int PlatformRowFileOps::verify(const QByteArray& path, const ItemIdentity& expected) const
{
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    if (!folder)
        return e;
    struct stat st;
    Platform::ItemId id;
    if (const int err = folder->statEntry(name, &st, false, &id))
        return err;
    return identityOf(st, id) == expected ? 0 : ESTALE;
}

int PlatformRowFileOps::rename(const QByteArray& path, const QByteArray& newName,
                               const ItemIdentity& expected)
{
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    // The row's own read, made just before with nothing done since, is the rename's check; after a change
    // (an unlock the file system may not have made) the entry is read again.
    const bool read = folder && readJustNow(name);
    const struct stat st = stat_;
    const Platform::ItemId id = statId_;
    changing(path, folder ? newName : QByteArray());
    if (!folder)
        return e;
    const Platform::ItemId& item = expected.item;
    const int err = read ? folder->renameEntryRead(name, newName, st, id, &item)
                         : folder->renameEntry(name, newName, &item);
    if (err == 0 && read) {
        // A rename changes neither the item's date nor its mode: what was read serves under the new name,
        // though no longer as a check for another rename.
        stat_ = st;
        statId_ = id;
        statName_ = newName;
        statValid_ = true;
    }
    if (err == 0 && held_.isOpen() && heldName_ == name)
        heldName_ = newName;
    // A folder renamed may be one the chain keeps by its old name, which another folder may take next.
    const Platform::ItemType renamed = read ? Platform::itemTypeOf(st.st_mode) : item.type;
    if (err == 0 && renamed != Platform::ItemType::File && renamed != Platform::ItemType::Link) {
        chain_.clear();
        chainNames_.clear();
        chainAnchor_.clear();
    }
    // The listing read for case changes still tells every other name: one reading serves a whole folder
    // of case changes.
    if (err == 0 && spellingsState_ != NamesUnknown) {
        spellingsRenamed_.insert(name);
        spellingsRenamed_.insert(newName);
    }
    return err;
}

int PlatformRowFileOps::setModifiedSeconds(const QByteArray& path, qint64 seconds,
                                           const ItemIdentity& expected)
{
    changing(path, {});
    const QDateTime when = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    if (!when.isValid())
        return EINVAL;
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    if (!folder)
        return e;
    struct timespec ts;
    ts.tv_sec = time_t(seconds);
    ts.tv_nsec = 0;
    const Platform::ItemId& item = expected.item;
    if (Platform::HeldEntry* held = heldFor(name, item, &e))
        return held->setModified(ts);
    return e != 0 ? e : folder->setEntryModified(name, ts, &item);
}

int PlatformRowFileOps::setLocked(const QByteArray& path, bool locked, const ItemIdentity& expected)
{
    changing(path, {});
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    if (!folder)
        return e;
    const Platform::ItemId& item = expected.item;
    if (Platform::HeldEntry* held = heldFor(name, item, &e))
        return held->setLocked(locked);
    return e != 0 ? e : folder->setEntryLocked(name, locked, &item);
}

int PlatformRowFileOps::setExtensionHidden(const QByteArray& path, bool hidden, const ItemIdentity& expected)
{
    changing(path, {});
    QByteArray name;
    int e = 0;
    const Platform::FolderHandle* folder = folderOf(path, &name, &e);
    if (!folder)
        return e;
    const QByteArray one = QByteArrayLiteral("1");
    const Platform::ItemId& item = expected.item;
    if (Platform::HeldEntry* held = heldFor(name, item, &e))
        return held->setXattr(Platform::ExtensionHiddenXattr, hidden ? &one : nullptr);
    return e != 0
               ? e
               : folder->setEntryXattr(name, Platform::ExtensionHiddenXattr, hidden ? &one : nullptr, &item);
}

Platform::HeldEntry* PlatformRowFileOps::heldFor(const QByteArray& name, const Platform::ItemId& expected,
                                                 int* error)
{
    *error = 0;
    if (!held_.isOpen() || heldName_ != name)
        return nullptr;
    if (!(held_.id() == expected)) {
        *error = ESTALE;
        return nullptr;
    }
    return &held_;
}

void PlatformRowFileOps::keepRead(const QByteArray& path, const QByteArray& name, bool now) const
{
    lastItemPath_ = path;
    lastItem_ = stat_;
    lastItemId_ = statId_;
    statName_ = name;
    statValid_ = true;
    statNow_ = now;
}

void PlatformRowFileOps::dropHeld() const
{
    held_.close();
    heldName_.clear();
}

} // namespace Rename
