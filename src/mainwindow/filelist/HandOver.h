#pragma once
// Moving a finished walk into the list, on the user-interface thread, in slices of at most the time
// budget: each found element becomes a row (duplicates refused), then the program is made idle and the
// list sorted; the problems of the whole intake make one report. A timer calls step() until it says
// nothing remains, then showReport(); the walk itself is FolderWalk's, the rows and elements
// FileListModel's.

#include "ColonPath.h"
#include "FileListHost.h"
#include "FileListModel.h"
#include "FolderWalk.h"

#include <QByteArray>
#include <QSet>

#include <functional>

namespace FileList {

class HandOver
{
public:
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kBudgetMs = 100;

    HandOver(FileListModel& model, FileListHost& host, WalkResult walk);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setBudgetMs(qint64 budget) { budgetMs_ = budget; }

    // One firing of TimerDropElts: waits while a dialog is up or right after a stop request, moves one
    // slice of elements, or ends the intake (the program idle again). True when the timer must fire again
    // after nextDelayMs().
    bool step();
    int nextDelayMs() const { return period_; }
    // Ends the intake at once, as the final tick does; for a step that failed. Nothing when already ended.
    void finish();
    bool finished() const { return finished_; }
    // The summary of the intake, empty when nothing went wrong; shown with one beep in one dialog.
    QString report() const;
    void showReport() const;

    // ThErrGen, ThErrDbl, ThErrAlias.
    bool errGen() const { return errGen_; }
    bool errDbl() const { return errDbl_; }
    bool errAlias() const { return errAlias_; }
    qint64 longestSliceMs() const { return longestSliceMs_; }
    int slices() const { return slices_; }

private:
    void workSlice();
    // AddElt; true when it showed a dialog.
    bool AddElt(const HandOverEntry& entry);
    bool deadAlias(const HandOverEntry& entry);
    bool alertOne(const QString& message, const FileItem& item);
    bool invisible(const FileItem& item);
    void finalTick();

    FileListModel& model_;
    FileListHost& host_;
    QList<HandOverEntry> entries_;
    QList<WalkedFolder> folders_; // handed to the previews at the first tick
    Clock clock_;
    qint64 budgetMs_ = kBudgetMs;
    qsizetype cursor_ = -1; // ThrPn1: -1 before the first tick
    qsizetype nbElts_ = 0;  // Nb_Elts
    int period_ = 10;
    bool finished_ = false;
    bool errGen_ = false;
    bool errDbl_ = false;
    bool errAlias_ = false;
    qint64 longestSliceMs_ = 0;
    int slices_ = 0;
    // The hidden-names list of the last parent folder seen: elements come folder by folder.
    QByteArray hiddenFolder_;
    QSet<QByteArray> hiddenNames_;
    Fncts::AbsPathCache absPaths_;
};

// WinMain.ResetListe: the list no longer shows an applied pass; the element arrays are emptied and, with
// removeRows, every row too.
void ResetListe(FileListModel& model, FileListHost& host, bool removeRows);

} // namespace FileList
