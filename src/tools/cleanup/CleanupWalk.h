#pragma once
// The clean-up worker's walk: the tree of one folder visited through folder descriptors, never through a
// link, never outside the tree and never into another file system, every item whose name is listed
// deleted (after a question when asked), every problem logged. It runs on a worker over a snapshot of
// its input, touches no widget and no shared property but the stop request; its questions and its path
// display go through the hooks.

#include "SameItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Cleanup {

struct WalkInput
{
    QByteArray rootPath; // absolute
    QString rootColon;   // the root's colon path without its trailing ":"
    QStringList names;   // TabNomsAeff
    bool confirm = false;
    // The chosen folder's identity since it was chosen: the folder opened at rootPath must be that one,
    // else nothing is deleted and the folder is reported.
    std::optional<Platform::ItemId> rootId;
};

// AnswerCode of a confirmation.
enum class Answer { Supp, NePasSupp, Arreter, None };

struct WalkHooks
{
    // Asked on the worker for each match when confirm is set; returns once the user has answered.
    std::function<Answer(const QString& colonPath)> ask;
    // LabPathTxt: the path of the child being examined, at most every 30 ticks in one folder.
    std::function<void(const QString& colonPath)> showPath;
    std::function<qint64()> ticks;
    // Reads the names of an open folder (Platform::folderEntryNames); tests make a folder unreadable.
    std::function<int(int folderFd, QList<QByteArray>* names)> readEntries;
};

struct WalkResult
{
    QStringList log; // TabLogErr, in the order met
    int deleted = 0;
};

// ThreadNettoi_Run's walk. Whatever fails inside it is logged and the walk still returns.
WalkResult cleanTree(const WalkInput& input, const WalkHooks& hooks);

} // namespace Cleanup
