#pragma once
// The clean-up job on the user-interface thread: it starts the walk on a worker with a snapshot of its
// input, answers the worker's questions with the confirmation dialog, copies the path being visited into
// the window every 500 ms, and ends the job (idle again, report or sound) once the worker is done and no
// dialog is up. Preparing the input from the window and the start button's tests are the window's.

#include "CleanupWalk.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace Cleanup {

struct Bridge;

class CleanupJob final : public QObject
{
    Q_OBJECT
public:
    // dialogParent: the window the dialogs belong to.
    explicit CleanupJob(QObject* dialogParent, QObject* parent = nullptr);
    // A job still running is stopped, its question answered "Arrêter", and its worker awaited.
    ~CleanupJob() override;

    // NettoiEnCours: from the start until the end timer has finished the job.
    bool NettoiEnCours() const { return busy_; }

    // L_ThreadNettoi from its checks on: busy, idle flag down, path display on, worker started.
    void start(const WalkInput& input);

    // Tests make folders unreadable.
    void setReadEntries(std::function<int(int, QList<QByteArray>*)> read) { readEntries_ = std::move(read); }
    // What the last finished walk deleted.
    int lastDeleted() const { return lastDeleted_; }
    // The path timer's period, which tests shorten.
    QTimer& pathTimer() { return pathTimer_; }

Q_SIGNALS:
    // The text of LabelPath.
    void labelPath(const QString& text);
    // ProgWheelNett shown or hidden.
    void wheelShown(bool shown);
    // The job is over and its report was shown.
    void ended();

private:
    void TimerConfSupp_Action(const QString& path);
    void TimerUptLabPath_Action();
    void workerFinished();
    void TimerFinNettoi_Action();

    QPointer<QObject> dialogParent_;
    std::shared_ptr<Bridge> bridge_;
    QFutureWatcher<WalkResult> watcher_;
    QTimer endTimer_;
    QTimer pathTimer_;
    QElapsedTimer clock_;
    QStringList TabLogErr;
    std::function<int(int, QList<QByteArray>*)> readEntries_;
    bool busy_ = false;
    int lastDeleted_ = 0;
};

} // namespace Cleanup
