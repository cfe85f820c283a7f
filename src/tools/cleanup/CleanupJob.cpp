/*
 * Runs one clean-up job from the user-interface thread around a worker that walks the tree.
 * start() sets the program busy, then launches cleanTree on a worker with hooks that reach back
 * through a shared Bridge. The worker's questions are queued to TimerConfSupp_Action, and the
 * worker blocks until the Bridge's promise is answered. The worker's current path is read from the
 * Bridge by the 500 ms path timer. When the worker finishes, workerFinished starts the end timer,
 * and TimerFinNettoi_Action retries until no stop wait, dialog or worker remains, then makes the
 * program idle and shows the report.
 */
#include "CleanupJob.h"

#include "App.h"
#include "ComposedTexts.h"
#include "DevCheck.h"
#include "Dialogs.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FnctsText.h"
#include "Localisation.h"
#include "NamesList.h"
#include "ProgramThreads.h"

#include <future>
#include <mutex>

namespace Cleanup {

// What the worker and the user-interface thread share: the one outstanding question and the path being
// visited, both under one lock.
struct Bridge
{
    std::mutex mutex;
    // Once set, a question asked by the worker returns Arreter at once, so the destructor's wait
    // can never hang on a new dialog.
    bool closed = false;
    // The promise the worker is blocked on; null while no question is outstanding.
    std::shared_ptr<std::promise<Answer>> pending;
    QString LabPathTxt;

