/*
 * Gathers items into a queue from a drop, the add-file and add-folder commands, or opened
 * documents. It makes the program busy, then runs walkQueue as a job over copies of the queue, the
 * options, the file system and the cancel flag. When the job's future finishes, a HandOver is
 * built from the result, and the single-shot drop timer drives its step() until it says nothing
 * remains. The report is then shown and intakeEnded emitted. queue_, walking_ and handOver_ make
 * sure only one intake runs at a time; becomeBusy must come before startIntake.
 */
#include "IntakeController.h"

#include "BundleScripts.h"
#include "DevCheck.h"
#include "Dialogs.h"
#include "FileTypes.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "Localisation.h"
#include "ProgramThreads.h"
#include "Seams.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

namespace FileList {

namespace {

// The worker may not touch the sound seam: each beep is given on the user-interface thread.
void beepFromWorker()
{
    // Queued on the application object, so the beep runs later in the user-interface thread's
    // event loop, whichever worker thread posts it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { Fncts::BeepNbT(1); }, Qt::QueuedConnection);
}

} // namespace

// cancel_ is shared, so the job's stop test keeps its own pointer to the flag for as long as the
// job runs.
IntakeController::IntakeController(FileListModel& model, FileListHost& host, QObject* parent)
    : QObject(parent), model_(model), host_(host), fs_(std::make_shared<WalkFileSystem>()),
      cancel_(std::make_shared<std::atomic<bool>>(false))
{
    // Each tick re-arms the timer with the hand-over's nextDelayMs, so the delay can switch
    // between 10 and 100 ms from tick to tick.
    dropTimer_.setSingleShot(true);
    // Single-shot and restarted by every opened document, so collection ends 10 ms after the last
    // one.
    openDocTimer_.setSingleShot(true);
    connect(&dropTimer_, &QTimer::timeout, this, &IntakeController::handOverTick);
    connect(&openDocTimer_, &QTimer::timeout, this, &IntakeController::TimerOpenDoc_Action);
    connect(&watcher_, &QFutureWatcher<WalkResult>::finished, this, &IntakeController::walkFinished);
}

IntakeController::~IntakeController()
{
    // The cancel flag makes the stop test answer true, so the walk returns early, and the wait
    // keeps the job from running past the controller.
    if (walking_) {
        cancel_->store(true);
        watcher_.waitForFinished();
    }
}

void IntakeController::setFileSystem(std::shared_ptr<const WalkFileSystem> fs)
{
    // A null file system is ignored and the current one kept.
    if (fs)
        fs_ = std::move(fs);
}

void IntakeController::ListBoxFich_DropObject(const QList<FileItem>& items)
{
    if (!host_.acceptsDrops()) {
        Fncts::BeepNbT(1);
        return;
    }
    if (walking_) {
        Fncts::BeepNbT(1);
        Fncts::DevCheckMessage(
            QStringLiteral("DropObj, ThreadDropElts is already running and DrapMenu is True !"));
        return;
    }
    // A leftover queue breaks the rule that it is empty between intakes; it is reported and
    // dropped.
    if (!queue_.isEmpty()) {
        Fncts::BeepNbT(1);
        Fncts::DevCheckMessage(QStringLiteral("DropObj, TabEltsDrop.LastRowIndex should be -1 !"));
        queue_.clear();
    }
    becomeBusy();
    int notTaken = 0;
    for (const FileItem& item : items) {
        // Items that are null or no longer exist are counted and announced in one dialog, and the
        // intake still starts with the others.
        if (item.isNull() || !item.exists()) {
            ++notTaken;
            continue;
        }
        queue_.append(takenForQueue(item));
    }
    if (notTaken > 0) {
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(Localisation::Txt_CertainsDropPasTraites(), {}, Localisation::Btn_Ok(), {}, {},
                           Fncts::IconNote, host_.dialogParent(), true);
    }
    startIntake();
}

void IntakeController::ActButtAddFich(const FileItem& start)
{
    addCommand(true, start);
}

void IntakeController::ActButtAddDoss(const FileItem& start)
{
    addCommand(false, start);
}

void IntakeController::addCommand(bool file, const FileItem& start)
{
    FileItem chosen = start;
    if (chosen.isNull()) {
        const QString prompt = file ? Localisation::Txt_SelectFichier() : Localisation::Txt_SelectDossier();
        const Platform::Modifiers keys = Platform::modifiers().current();
        // Option or Control switches to the script chooser, which can pick invisible items; a
        // cancelled chooser returns before the program is made busy.
        if (keys.option || keys.control)
            chosen = ScptDiagEltInvis(host_.derEltSelect(), prompt, file);
        else if (file)
            chosen = Fncts::MyDialogLoad(host_.derEltSelect(), prompt, FileTypes::Any().nameFilter(), nullptr,
                                         true);
        else
            chosen = Fncts::MyDialogFolder(host_.derEltSelect(), prompt, nullptr, true);
    }
    if (chosen.isNull())
        return;
    becomeBusy();
    queue_.append(takenForQueue(Fncts::GetItemMoT_f(chosen, false)));
    startIntake();
}

FileItem IntakeController::ScptDiagEltInvis(const FileItem& start, const QString& prompt, bool file)
{
    const QByteArray documents =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QByteArray folder = Fncts::chooserInitialFolder(
        Fncts::chooserStartOf(start), documents, QFile::encodeName(QCoreApplication::applicationDirPath()));
    QByteArray reply;
    {
        Fncts::DialogScope scope(nullptr, true);
        reply = Fncts::SelectEltInvisible(
            {QString::fromUtf8(folder), prompt, file ? QStringLiteral("True") : QStringLiteral("False")});
    }
    // An empty reply means no choice and returns a null item silently; the failure reply beeps
    // first.
    if (reply.isEmpty())
        return {};
    if (reply == Fncts::kSelectEltFailure) {
        Fncts::BeepNbT(1);
        return {};
    }
    return FileItem(reply);
}

void IntakeController::Event_DocumentOpened(const FileItem& item, bool optionHeld)
{
    if (!Fncts::AinitProg)
        return;
    dpDocOpenA_ = optionHeld;
    // The first document arrives while idle: it makes the program busy and checks the state. Later
    // ones arrive while busy and are taken only while the collection timer runs.
    if (Fncts::DrapMenu) {
        becomeBusy();
        const auto check = [](bool broken, const char* line) {
            if (broken) {
                Fncts::BeepNbT(1);
                Fncts::DevCheckMessage(QString::fromLatin1(line));
            }
        };
        check(openDocTimer_.isActive(), "App.OpenDocument, TimerOpenDoc should be Off = 0 !");
        check(walking_, "App.OpenDocument, ThreadDropElts is already running and DrapMenu is True !");
        check(!queue_.isEmpty(), "App.OpenDocument, TabEltsDrop.LastRowIndex should be -1 !");
    } else {
        if (!openDocTimer_.isActive()) {
            Fncts::BeepNbT(1);
            return;
        }
        openDocTimer_.stop();
        if (walking_) {
            Fncts::BeepNbT(1);
            Fncts::DevCheckMessage(QStringLiteral(
                "App.OpenDocument, ThreadDropElts is running while opened documents are collected !"));
            Fncts::BeepNbT(1);
            return;
        }
    }
    // Aliases are resolved later, in TimerOpenDoc_Action, once the option key is known for the
    // whole batch.
    queue_.append(Fncts::GetItemMoT_f(item, false));
    openDocTimer_.start(10);
}

void IntakeController::TimerOpenDoc_Action()
{
    openDocTimer_.stop();
    // With Option held at the last document, the collected documents go to actSuppLienPj instead
    // of the list, and the program is made idle here.
    if (dpDocOpenA_) {
        const QList<FileItem> items = queue_;
        queue_.clear();
        host_.actSuppLienPj(items);
        host_.setProgressWheelVisible(false);
        Fncts::DrapMenu = true;
        host_.enableMenuBoutons();
        return;
    }
    // Opened documents follow the drop's rule for aliases.
    for (FileItem& item : queue_)
        item = takenForQueue(item);
    startIntake();
}

void IntakeController::becomeBusy()
{
    Fncts::DrapMenu = false;
    host_.enableMenuBoutons();
    host_.setProgressWheelVisible(true);
}

void IntakeController::startIntake()
{
    // The queue is kept for the worker; a null entry keeps it non-empty when nothing was queued.
    if (host_.drapTraitFich()) {
        // The listed rows are previewed again first; the end of that pass starts the worker.
        if (queue_.isEmpty())
            queue_.append(FileItem());
        host_.changeReglage();
        return;
    }
    host_.setTraitEnCours(true);
    L_ThreadDropElts();
}

FileItem IntakeController::takenForQueue(const FileItem& item) const
{
    // The option first: while aliases are listed as themselves, nothing needs reading here.
    if (!item.isNull() && !host_.intakeOptions().aliasOrg && item.isAlias())
        return Fncts::GetItemMoT_f(item, true);
    return item;
}

void IntakeController::L_ThreadDropElts()
{
    // These flags are repaired after their message, so that the walk starts from a known state.
    if (!host_.traitEnCours()) {
        Fncts::DevCheckMessage(QStringLiteral("DropElt, TraitEnCours should be True."));
        host_.setTraitEnCours(true);
    }
    if (Fncts::ArretUrg.load()) {
        Fncts::DevCheckMessage(QStringLiteral("DropElt, ArretUrg should be False."));
        Fncts::ArretUrg = false;
    }
    if (walking_ || handOver_) {
        // Never two intakes at once: the running one will make the program idle again.
        Fncts::DevCheckMessage(QStringLiteral("DropElt, an intake is already running."));
        return;
    }
    // The job gets copies only: it must read no member of the controller, which may change while
    // it runs.
    const WalkOptions options = host_.intakeOptions();
    const QList<FileItem> queue = queue_;
    const std::shared_ptr<const WalkFileSystem> fs = fs_;
    const std::shared_ptr<std::atomic<bool>> cancel = cancel_;
    walking_ = true;
    watcher_.setFuture(Platform::startJob([queue, options, fs, cancel]() -> WalkResult {
        // Either the global stop request or the controller's own cancel flag ends the walk.
        const StopTest stop = [cancel] { return Fncts::ArretUrg.load() || cancel->load(); };
        try {
            return walkQueue(queue, options, stop, *fs, beepFromWorker, true);
        } catch (...) {
            // An exception still yields a result, with errGen set, so walkFinished always has
            // something to hand over.
            WalkResult failed;
            failed.errGen = true;
            return failed;
        }
    }));
}

void IntakeController::walkFinished()
{
    walking_ = false;
    WalkResult result;
    QFuture<WalkResult> future = watcher_.future();
    // Taken out of the future, which would otherwise keep every walked entry until the next walk.
    if (future.isValid() && future.resultCount() > 0)
        result = future.takeResult();
    else
        result.errGen = true;
    // The last recorded item becomes the chooser's next starting point.
    if (!result.lastRecorded.isNull())
        host_.setDerEltSelect(result.lastRecorded);
    // Items queued meanwhile go with the walk's.
    queue_.clear();
    // An unfinished hand-over is ended first, with its final tick and report, before the new one
    // replaces it.
    if (handOver_)
        endHandOver();
    handOver_ = std::make_unique<HandOver>(model_, host_, std::move(result));
    // Below the hand-over's own 100 ms: one element may overrun, and the machine may be busy.
    handOver_->setBudgetMs(kSliceBudgetMs);
    // A clock set on the controller replaces the hand-over's steady clock.
    if (sliceClock_)
        handOver_->setClock(sliceClock_);
    dropTimer_.start(handOver_->nextDelayMs());
}

void IntakeController::handOverTick()
{
    if (!handOver_)
        return;
    bool more = false;
    try {
        more = handOver_->step();
    } catch (...) {
        // A failing step is treated as the last one; endHandOver's finish then runs the final tick
        // that makes the program idle again.
        more = false;
    }
    if (more) {
        dropTimer_.start(handOver_->nextDelayMs());
        return;
    }
    endHandOver();
}

void IntakeController::endHandOver()
{
    // Moved out first, so handOver_ is null from here on and L_ThreadDropElts no longer refuses a
    // new intake.
    std::unique_ptr<HandOver> done = std::move(handOver_);
    try {
        done->finish();
    } catch (...) {
        // The final tick restores the idle state before anything that could fail.
    }
    // Kept on the controller because the hand-over is destroyed when this method returns.
    lastLongestSliceMs_ = done->longestSliceMs();
    lastSlices_ = done->slices();
    // Shown once the intake is over, so that a drop while the dialog is up starts a new one cleanly.
    done->showReport();
    Q_EMIT intakeEnded();
}

} // namespace FileList
