#pragma once
// The four roads by which items enter the list (drop, opened documents, the add-file and add-folder
// commands) and the intake they start: the queue TabEltsDrop, the drop worker that walks it on another
// thread, and the timer that hands its result over to the list. The busy protocol goes through the host;
// the list's rows are FileListModel's, the walk FolderWalk's, the slices HandOver's.

#include "FileListHost.h"
#include "FileListModel.h"
#include "FolderWalk.h"
#include "HandOver.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

namespace FileList {

class IntakeController final : public QObject
{
    Q_OBJECT
public:
    IntakeController(FileListModel& model, FileListHost& host, QObject* parent = nullptr);
    // A walk still running is told to stop and waited for.
    ~IntakeController() override;

    // Tests answer the walk's questions of the disk their own way.
    void setFileSystem(std::shared_ptr<const WalkFileSystem> fs);
    void setSliceClock(HandOver::Clock clock) { sliceClock_ = std::move(clock); }

    // ---- The roads.
    // A drop on the list; null entries stand for dragged things that are no file item.
    void ListBoxFich_DropObject(const QList<FileItem>& items);
    // The add commands; a start item is taken without a chooser.
    void ActButtAddFich(const FileItem& start = {});
    void ActButtAddDoss(const FileItem& start = {});
    // App.Event_DocumentOpened: one opened document; optionHeld is the Option key at its arrival.
    void Event_DocumentOpened(const FileItem& item, bool optionHeld);
    // The end of a batch of opened documents (TimerOpenDoc, 10 ms after the last one).
    void TimerOpenDoc_Action();

    // ---- The queue and the worker, also for the end of a processing pass.
    const QList<FileItem>& TabEltsDrop() const { return queue_; }
    void clearQueue() { queue_.clear(); }
    // Starts the drop worker on the queue; the caller has made the program busy and set TraitEnCours.
    void L_ThreadDropElts();
    bool workerRunning() const { return walking_; }
    // The worker or the hand-over is at work.
    bool intakeRunning() const { return walking_ || handOver_ != nullptr; }
    bool openDocPending() const { return openDocTimer_.isActive(); }
    // App.DpDocOpenA.
    bool DpDocOpenA() const { return dpDocOpenA_; }

    // Figures of the last hand-over.
    qint64 lastLongestSliceMs() const { return lastLongestSliceMs_; }
    int lastSlices() const { return lastSlices_; }

Q_SIGNALS:
    // The intake's final tick has run: the program is idle again.
    void intakeEnded();

private:
    static constexpr qint64 kSliceBudgetMs = 75;

    void addCommand(bool file, const FileItem& start);
    void becomeBusy();
    void startIntake();
    // The drop's rule for an alias: its target while the list wants targets (null when it leads nowhere).
    FileItem takenForQueue(const FileItem& item) const;
    FileItem ScptDiagEltInvis(const FileItem& start, const QString& prompt, bool file);
    void walkFinished();
    void handOverTick();
    void endHandOver();

    FileListModel& model_;
    FileListHost& host_;
    std::shared_ptr<const WalkFileSystem> fs_;
    HandOver::Clock sliceClock_;
    QList<FileItem> queue_;
    QFutureWatcher<WalkResult> watcher_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    bool walking_ = false;
    std::unique_ptr<HandOver> handOver_;
    QTimer dropTimer_;
    QTimer openDocTimer_;
    bool dpDocOpenA_ = false;
    qint64 lastLongestSliceMs_ = 0;
    int lastSlices_ = 0;
};

} // namespace FileList
