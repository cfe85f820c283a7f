#include "FolderWalk.h"

#include "FnctsFiles.h"
#include "Invisible.h"
#include "PackageList.h"

#include <cerrno>
#include <utility>

namespace FileList {

QSet<QByteArray> WalkFileSystem::hiddenNames(const FileItem& folder) const
{
    return Platform::hiddenNames(folder);
}

namespace {

using Identity = std::pair<quint64, quint64>; // device, inode

class Walker
{
public:
    Walker(const WalkOptions& options, const StopTest& stop, const WalkFileSystem& fs,
           const std::function<void()>& beep)
        : options_(options), stop_(stop), fs_(fs), beep_(beep)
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
            const Rename::ItemIdentity id{st.device, st.inode};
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
        const FileItem parent = item.parent();
        const FileItem real = fs_.resolved(parent);
        const Platform::FileStatus st = real.isNull() ? Platform::FileStatus() : fs_.status(real);
        if (!st.exists || !st.isFolder)
            return {};
        const Rename::ItemIdentity id{st.device, st.inode};
        return {id, id, 0};
    }

    static HandOverEntry entryOf(const FileItem& item, const Platform::FileStatus& st, bool folder,
                                 const Rename::ParentRecord& parent)
    {
        HandOverEntry e{item, st.isSymlink, folder, parent};
        e.statusRead = st.exists;
        e.onDiskFolder = st.isFolder;
        e.locked = st.exists && !st.isSymlink && !(st.mode & 0200);
        e.modifiedMs = st.modifiedMs;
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

    // here: the record of the walked folder for its children.
    void walkChildren(const FileItem& folder, int level, const Rename::ParentRecord& here)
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
        const QSet<QByteArray> hidden = options_.listInvis ? QSet<QByteArray>() : fs_.hiddenNames(folder);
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
            if (isDoss(child, st)) {
                if (options_.listSsDoss)
                    result_.entries.append(entryOf(child, st, true, parent));
                if (level > 0) {
                    const Identity id{st.device, st.inode};
                    if (!path_.contains(id)) {
                        path_.append(id);
                        const Rename::ItemIdentity folderId{st.device, st.inode};
                        const Rename::ParentRecord below =
                            child == entry ? Rename::ParentRecord{folderId, here.anchor, here.levels + 1}
                                           : Rename::ParentRecord{folderId, folderId, 0};
                        ContentDoss(child, level - 1, below);
                        path_.removeLast();
                    }
                }
            } else {
                result_.entries.append(entryOf(child, st, false, parent));
            }
        }
    }

    const WalkOptions& options_;
    const StopTest& stop_;
    const WalkFileSystem& fs_;
    const std::function<void()>& beep_;
    QList<Identity> path_; // the folders being walked, from the queued one down
    WalkResult result_;
};

} // namespace

WalkResult walkQueue(const QList<FileItem>& queue, const WalkOptions& options, const StopTest& stop,
                     const WalkFileSystem& fs, const std::function<void()>& beep)
{
    Walker walker(options, stop, fs, beep);
    for (const FileItem& entry : queue) {
        if (walker.stopRequested())
            break;
        walker.takeQueued(entry);
    }
    return walker.take();
}

} // namespace FileList
