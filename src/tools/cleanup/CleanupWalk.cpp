#include "CleanupWalk.h"

#include "Alias.h"
#include "ColonPath.h"
#include "FnctsDelete.h"
#include "FnctsState.h"
#include "FnctsText.h"
#include "FolderEntries.h"
#include "FolderHandle.h"
#include "NamesList.h"
#include "PackageList.h"

#include <QSet>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace Cleanup {

namespace {

using Platform::FolderHandle;

// A folder waiting for its visit: reached from its parent's open descriptor, never by its path.
struct PendingFolder
{
    std::shared_ptr<FolderHandle> parent; // null for the root
    QByteArray name;
    Platform::ItemId id; // as read in the parent: the folder opened must be this one
    QByteArray path;
    QString colon; // without the trailing ":"
};

struct Chosen
{
    QByteArray name;
    QString colon; // with the trailing ":" of a folder
    // The item as it was when matched: only that item is deleted, not one put in its place meanwhile.
    Fncts::ItemIdentity identity;
};

class Walker
{
public:
    Walker(const WalkInput& input, const WalkHooks& hooks, WalkResult& result)
        : input_(input), hooks_(hooks), result_(result)
    {
        // Both sides in NFC: a name typed composed matches one stored decomposed, and the reverse.
        for (const QString& n : input.names)
            keys_.insert(Fncts::NrmStgEnc(n));
        read_ = hooks.readEntries ? hooks.readEntries : Platform::folderEntryNames;
    }

    void run()
    {
        // Opened from "/" one real folder at a time. A link on the way to the chosen folder is resolved
        // here, once; the chosen folder itself is never a link, nor is anything below it.
        QByteArray root = input_.rootPath;
        const qsizetype slash = root.lastIndexOf('/');
        if (slash > 0) {
            const QByteArray real = Platform::canonicalPath(root.left(slash));
            if (!real.isEmpty())
                root = real + root.mid(slash);
        }
        QList<PendingFolder> stack{PendingFolder{nullptr, {}, {}, root, input_.rootColon}};
        while (!stack.isEmpty()) {
            PendingFolder next = stack.takeLast();
            if (Fncts::ArretUrg.load())
                continue;
            auto folder = std::make_shared<FolderHandle>();
            const int error =
                next.parent ? folder->openChild(*next.parent, next.name, next.id) : folder->open(next.path);
            if (error == ENOENT && next.parent)
                continue; // gone meanwhile
            if (error != 0) {
                log(QStringLiteral("E1"), next.colon + QLatin1Char(':'));
                continue;
            }
            // The walk stays on the chosen folder's file system: a folder mounted inside the tree is
            // another tree, and its content is not examined.
            const quint64 mount = Platform::mountIdOf(folder->fd());
            if (!next.parent) {
                // Another folder put at the chosen path since the choice is not the one to clean.
                if (input_.rootId && folder->id() != *input_.rootId) {
                    log(QStringLiteral("E1"), next.colon + QLatin1Char(':'));
                    continue;
                }
                device_ = folder->device();
                mount_ = mount;
            } else if (folder->device() != device_ || mount != mount_) {
                log(QStringLiteral("E1"), next.colon + QLatin1Char(':'));
                continue;
            }
            const QList<PendingFolder> below = visit(folder, next.path, next.colon);
            for (qsizetype i = below.size() - 1; i >= 0; --i)
                stack.append(below.at(i));
        }
    }

private:
    // One folder: its children examined, its chosen items deleted, its sub-folders returned in order.
    QList<PendingFolder> visit(const std::shared_ptr<FolderHandle>& folder, const QByteArray& path,
                               const QString& colon)
    {
        QList<PendingFolder> below;
        QList<Chosen> chosen;
        QList<QByteArray> names;
        if (read_(folder->fd(), &names) != 0) {
            // Unreadable is not empty: said so in the log.
            log(QStringLiteral("E1"), colon + QLatin1Char(':'));
            return below;
        }
        qint64 deadline = 0;
        for (const QByteArray& name : std::as_const(names)) {
            if (Fncts::ArretUrg.load())
                break;
            struct stat st;
            Platform::ItemId id;
            if (const int err = folder->statEntry(name, &st, false, &id)) {
                if (err == ENOENT)
                    continue;
                log(QStringLiteral("E1"), colon + QLatin1Char(':'));
                break;
            }
            const bool isFolder = S_ISDIR(st.st_mode);
            const QString display = QString::fromUtf8(name);
            const QString childColon = colon + QLatin1Char(':') + Fncts::Naff(display, true, true);
            const QString shown = isFolder ? childColon + QLatin1Char(':') : childColon;
            const qint64 now = hooks_.ticks ? hooks_.ticks() : 0;
            if (now > deadline || deadline == 0) {
                if (hooks_.showPath)
                    hooks_.showPath(shown);
                deadline = now + 30;
            }
            // A name that is not UTF-8 cannot be one of the typed names.
            const bool match = name.isValidUtf8() && keys_.contains(Fncts::NrmStgEnc(display));
            if (!match) {
                if (isFolder && !Platform::hasPackageExtension(display))
                    below.append(PendingFolder{folder, name, id, path + '/' + name, childColon});
                continue;
            }
            Answer answer = Answer::Supp;
            if (input_.confirm)
                answer = hooks_.ask ? hooks_.ask(shown) : Answer::Arreter;
            if (answer == Answer::Supp)
                chosen.append(Chosen{name, shown, id});
            else if (answer == Answer::Arreter)
                Fncts::ArretUrg.store(true);
        }
        for (const Chosen& c : std::as_const(chosen)) {
            const Platform::FileItem item(path + '/' + c.name);
            if (Fncts::RemoveEntryAt(folder->fd(), item, true, {}, &c.identity))
                log(QStringLiteral("E2"), c.colon);
            else
                ++result_.deleted;
        }
        return below;
    }

    void log(const QString& code, const QString& colonPath)
    {
        result_.log.append(errorLogLine(code, colonPath));
    }

    const WalkInput& input_;
    const WalkHooks& hooks_;
    WalkResult& result_;
    QSet<QString> keys_;
    std::function<int(int, QList<QByteArray>*)> read_;
    dev_t device_ = 0;
    quint64 mount_ = 0;
};

} // namespace

WalkResult cleanTree(const WalkInput& input, const WalkHooks& hooks)
{
    WalkResult result;
    try {
        Walker(input, hooks, result).run();
    } catch (...) {
        // The job must still end: the failure is reported as the tree's.
        result.log.append(errorLogLine(QStringLiteral("E1"), input.rootColon + QLatin1Char(':')));
    }
    return result;
}

} // namespace Cleanup
