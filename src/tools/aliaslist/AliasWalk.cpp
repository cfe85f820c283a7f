#include "AliasWalk.h"

#include "AliasListFile.h"
#include "AliasLookup.h"
#include "ColonPath.h"
#include "FnctsText.h"
#include "FolderEntries.h"
#include "FolderHandle.h"
#include "PackageList.h"

#include <QHash>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AliasList {

namespace {

using Platform::FileItem;
using Platform::FolderHandle;

QString logLine(const char* code, const QStringList& paths)
{
    return QStringLiteral(" \u2022 #") + QLatin1String(code) + QLatin1Char('\t') +
           paths.join(QLatin1Char('\t'));
}

// An item's path as the log and the questions show it.
QString colon(const FileItem& item)
{
    return Fncts::visibleControls(Fncts::AbsPath_f(item, true));
}

class Walk
{
public:
    Walk(const JobInput& in, const AskFunction& ask, std::atomic<bool>& stop)
        : in_(in), ask_(ask), stop_(stop), rootPath_(in.folder.path())
    {}

    JobResult run()
    {
        FolderHandle root;
        if (in_.folder.isNull() || root.open(rootPath_) != 0 ||
            (in_.folderId && !sameFolder(root, *in_.folderId))) {
            log(in_.memorise ? "M1" : "R1", {colon(in_.folder)});
            return std::move(result_);
        }
        device_ = root.device();
        mount_ = Platform::mountIdOf(root.fd());
        if (!in_.memorise)
            readList(root);
        walk(root, in_.folder, {});
        return std::move(result_);
    }

private:
    void log(const char* code, const QStringList& paths) { result_.log.append(logLine(code, paths)); }

    static bool sameFolder(const FolderHandle& opened, const Platform::ItemId& read)
    {
        return opened.id() == read;
    }

    void readList(const FolderHandle& root)
    {
        for (const ListLine& line : parseAliasList(in_.listText)) {
            const FileItem alias = GetSsElt(root, in_.folder, line.alias);
            const FileItem target = alias.isNull() ? FileItem() : GetSsElt(root, in_.folder, line.target);
            if (alias.isNull() || target.isNull()) {
                log("R2", {Fncts::visibleControls(line.alias), Fncts::visibleControls(line.target)});
                continue;
            }
            // The first line naming an alias gives its target.
            if (!tabAliasOrg_.contains(alias.path()))
                tabAliasOrg_.insert(alias.path(), target);
        }
    }

    // names: the entry names from the processed folder down to `folder`.
    void walk(const FolderHandle& handle, const FileItem& folder, const QList<QByteArray>& names)
    {
        if (stop_)
            return;
        QList<QByteArray> entries;
        const int readError = in_.readEntries ? in_.readEntries(handle.fd(), &entries)
                                              : Platform::folderEntryNames(handle.fd(), &entries);
        if (readError != 0) {
            log(in_.memorise ? "M1" : "R1", {colon(folder)});
            return;
        }
        // Each sub-folder with its identity as read here: the folder opened later must be that one.
        QList<std::pair<QByteArray, Platform::ItemId>> subFolders;
        for (const QByteArray& name : std::as_const(entries)) {
            if (stop_)
                break;
            struct stat st;
            Platform::ItemId id;
            if (const int err = handle.statEntry(name, &st, false, &id)) {
                if (err == ENOENT)
                    continue; // gone since the folder was read
                log(in_.memorise ? "M1" : "R1", {colon(folder)});
                break;
            }
            const bool isLink = S_ISLNK(st.st_mode);
            const bool isFolder = S_ISDIR(st.st_mode);
            // A real folder named ".lnk" is walked like any folder; only files take the name rule.
            const bool aliasLike = isLink || (!isFolder && name.endsWith(".lnk"));
            if (!aliasLike) {
                if (isFolder && !Platform::hasPackageExtension(QString::fromUtf8(name)))
                    subFolders.append({name, id});
                continue;
            }
            const FileItem child = folder.child(name);
            FileItem target = isLink ? child.resolved() : FileItem();
            if (target == child)
                target = FileItem();
            if (in_.memorise)
                memorise(child, target, names + QList<QByteArray>{name}, name.endsWith(".lnk"));
            else
                restore(handle, name, id, child, target, isLink);
        }
        for (const auto& [name, id] : std::as_const(subFolders)) {
            FolderHandle sub;
            const FileItem subItem = folder.child(name);
            // A folder swapped in since the read is another folder, and a folder mounted inside the tree
            // (another disk or a bind mount) another tree: either is left and reported.
            if (sub.openChild(handle, name) != 0 || !sameFolder(sub, id) || sub.device() != device_ ||
                Platform::mountIdOf(sub.fd()) != mount_) {
                if (!stop_)
                    log(in_.memorise ? "M1" : "R1", {colon(subItem)});
                continue;
            }
            walk(sub, subItem, names + QList<QByteArray>{name});
        }
    }