    // The outstanding question answered, once; false when there was none.
    bool answer(Answer a)
    {
        std::lock_guard lock(mutex);
        if (!pending)
            return false;
        pending->set_value(a);
        // Cleared so that a second answer, such as the dialog's after the destructor's Arreter,
        // returns false instead of setting the promise twice, which std::promise rejects with an
        // exception.
        pending.reset();
        return true;
    }
};

namespace {

// The end timer's first delay and its retry delay; the current interval also records whether the
// single wait for a stop request has been spent.
constexpr int kEndFirstMs = 10;
constexpr int kEndWaitMs = 200;

// Any other dialog result gives None, which the walk treats as neither delete nor stop: the item
// stays and the walk goes on.
Answer answerOf(int result)
{
    switch (result) {
    case Platform::DiagAction:
        return Answer::Supp;
    case Platform::DiagCancel:
        return Answer::NePasSupp;
    case Platform::DiagAlternate:
        return Answer::Arreter;
    default:
        return Answer::None;
    }
}

} // namespace

CleanupJob::CleanupJob(QObject* dialogParent, QObject* parent)
    : QObject(parent), dialogParent_(dialogParent), bridge_(std::make_shared<Bridge>())
{
    endTimer_.setSingleShot(true);
    endTimer_.setInterval(kEndFirstMs);
    pathTimer_.setInterval(500);
    connect(&endTimer_, &QTimer::timeout, this, &CleanupJob::TimerFinNettoi_Action);
    connect(&pathTimer_, &QTimer::timeout, this, &CleanupJob::TimerUptLabPath_Action);
    connect(&watcher_, &QFutureWatcher<WalkResult>::finished, this, &CleanupJob::workerFinished);
}

CleanupJob::~CleanupJob()
{
    if (watcher_.isRunning()) {
        // The order matters: the walk stops at its next check, later questions are refused under
        // the lock, and then the one already pending is released, so waitForFinished returns.
        Fncts::ArretUrg.store(true);
        {
            std::lock_guard lock(bridge_->mutex);
            bridge_->closed = true;
        }
        bridge_->answer(Answer::Arreter);
        watcher_.waitForFinished();
    }
    if (busy_) {
        // The end timer goes with the job: the program must not stay busy or stopped.
        Fncts::ArretUrg.store(false);
        Fncts::DrapMenu = true;
    }
}

void CleanupJob::start(const WalkInput& input)
{
    if (!TabLogErr.isEmpty()) {
        Fncts::DevCheckMessage(QStringLiteral("PushButtNettoyer, TabLogErr should be empty."));
        TabLogErr.clear();
    }
    if (busy_)
        Fncts::DevCheckMessage(QStringLiteral("PushButtNettoyer, NettoiEnCours should be False."));
    busy_ = true;
    if (Fncts::ArretUrg.load()) {
        Fncts::DevCheckMessage(QStringLiteral("ArretUrg should be False."));
        Fncts::ArretUrg.store(false);
    }
    Fncts::DrapMenu = false;
    App::get().EnableMenuBoutons();
    if (watcher_.isRunning() || endTimer_.isActive()) {
        // Never a second worker: the one still running ends the job and makes the program idle.
        Fncts::DevCheckMessage(QStringLiteral("PushButtNettoyer, ThreadNettoi is still running."));
        return;
    }
    {
        std::lock_guard lock(bridge_->mutex);
        bridge_->LabPathTxt.clear();
    }
    Q_EMIT labelPath(QString());
    pathTimer_.start();
    Q_EMIT wheelShown(true);
    clock_.start();

    const std::shared_ptr<Bridge> bridge = bridge_;
    QPointer<CleanupJob> self(this);
    WalkHooks hooks;
    hooks.readEntries = readEntries_;
    // 60 ticks per second, e.g. 500 ms gives 30 ticks, so the walk's 30-tick throttle shows a path
    // at most every half second; the clock is captured by value so the worker reads no member.
    hooks.ticks = [clock = clock_] { return clock.elapsed() * 60 / 1000; };
    hooks.showPath = [bridge](const QString& path) {
        std::lock_guard lock(bridge->mutex);
        bridge->LabPathTxt = path;
    };
    hooks.ask = [bridge, self](const QString& path) {
        auto promise = std::make_shared<std::promise<Answer>>();
        std::future<Answer> answer = promise->get_future();
        {
            std::lock_guard lock(bridge->mutex);
            if (bridge->closed)
                return Answer::Arreter;
            bridge->pending = promise;
        }
        // The job outlives its worker (its destructor waits), so it is there to receive the question.
        QMetaObject::invokeMethod(
            self.data(),
            [self, path] {
                if (self)
                    self->TimerConfSupp_Action(path);
            },
            Qt::QueuedConnection);
        // Blocks the worker until answer() fills the promise; any exception from get() counts as a
        // stop.
        try {
            return answer.get();
        } catch (...) {
            return Answer::Arreter;
        }
    };
    // After the walk the path is cleared, so a last read by the path timer shows nothing stale.
    watcher_.setFuture(Platform::startJob([input, hooks, bridge] {
        WalkResult result = cleanTree(input, hooks);
        std::lock_guard lock(bridge->mutex);
        bridge->LabPathTxt.clear();
        return result;
    }));
}

void CleanupJob::TimerConfSupp_Action(const QString& path)
{
    Fncts::BeepNbT(1);
    const int result =
        Fncts::MyDialogBox(Localisation::Txt_SurEffElt(), Fncts::visibleControls(path),
                           Localisation::Btn_Supp(), Localisation::Btn_NePasSupp(),
                           Localisation::Btn_Arreter(), Fncts::IconNote, dialogParent_.data(), true);
    const Answer a = answerOf(result);
    if (a == Answer::None)
        Fncts::DevCheckMessage(QStringLiteral("TimerConfSupp which case?"));
    // Answered even when the result is None, so the worker never stays blocked.
    bridge_->answer(a);
}

void CleanupJob::TimerUptLabPath_Action()
{
    QString text;
    {
        std::lock_guard lock(bridge_->mutex);
        text = bridge_->LabPathTxt;
    }
    Q_EMIT labelPath(text);
}

void CleanupJob::workerFinished()
{
    pathTimer_.stop();
    WalkResult result;
    const QFuture<WalkResult> future = watcher_.future();
    // Without a result the job still ends, with an empty log and no deletions.
    if (future.resultCount() > 0)
        result = future.result();
    TabLogErr += result.log;
    lastDeleted_ = result.deleted;
    endTimer_.setInterval(kEndFirstMs);
    endTimer_.start();
}

void CleanupJob::TimerFinNettoi_Action()
{
    // A stop request holds the end back for one wait; a dialog of the program for as long as it is up.
    if ((Fncts::ArretUrg.load() && endTimer_.interval() == kEndFirstMs) || Fncts::DrapDiagBox ||
        watcher_.isRunning()) {
        endTimer_.setInterval(kEndWaitMs);
        endTimer_.start();
        return;
    }
    endTimer_.setInterval(kEndFirstMs);
    Q_EMIT labelPath(QString());
    Q_EMIT wheelShown(false);
    busy_ = false;
    Fncts::DrapMenu = true;
    App::get().EnableMenuBoutons();
    // Cleared only at the very end, so the stop cannot reach the next job.
    Fncts::ArretUrg.store(false);

    const Localisation::ErrorLogReport report =
        Localisation::errorLogReport(Localisation::Txt_PbNettoyage(), TabLogErr);
    TabLogErr.clear();
    // Without an explanation there is nothing to report, and only the sound plays.
    if (report.explanation.isEmpty()) {
        // Not awaited: the windows stay responsive.
        Fncts::PlayT(Fncts::Bop(), false);
    } else {
        Fncts::BeepNbT(1);
        const int r = Fncts::MyDialogBox(report.message, report.explanation, Localisation::Btn_PressPap(),
                                         Localisation::Btn_Ok(), QString(), Fncts::IconNote,
                                         dialogParent_.data(), true);
        // DiagAction here is the clipboard button.
        if (r == Platform::DiagAction)
            Fncts::PressPapTxt(report.clipboard);
    }
    Q_EMIT ended();
}

} // namespace Cleanup
