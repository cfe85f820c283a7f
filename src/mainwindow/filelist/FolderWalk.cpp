#include "FolderWalk.h"

#include "ColonPath.h"
#include "FnctsFiles.h"
#include "FolderHandle.h"
#include "Invisible.h"
#include "PackageList.h"
#include "SideBySide.h"

#include <cerrno>
#include <utility>

namespace FileList {

QSet<QByteArray> WalkFileSystem::hiddenNames(const FileItem& folder) const
{
    return Platform::hiddenNames(folder);
}

bool WalkFileSystem::namesMatchBytes(const FileItem& folder) const
{
    return Platform::folderNamesMatchBytes(folder.path());
}

namespace {

using Identity = std::pair<quint64, quint64>; // device, inode

// Levels of folders whose sub-folders are walked side by side: two give enough walks to keep every core
// busy, and deeper folders are too small to pay for the threads.
constexpr int kSideBySideLevels = 2;

class Walker
{
public:
    Walker(const WalkOptions& options, const StopTest& stop, const WalkFileSystem& fs,
           const std::function<void()>& beep, int sideBySideLevels)
        : options_(options), stop_(stop), fs_(fs), beep_(beep), sideBySideLevels_(sideBySideLevels)
    {}

    void takeQueued(const FileItem& entry)
    {
        try {
            record(entry);
        } catch (...) {
            path_.clear();
            failure();
        }
    }

    bool stopRequested()
    {
        if (stop_())
            result_.stopped = true;
        return result_.stopped;
    }

    WalkResult take() { return std::move(result_); }

private:
    void record(const FileItem& entry)
    {
        // An entry that cannot be obtained again counts as an empty one.
        const FileItem x = entry.isNull() ? FileItem() : Fncts::GetItemMoT_f(entry, false);
        if (x.isNull()) {
            failure();
            return;
        }
        result_.lastRecorded = x;
        const Platform::FileStatus st = fs_.status(x);
        const bool folder = isDoss(x, st);
        result_.entries.append(entryOf(x, st, folder, ownFolder(x)));
        if (folder && options_.contDoss) {
            path_.append({st.device, st.inode});
            const Platform::ItemId id = st.id();
            ContentDoss(x, options_.depth, {id, id, 0});
            path_.removeLast();
        }
    }

    // The record of an item's folder when the walk did not come to it through that folder: the folder
    // as its path leads to it, its own anchor.
    Rename::ParentRecord ownFolder(const FileItem& item) const
    {
        if (!item.hasParent())
            return {};
        // One read tells a folder; only a link is resolved and its target read.
        const FileItem parent = item.parent();
        Platform::FileStatus st = fs_.status(parent);
        if (st.exists && st.isSymlink) {
            const FileItem real = fs_.resolved(parent);
            st = real.isNull() ? Platform::FileStatus() : fs_.status(real);
        }
        if (!st.exists || !st.isFolder)
            return {};
        const Platform::ItemId id = st.id();
        return {id, id, 0};
    }

    HandOverEntry entryOf(const FileItem& item, const Platform::FileStatus& st, bool folder,
                          const Rename::ParentRecord& parent, bool visible = false)
    {
        HandOverEntry e;
        e.item = item;
        e.parent = parent;
        e.visible = visible;
        e.isAlias = st.isSymlink;
        e.isFolder = folder;
        e.statusRead = st.exists;
        e.onDiskFolder = st.isFolder;
        e.locked = st.exists && !st.isSymlink && !(st.mode & 0200);
        e.modifiedMs = st.modifiedMs;
        e.id = st.id();
        // Made here, where the walks side by side share the work, rather than in the hand-over's slices.
        if (st.exists)
            e.colonPath = absPaths_.text(item, st.isFolder);
        return e;
    }

    static bool isDoss(const FileItem& item, const Platform::FileStatus& st)
    {
        return st.exists && st.isFolder && !Platform::hasPackageExtension(item.name());
    }

    void failure()
    {
        result_.errGen = true;
        beep_();
    }

    // One folder: a failure ends this folder's walk only; the folders above it go on.
    void ContentDoss(const FileItem& folder, int level, const Rename::ParentRecord& here)
    {
        try {
            walkChildren(folder, level, here);
        } catch (...) {
            failure();
        }
    }

    // A sub-folder to walk, and where its entries go among its folder's.
    struct SubWalk
    {
        FileItem folder;
        int level = 0;
        Rename::ParentRecord here;
        Identity id;
        qsizetype at = 0;
    };

    // here: the record of the walked folder for its children.
    void walkChildren(const FileItem& folder, int level, const Rename::ParentRecord& here)
    {
        QList<SubWalk> later;
        try {
            listChildren(folder, level, here, &later);
        } catch (...) {
            // The sub-folders met before the failure are walked, as one folder after the other would have.
            if (!later.isEmpty())
                walkSideBySide(later);
            throw;
        }
        if (!later.isEmpty())
            walkSideBySide(later);
    }