    void memorise(const FileItem& alias, const FileItem& target, const QList<QByteArray>& aliasNames,
                  bool endsLnk)
    {
        const bool checkFailed = in_.checkLnkExtension && !endsLnk;
        if (target.isNull()) {
            log(checkFailed ? "M2 #M4" : "M2", {colon(alias)});
            return;
        }
        const QByteArray prefix = rootPath_.endsWith('/') ? rootPath_ : rootPath_ + '/';
        const QByteArray& t = target.path();
        // The processed folder itself cannot be named by a relative path, so it counts as outside.
        if (!t.startsWith(prefix) || t.size() == prefix.size()) {
            log(checkFailed ? "M3 #M4" : "M3", {colon(alias), colon(target)});
            return;
        }
        const QList<QByteArray> targetNames = t.mid(prefix.size()).split('/');
        bool fits = true;
        for (const QByteArray& n : aliasNames + targetNames)
            fits = fits && nameFitsList(n);
        if (!fits) {
            log("M5", {colon(alias), colon(target)});
            return;
        }
        result_.recorded +=
            listLine(relColonPath(aliasNames, false), relColonPath(targetNames, target.isFolder()));
        if (checkFailed)
            log("M4", {colon(alias), colon(target)});
    }

    // id: the entry's identity as the walk read it.
    void restore(const FolderHandle& handle, const QByteArray& name, const Platform::ItemId& id,
                 const FileItem& alias, const FileItem& target, bool isLink)
    {
        const auto listed = tabAliasOrg_.constFind(alias.path());
        const bool isListed = listed != tabAliasOrg_.constEnd();
        if (target.isNull()) {
            if (!isListed)
                log("R3", {colon(alias)});
            else
                makeAgain(handle, name, id, alias, FileItem(), isLink, listed.value());
            return;
        }
        if (!isListed)
            log("R6", {colon(alias), colon(target)});
        // A listed target that is itself a link (a hand-edited list) is compared by where it leads, so
        // that a second restore leaves the remade link alone.
        else if (target != listed.value().resolved())
            makeAgain(handle, name, id, alias, target, isLink, listed.value());
    }

    // current: the link's present target, null for a broken one.
    void makeAgain(const FolderHandle& handle, const QByteArray& name, const Platform::ItemId& id,
                   const FileItem& alias, const FileItem& current, bool isLink, const FileItem& listed)
    {
        Answer answer = Answer::Alias;
        if (in_.confirm)
            answer = ask_ ? ask_(colon(alias) + QLatin1Char('\n') + colon(listed)) : Answer::Arreter;
        if (answer == Answer::Arreter) {
            stop_ = true;
            return;
        }
        if (answer != Answer::Alias)
            return;
        const bool broken = current.isNull();
        // A file that only bears the name of a link is never deleted in its place, nor is a link put there
        // since the walk read it (while the question was up).
        const ReplaceOutcome outcome = !isLink       ? ReplaceOutcome::NotALink
                                       : in_.replace ? in_.replace(handle.fd(), name, listed.path(), id)
                                                     : replaceLink(handle.fd(), name, listed.path(), id);
        switch (outcome) {
        case ReplaceOutcome::Replaced:
            break;
        case ReplaceOutcome::NotALink:
            if (broken)
                log("R4", {colon(alias)});
            else
                log("R7", {colon(alias), colon(current)});
            break;
        case ReplaceOutcome::NotMade:
            if (broken)
                log("R5", {colon(alias)});
            else
                log("R8", {colon(alias), colon(current)});
            break;
        }
    }

    const JobInput& in_;
    const AskFunction& ask_;
    std::atomic<bool>& stop_;
    const QByteArray rootPath_;
    // The processed folder's file system and mount: the walk never leaves them.
    dev_t device_ = 0;
    quint64 mount_ = 0;
    // Each listed alias's path with its listed target.
    QHash<QByteArray, FileItem> tabAliasOrg_;
    JobResult result_;
};

} // namespace

JobResult runAliasJob(const JobInput& input, const AskFunction& ask, std::atomic<bool>& stop)
{
    Walk walk(input, ask, stop);
    try {
        return walk.run();
    } catch (...) {
        JobResult failed;
        failed.log.append(logLine(input.memorise ? "M1" : "R1", {colon(input.folder)}));
        return failed;
    }
}

} // namespace AliasList
