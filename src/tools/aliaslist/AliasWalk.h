#pragma once
// The alias job on a worker: memorise every symbolic link of a folder's tree as a line of the alias list,
// or restore the tree's links from such a list, replacing each broken or re-pointed listed link by a new
// one towards its listed target. It works on a snapshot of its input, asks its questions through the
// given callback, polls the stop flag, and returns the recorded lines and the error log; it never
// touches a widget.

#include "Alias.h"
#include "FileItem.h"
#include "SameItem.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace AliasList {

// Answers to "replace this link?": "Créer Alias", "Ne pas créer Alias", "Arrêter".
enum class Answer { Alias, NePasAlias, Arreter };

// Replacing a listed link is the platform's; only the link read (expected) is replaced.
using ReplaceOutcome = Platform::LinkReplacement;
inline ReplaceOutcome replaceLink(int folderFd, const QByteArray& name, const QByteArray& targetPath,
                                  const Platform::ItemId& expected)
{
    return Platform::replaceLinkAt(folderFd, name, targetPath, &expected);
}

struct JobInput
{
    bool memorise = true;      // DrapMemRefAl
    Platform::FileItem folder; // the processed folder, by its canonical path
    // The folder's identity when the window checked it: the folder opened must be that one.
    std::optional<Platform::ItemId> folderId;
    QString listText; // restore: the list file's text
    bool checkLnkExtension = false;
    bool confirm = false;
    // Reads the names of an open folder (Platform::folderEntryNames); tests make a folder unreadable.
    std::function<int(int folderFd, QList<QByteArray>* names)> readEntries;
    // Puts a new link in place of a listed one (replaceLink); tests make a links folder refuse.
    std::function<ReplaceOutcome(int folderFd, const QByteArray& name, const QByteArray& targetPath,
                                 const Platform::ItemId& expected)>
        replace;
};

struct JobResult
{
    QString recorded; // memorise: the list file's content
    QStringList log;  // error log lines, in the order met
};

// detail: the link's colon path, a line end and the listed target's colon path.
using AskFunction = std::function<Answer(const QString& detail)>;

JobResult runAliasJob(const JobInput& input, const AskFunction& ask, std::atomic<bool>& stop);

} // namespace AliasList