    // The folder's children into the entries; the sub-folders to walk side by side into later.
    void listChildren(const FileItem& folder, int level, const Rename::ParentRecord& here,
                      QList<SubWalk>* later)
    {
        int error = 0;
        QList<Platform::FileStatus> statuses;
        const QList<FileItem> children =
            fs_.children(folder, &error, &statuses, [this] { return stopRequested(); });
        if (error == ECANCELED && stopRequested())
            return;
        if (error != 0 || statuses.size() != children.size()) {
            failure();
            return;
        }
        // The previews of the rows ask whether their new names are taken here: this listing tells them.
        if (fs_.namesMatchBytes(folder))
            result_.folders.append({folder, children});
        const QSet<QByteArray> hidden = options_.listInvis ? QSet<QByteArray>() : fs_.hiddenNames(folder);
        result_.entries.reserve(result_.entries.size() + children.size());
        for (qsizetype i = 0; i < children.size(); ++i) {
            if (stopRequested())
                return;
            const FileItem& entry = children.at(i);
            Platform::FileStatus st = statuses.at(i);
            if (!st.exists) {
                // Gone since the listing: silently; refused: the child cannot be obtained.
                if (st.error != ENOENT && st.error != ENOTDIR)
                    beep_();
                continue;
            }
            if (!options_.listInvis && Platform::isInvisible(entry, hidden))
                continue;
            FileItem child = entry;
            if (st.isSymlink && !options_.aliasOrg) {
                // A link that leads nowhere stays itself: the hand-over reports it as an empty alias.
                const FileItem target = fs_.resolved(entry);
                if (!target.isNull() && target != entry) {
                    child = target;
                    st = fs_.status(target);
                    if (!st.exists)
                        continue;
                }
            }
            // A link's target lies elsewhere: its folder is found from its own path.
            const Rename::ParentRecord parent = child == entry ? here : ownFolder(child);
            // Without invisible items, what is listed here was checked against this folder's hidden names.
            const bool visible = !options_.listInvis && child == entry;
            if (isDoss(child, st)) {
                if (options_.listSsDoss)
                    result_.entries.append(entryOf(child, st, true, parent, visible));
                if (level > 0) {
                    const Identity id{st.device, st.inode};
                    if (!path_.contains(id)) {
                        const Platform::ItemId folderId = st.id();
                        const Rename::ParentRecord below =
                            child == entry ? Rename::ParentRecord{folderId, here.anchor, here.levels + 1}
                                           : Rename::ParentRecord{folderId, folderId, 0};
                        if (sideBySideLevels_ > 0) {
                            later->append({child, level - 1, below, id, result_.entries.size()});
                        } else {
                            path_.append(id);
                            ContentDoss(child, level - 1, below);
                            path_.removeLast();
                        }
                    }
                }
            } else {
                result_.entries.append(entryOf(child, st, false, parent, visible));
            }
        }
    }

    // Each sub-folder walked by a walker of its own on the pool's threads, this one taking part; their
    // entries are then put where a walk one folder after the other would have put them.
    void walkSideBySide(const QList<SubWalk>& walks)
    {
        QList<WalkResult> parts(walks.size());
        Fncts::runSideBySide(walks.size(), [this, &walks, &parts](qsizetype i) {
            const SubWalk& w = walks.at(i);
            try {
                Walker sub(options_, stop_, fs_, beep_, sideBySideLevels_ - 1);
                sub.path_ = path_;
                sub.path_.append(w.id);
                sub.ContentDoss(w.folder, w.level, w.here);
                parts[i] = sub.take();
            } catch (...) {
                parts[i].errGen = true;
                beep_();
            }
        });
        // Made at its full size, and each part let go as soon as it is moved in: the entries are never
        // held twice, nor copied again as the list grows.
        qsizetype total = result_.entries.size();
        for (const WalkResult& part : std::as_const(parts))
            total += part.entries.size();
        QList<HandOverEntry> merged;
        merged.reserve(total);
        qsizetype from = 0;
        for (qsizetype i = 0; i < walks.size(); ++i) {
            const qsizetype at = walks.at(i).at;
            for (; from < at; ++from)
                merged.append(std::move(result_.entries[from]));
            WalkResult& part = parts[i];
            for (HandOverEntry& e : part.entries)
                merged.append(std::move(e));
            result_.folders.append(std::move(part.folders));
            result_.errGen = result_.errGen || part.errGen;
            result_.stopped = result_.stopped || part.stopped;
            part = WalkResult();
        }
        for (; from < result_.entries.size(); ++from)
            merged.append(std::move(result_.entries[from]));
        result_.entries = std::move(merged);
    }

    const WalkOptions& options_;
    const StopTest& stop_;
    const WalkFileSystem& fs_;
    const std::function<void()>& beep_;
    const int sideBySideLevels_;
    Fncts::AbsPathCache absPaths_;
    QList<Identity> path_; // the folders being walked, from the queued one down
    WalkResult result_;
};

} // namespace

WalkResult walkQueue(const QList<FileItem>& queue, const WalkOptions& options, const StopTest& stop,
                     const WalkFileSystem& fs, const std::function<void()>& beep, bool sideBySide)
{
    Walker walker(options, stop, fs, beep, sideBySide ? kSideBySideLevels : 0);
    for (const FileItem& entry : queue) {
        if (walker.stopRequested())
            break;
        walker.takeQueued(entry);
    }
    return walker.take();
}

} // namespace FileList
