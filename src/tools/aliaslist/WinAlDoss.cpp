/*
 * The alias tool window: the user picks a folder, chooses to memorise its links or restore them,
 * and runs the alias job on a worker thread. PushButtTraitAlias_Pressed either asks a running job
 * to stop or checks the folder and calls L_ThreadAlias. L_ThreadAlias reads the list file when
 * restoring, copies the settings into a JobInput and starts the job under watcher_. When the
 * watcher finishes, TimerFinAlias polls until no dialog is up and the worker is done; endJob then
 * resets the shared flags (AliasEnCours, DrapMenu, ArretUrg), reports the error log and saves the
 * recorded list. The worker's questions reach the interface thread through askFromWorker, which
 * blocks the worker until they are answered.
 */
#include "WinAlDoss.h"

#include "Alias.h"
#include "AliasListFile.h"
#include "AliasWindowRules.h"
#include "App.h"
#include "AtomicWrite.h"
#include "BlockLabel.h"
#include "ChosenFolder.h"
#include "ColonPath.h"
#include "ComposedTexts.h"
#include "ControlEnabling.h"
#include "DevCheck.h"
#include "Dialogs.h"
#include "DropHighlight.h"
#include "FileTypes.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FnctsText.h"
#include "FocusKeeper.h"
#include "FolderDropZone.h"
#include "FrameRules.h"
#include "FrameUi.h"
#include "Localisation.h"
#include "PathLabel.h"
#include "ProgramThreads.h"
#include "ProgressWheel.h"
#include "RadioGroup.h"
#include "SameItem.h"
#include "Seams.h"
#include "SegmentedButton.h"
#include "ShellHooks.h"
#include "ToolWindowFrame.h"
#include "WinMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <memory>

using Platform::FileItem;

namespace {

// The one window, or null. get creates it on demand, and the destructor clears it when the window
// is deleted on close.
WinAlDoss*& theWinAlDoss()
{
    static WinAlDoss* instance = nullptr;
    return instance;
}

Settings::AppSettings& kept()
{
    return App::get().KeptAppSettings;
}

// The main window's switch for this tool, or null when there is no main window.
SegmentedButton* mySwitch()
{
    WinMain* main = WinMain::instanceIfExists();
    return main ? main->SegButtWinAlDoss : nullptr;
}

// True only while the clean-up tool's segment is selected and the application reports a clean-up;
// NettoiEnCours is tested before it is called.
bool cleanUpBusy()
{
    const App& app = App::get();
    const WinMain* main = WinMain::instanceIfExists();
    return main && main->SegButtWinClDoss->segmentSelected() && app.NettoiEnCours && app.NettoiEnCours();
}

FileItem RetDefDoss(const FileItem& item)
{
    return Fncts::RetDefDoss(item, App::get().DerEltSelect);
}

// App.DossTalias as a file item with its identity since it was chosen.
Fncts::ChosenFolder& aliasFolder()
{
    static Fncts::ChosenFolder folder;
    return folder;
}

// The folder by its canonical path, so that the targets that links resolve to compare with it. Only the
// folders above it are resolved: a link put in the folder's own place is not followed, and a failure
// names the path chosen.
FileItem canonicalFolder(const FileItem& folder)
{
    // A folder without a parent is kept as chosen. Example: "/a/l/B", where "/a/l" leads to "/x",
    // gives "/x/B", and B itself is not followed. An empty canonical path keeps "/a/l/B".
    if (!folder.hasParent())
        return folder;
    const QByteArray real = Platform::canonicalPath(folder.parent().path());
    return real.isEmpty() ? folder : FileItem(real).child(folder.nameBytes());
}

QPushButton* makeButton(QWidget* parent, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void place(QWidget* w, const QRect& frame, Fncts::Locks locks)
{
    w->setGeometry(frame);
    Fncts::SetLocks(w, locks);
}

} // namespace

WinAlDoss* WinAlDoss::get()
{
    // The window is made only when the slot is null.
    return Fncts::MakeOnce(theWinAlDoss(), [] { return new WinAlDoss(); });
}

WinAlDoss* WinAlDoss::instanceIfExists()
{
    return theWinAlDoss();
}

void WinAlDoss::showWindow()
{
    WinAlDoss* w = get();
    // Whether the window was hidden is passed along with the opening step, which reloads the
    // window's state from the settings.
    Fncts::ShowToolWindow(w, !w->isVisible(), [w] { w->Event_Opening(); });
}

WinAlDoss::~WinAlDoss()
{
    // The slot is cleared only while it still names this window.
    if (theWinAlDoss() == this)
        theWinAlDoss() = nullptr;
}

FileItem WinAlDoss::DossTalias()
{
    // The settings keep only the path; aliasFolder pairs it with the identity taken when the
    // folder was chosen.
    return aliasFolder().item(kept().DossTalias);
}

void WinAlDoss::setDossTalias(const FileItem& folder)
{
    // Choosing also records the folder's identity, which L_ThreadAlias later hands to the job as
    // folderId.
    kept().DossTalias = aliasFolder().choose(folder);
}

FileItem WinAlDoss::FichTalias()
{
    return Fncts::GetFitemAbsPath(kept().FichTalias, false);
}

void WinAlDoss::setFichTalias(const FileItem& file)
{
    // A null file is stored as an empty string.
    kept().FichTalias = file.isNull() ? QString() : Fncts::AbsPath_f(file, true);
}

WinAlDoss::WinAlDoss() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WinAlDoss"));
    setWindowTitle(Localisation::Btn_WinAl());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(AliasList::kWindowWidth, AliasList::kWindowHeight);

    GroupBoxAlDoss = new QGroupBox(Localisation::GrBoxAlDoss(), this);
    GroupBoxAlDoss->setToolTip(Localisation::GrBoxDoss_HT());
    place(GroupBoxAlDoss, QRect(20, 14, 480, 103), {true, true, true, false});
    // Inside the group box: frames relative to it.
    PushButtAlDoss = makeButton(GroupBoxAlDoss, Localisation::Btn_ChoisirDoss());
    // Window coordinates minus the group box's origin (20, 14), since the button is a child of the
    // box.
    place(PushButtAlDoss, QRect(334 - 20, 82 - 14, 152, 20), {false, true, true, false});
    StTextDossAlDoss = new QLabel(GroupBoxAlDoss);
    StTextDossAlDoss->setTextFormat(Qt::PlainText);
    StTextDossAlDoss->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StTextDossAlDoss->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont pathFont = StTextDossAlDoss->font();
    pathFont.setPointSize(12);
    StTextDossAlDoss->setFont(pathFont);
    QPalette black = StTextDossAlDoss->palette();
    black.setColor(QPalette::WindowText, QColor(Qt::black));
    StTextDossAlDoss->setPalette(black);
    place(StTextDossAlDoss, QRect(34 - 20, 39 - 14, 457, 40), {true, true, true, false});

    PushButtTraitAlias = makeButton(this, Localisation::Btn_Traiter());
    place(PushButtTraitAlias, QRect(380, 195, 120, 20), {false, false, true, true});
    // Takes the keys from the program only: neither Tab nor a click reaches what shows nothing.
    CanvFocus = new QWidget(this);
    place(CanvFocus, QRect(504, 0, 16, 20), {false, true, true, false});
    ProgWheelAlias = new ProgressWheel(this);
    place(ProgWheelAlias, QRect(357, 197, 16, 16), {false, false, true, true});
    ProgWheelAlias->hide();
    // Single-shot. Its interval doubles as state: 10 marks the first check after the job finished,
    // and 200 marks a recheck (see TimerFinAlias_Action).
    TimerFinAlias = new QTimer(this);
    TimerFinAlias->setSingleShot(true);
    TimerFinAlias->setInterval(10);
    CheckBoxVrifExtLnk = new QCheckBox(Localisation::ChBoxVrifExtLnk(), this);
    place(CheckBoxVrifExtLnk, QRect(200, 128, 300, 20), {true, true, false, false});
    RadGrpAlias = new RadioGroup(this);
    RadGrpAlias->setItems({Localisation::RdButtMemAlias(), Localisation::RdButtRestAlias()});
    // Index 0 is memorise and 1 is restore, so the confirm box starts disabled.
    RadGrpAlias->setSelectedIndex(0);
    place(RadGrpAlias, QRect(20, 128, 170, 45), {true, true, false, false});
    CheckBoxConfAlias = new QCheckBox(Localisation::ChBoxConfAlias(), this);
    place(CheckBoxConfAlias, QRect(200, 150, 300, 20), {true, true, false, false});
    CheckBoxConfAlias->setEnabled(false);
    CanvDrag = new Fncts::DropHighlight(this);

    applyKeyOrder();

    pathLabel_ = new Fncts::PathLabel(StTextDossAlDoss, QStringLiteral("WinAlDoss"));
    // The drop zone reads and sets the folder through the same DossTalias and setDossTalias as the
    // button, so a dropped folder also gets its identity.
    dropZone_ = Fncts::FolderDropZone::forToolWindow(GroupBoxAlDoss, PushButtAlDoss, pathLabel_, CanvDrag,
                                                     &DossTalias, &setDossTalias,
                                                     [] { return App::get().DerEltSelect; });

    connect(PushButtTraitAlias, &QPushButton::clicked, this, &WinAlDoss::PushButtTraitAlias_Pressed);
    connect(RadGrpAlias, &RadioGroup::SelectionChanged, this, &WinAlDoss::RadGrpAlias_SelectionChanged);
    connect(TimerFinAlias, &QTimer::timeout, this, &WinAlDoss::TimerFinAlias_Action);
    // Finishing only arms the timer; the results are taken in endJob once the timer sees nothing
    // else is pending.
    connect(&watcher_, &QFutureWatcherBase::finished, this, [this] {
        TimerFinAlias->setInterval(10);
        TimerFinAlias->start();
    });

    Fncts::InstallEscStop(this, [this] {
        Fncts::JobFlags flags;
        flags.traitEnCours = App::get().TraitEnCours;
        flags.nettoiEnCours = cleanUpBusy();
        // The clean-up window counts as open exactly when a clean-up is reported busy.
        flags.clDossOpen = flags.nettoiEnCours;
        flags.aliasEnCours = AliasEnCours;
        return Fncts::escWindowBusy(Fncts::EscWindow::AlDoss, flags);
    });
    App::get().addEnableHook(this, [this] { applyIdleState(); });
    Fncts::BlockLabelSet* blocking = Fncts::AttachBlockUi(this, [](bool noDialog) {
        // The front window is named only when no dialog is up.
        if (noDialog)
            App::get().NomFenetrFront = QStringLiteral("WinAlDoss");
    });
    blocking->opening();
    LabBlockUI = blocking->member(0);
}

void WinAlDoss::Event_Opening()
{
    Fncts::DecPosCtrl(this);

    Settings::WindowRect& saved = kept().WAlDossPos;
    const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
    const QSize display = screens.isEmpty() ? QSize() : screens.first().geometry.size();
    // Example: a saved (10, 30, 520, 235) on a 1440×900 display has top 30 < 68, so the window
    // opens at (20, 60), and the saved Left and Top become 20 and 60.
    const QRect r = AliasList::openingRect(QRect(saved.Left, saved.Top, saved.Width, saved.Height), display);
    saved.Left = qint16(r.left());
    saved.Top = qint16(r.top());
    // The size is always the fixed one, whatever width and height were saved.
    setGeometry(r.left(), r.top(), AliasList::kWindowWidth, AliasList::kWindowHeight);

    {
        // Blocked so that rebuilding the labels does not run RadGrpAlias_SelectionChanged;
        // applyIdleState at the end sets the check boxes.
        const QSignalBlocker quiet(RadGrpAlias);
        RadGrpAlias->setItems({Localisation::RdButtMemAlias(), Localisation::RdButtRestAlias()});
    }
    applyKeyOrder();
    // Opening the window selects its switch in the main window if it is not already selected.
    if (SegmentedButton* s = mySwitch(); s && !s->segmentSelected())
        s->setSegmentSelected(true);

    const FileItem folder = DossTalias();
    // The saved folder is shown only if it still exists, is a folder, and takeIdentityIfNone
    // succeeds; otherwise it is cleared and the waiting text is shown.
    if (!folder.isNull() && folder.exists() && Fncts::IsDoss_f(folder) &&
        aliasFolder().takeIdentityIfNone()) {
        // A folder restored from the settings is this one from now on.
        StTextEcrire(Fncts::AbsPath_f(folder, true));
    } else {
        setDossTalias(FileItem());
        StTextEcrire(Localisation::Txt_Attente());
    }
    CheckBoxVrifExtLnk->setChecked(kept().WinAlVrifExtLnk);
    CheckBoxConfAlias->setChecked(kept().WinAlConfAlias);
    applyIdleState();
}

void WinAlDoss::FermFenetr()
{
    Settings::WindowRect& saved = kept().WAlDossPos;
    const QRect g = geometry();
    // Stored as 16-bit values; rememberedRectUsable adds them in 64 bits when the window next
    // opens.
    saved = Settings::WindowRect{qint16(g.left()), qint16(g.top()), qint16(g.width()), qint16(g.height())};
    kept().WinAlVrifExtLnk = CheckBoxVrifExtLnk->isChecked();
    kept().WinAlConfAlias = CheckBoxConfAlias->isChecked();
}

void WinAlDoss::closeEvent(QCloseEvent* event)
{
    Fncts::ToolWindowClosing parts = WinMain::toolWindowClosing();
    parts.focusCanvas = CanvFocus;
    parts.deselectSegment = [] {
        if (SegmentedButton* s = mySwitch(); s && s->segmentSelected())
            s->setSegmentSelected(false);
    };
    parts.saveState = [this] { FermFenetr(); };
    // A cancelled close ignores the event, so the window stays open.
    if (Fncts::ToolWindowCancelClosing(this, App::get().Quitting, parts))
        event->ignore();
    else
        event->accept();
}

void WinAlDoss::applyKeyOrder()
{
    // The radio group's items are made again at each opening: new ones would come last, after "Traiter".
    QList<QWidget*> order{PushButtAlDoss, CanvFocus};
    // Each radio item is placed between the focus canvas and the check boxes.
    for (int i = 0; i < RadGrpAlias->count(); ++i)
        order.append(RadGrpAlias->item(i));
    order << CheckBoxVrifExtLnk << CheckBoxConfAlias << PushButtTraitAlias;
    Fncts::SetKeyOrder(order);
}

void WinAlDoss::StTextEcrire(const QString& text)
{
    pathLabel_->StTextEcrire(text);
}

void WinAlDoss::RadGrpAlias_SelectionChanged(int index)
{
    // The extension check applies to memorising only, and confirmation applies to restoring only.
    CheckBoxVrifExtLnk->setEnabled(index == 0);
    CheckBoxConfAlias->setEnabled(index == 1);
}

void WinAlDoss::applyIdleState()
{
    // The enabling and the Traiter button's text follow DrapMenu, which is false while a job runs,
    // and the selected mode.
    const Shell::WinAlDossEnabling e =
        Shell::winAlDossEnabling(Fncts::DrapMenu, RadGrpAlias->SelectedIndex());
    PushButtAlDoss->setEnabled(e.controls);
    RadGrpAlias->setEnabled(e.controls);
    CheckBoxVrifExtLnk->setEnabled(e.checkBoxVrifExtLnk);
    CheckBoxConfAlias->setEnabled(e.checkBoxConfAlias);
    PushButtTraitAlias->setText(e.pushButtTraitAlias);
}

bool WinAlDoss::busyForStart() const
{
    return App::get().TraitEnCours || AliasEnCours || cleanUpBusy();
}

void WinAlDoss::PushButtTraitAlias_Pressed()
{
    // A press while any job runs is a stop request. It sets ArretUrg, the stop flag the walk
    // polls, and further presses are ignored until endJob clears it.
    if (busyForStart()) {
        if (Fncts::ArretUrg)
            return;
        Fncts::ArretUrg = true;
        Fncts::PlayT(Fncts::Zoum(), true);
        Fncts::Pause(10, false);
        return;
    }
    const FileItem folder = DossTalias();
    if (!folder.isNull() && folder.exists() && Fncts::IsDoss_f(folder)) {
        L_ThreadAlias();
        return;
    }
    // The folder is gone or is no longer a folder: it is cleared, and the user is told with a beep
    // and a dialog.
    setDossTalias(FileItem());
    StTextEcrire(Localisation::Txt_Attente());
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_AucunDossSelect(), QString(), Localisation::Btn_Ok(), QString(),
                       QString(), Fncts::IconNote, nullptr, true);
}

void WinAlDoss::L_ThreadAlias()
{
    memorising_ = RadGrpAlias->SelectedIndex() == 0;
    QString listText;
    if (!memorising_) {
        // Every file is offered: a list is saved under "Alias_List", without an extension, unless the user
        // names it otherwise, and a file that holds no list only gives lines that resolve to nothing.
        const FileItem file = Fncts::MyDialogLoad(RetDefDoss(FichTalias()), Localisation::Txt_SelectFichier(),
                                                  FileTypes::Any().nameFilter(), nullptr, true);
        if (file.isNull())
            return;
        setFichTalias(Fncts::GetItemMoT_f(file, false));
        int error = 0;
        const QByteArray bytes = Platform::readWholeFile(file, &error);
        // A read error or an empty file leaves the text empty, so the restore does not start.
        // Invalid UTF-8 is cleaned by NettoiBadEncod, with three beeps when nothing is left.
        if (error == 0 && !bytes.isEmpty()) {
            if (bytes.isValidUtf8()) {
                listText = QString::fromUtf8(bytes);
            } else {
                listText = Fncts::NettoiBadEncod(bytes);
                if (listText.isEmpty())
                    Fncts::BeepNbT(3);
            }
        }
        // Line ends are normalised before the empty test, so a file of line ends only could still
        // pass it.
        listText = AliasList::normaliseLineEnds(listText);
        if (listText.isEmpty())
            return;
    }
    Shell::FocusKeeper::park(CanvFocus);
    AliasList::JobInput input;
    input.memorise = memorising_;
    // Canonical, so that the link targets resolved by the walk share its path as prefix.
    input.folder = canonicalFolder(DossTalias());
    // The job walks the folder chosen, not one put in its place since.
    input.folderId = aliasFolder().identity();
    input.listText = listText;
    // The check boxes are saved to the settings when the job starts, and the job takes its options
    // from those saved values.
    kept().WinAlVrifExtLnk = CheckBoxVrifExtLnk->isChecked();
    kept().WinAlConfAlias = CheckBoxConfAlias->isChecked();
    input.checkLnkExtension = kept().WinAlVrifExtLnk;
    input.confirm = kept().WinAlConfAlias;
    if (AliasEnCours)
        Fncts::DevCheckMessage(QStringLiteral("PushButtTraitAlias, AliasEnCours should be False."));
    // Set before the job starts, so busyForStart and the AliasEnCours hook report the job from
    // this point on.
    AliasEnCours = true;
    // A stop left over from before would end the new job at once, so it is cleared.
    if (Fncts::ArretUrg) {
        Fncts::DevCheckMessage(QStringLiteral("ArretUrg should be False."));
        Fncts::ArretUrg = false;
    }
    Fncts::DrapMenu = false;
    App::get().EnableMenuBoutons();
    // Any earlier future is waited for before the new one is set; with AliasEnCours false it
    // should already have finished.
    watcher_.waitForFinished();
    ProgWheelAlias->show();
    const AliasList::AskFunction ask = [](const QString& detail) { return WinAlDoss::askFromWorker(detail); };
    // The input is captured by value, so the worker reads its own snapshot; ArretUrg is shared by
    // reference as the job's stop flag.
    watcher_.setFuture(
        Platform::startJob([input, ask] { return AliasList::runAliasJob(input, ask, Fncts::ArretUrg); }));
}

// Runs on the worker and blocks it until the interface thread answers.
AliasList::Answer WinAlDoss::askFromWorker(const QString& detail)
{
    // The question is answered on the interface thread; a promise dropped unanswered (the application
    // going away) finishes cancelled, so the worker never waits for ever.
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    QFuture<int> answer = promise->future();
    QMetaObject::invokeMethod(
        qApp,
        [promise, detail] {
            int result = int(AliasList::Answer::Arreter);
            // With the window gone the answer is Arreter, which stops the walk.
            if (WinAlDoss* w = WinAlDoss::instanceIfExists())
                result = int(w->TimerConfAlias_Action(detail));
            promise->addResult(result);
            promise->finish();
        },
        Qt::QueuedConnection);
    answer.waitForFinished();
    // With no result, the answer is Arreter, and the worker stops.
    return answer.resultCount() > 0 ? AliasList::Answer(answer.result()) : AliasList::Answer::Arreter;
}

AliasList::Answer WinAlDoss::TimerConfAlias_Action(const QString& detail)
{
    Fncts::BeepNbT(1);
    const int result = Fncts::MyDialogBox(Localisation::Txt_SurCreAlias(), detail,
                                          Localisation::Btn_CreerAlias(), Localisation::Btn_NePasCrAlias(),
                                          Localisation::Btn_Arreter(), Fncts::IconNote, this, true);
    // Action creates the link, Cancel skips this one, and Alternate stops the job; any other value
    // skips it.
    switch (result) {
    case Platform::DiagAction:
        return AliasList::Answer::Alias;
    case Platform::DiagCancel:
        return AliasList::Answer::NePasAlias;
    case Platform::DiagAlternate:
        return AliasList::Answer::Arreter;
    default:
        Fncts::DevCheckMessage(QStringLiteral("TimerConfAlias which case?"));
        return AliasList::Answer::NePasAlias;
    }
}

void WinAlDoss::TimerFinAlias_Action()
{
    // A hidden wheel means no job was started.
    if (ProgWheelAlias->isHidden()) {
        Fncts::DevCheckMessage(QStringLiteral(
            "TimerFinProcess, ProgWheel is not visible, then Timer shouldn't have been launched."));
        return;
    }
    // Waits again in 200 ms steps while a dialog is up or the worker still runs. After a stop
    // request, the first check always waits once more. Example: stop, finish, a 10 ms check that
    // sees ArretUrg, then a 200 ms recheck that ends the job.
    if ((Fncts::ArretUrg && TimerFinAlias->interval() == 10) || Fncts::DrapDiagBox || watcher_.isRunning()) {
        TimerFinAlias->setInterval(200);
        TimerFinAlias->start();
        return;
    }
    endJob();
}

void WinAlDoss::endJob()
{
    // The shared flags are reset before the dialogs below, so the menus are enabled again and
    // ArretUrg is clear while the user reads the log.
    TimerFinAlias->stop();
    TimerFinAlias->setInterval(10);
    ProgWheelAlias->hide();
    AliasEnCours = false;
    Fncts::DrapMenu = true;
    App::get().EnableMenuBoutons();
    Fncts::ArretUrg = false;

    const AliasList::JobResult result =
        watcher_.future().resultCount() > 0 ? watcher_.result() : AliasList::JobResult{};
    if (result.log.isEmpty()) {
        Fncts::PlayT(Fncts::Bop(), true);
    } else {
        const Localisation::ErrorLogReport report =
            Localisation::errorLogReport(Localisation::Txt_PbAlias(), result.log);
        Fncts::BeepNbT(1);
        const int answer =
            Fncts::MyDialogBox(report.message, report.explanation, Localisation::Btn_PressPap(),
                               Localisation::Btn_Ok(), QString(), Fncts::IconNote, this, true);
        // The clipboard button copies the report's text.
        if (answer == Platform::DiagAction)
            Fncts::PressPapTxt(report.clipboard);
    }
    // Memorising saves whatever was recorded, even when the log has errors; an empty record only
    // shows the nothing-to-save dialog.
    if (memorising_)
        saveList(result.recorded);
    Q_EMIT jobFinished();
}

void WinAlDoss::saveList(const QString& text)
{
    if (text.isEmpty()) {
        Fncts::MyDialogBox(Localisation::Txt_RienAenreg(), QString(), Localisation::Btn_Ok(), QString(),
                           QString(), Fncts::IconNote, this, true);
        return;
    }
    // A refused or failed save asks again: the recorded lines are kept until they are saved or the user
    // gives up.
    for (;;) {
        const FileItem file = Fncts::MyDialogSave(
            RetDefDoss(FichTalias()), Localisation::Txt_SelectDossSauv(), FileTypes::QueText().nameFilter(),
            QStringLiteral("Alias_List"), nullptr, true);
        if (file.isNull())
            return;
        setFichTalias(Fncts::GetItemMoT_f(file, false));
        // A folder chosen as the file cannot be replaced, so the dialog is shown again.
        if (file.isFolder()) {
            Fncts::BeepNbT(1);
            Fncts::MyDialogBox(Localisation::Txt_Rempl_Imposs(), QString(), Localisation::Btn_Ok(), QString(),
                               QString(), Fncts::IconCaution, this, true);
            continue;
        }
        // Written through the parent folder; 0 means success. A failure beeps, warns and asks
        // again.
        if (Platform::writeFileAtomically(file.parent(), file.nameBytes(), text.toUtf8()) == 0)
            return;
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(Localisation::Txt_PbSauvFich(), QString(), Localisation::Btn_Ok(), QString(),
                           QString(), Fncts::IconCaution, this, true);
    }
}

namespace Shell {

void plugInAliasList()
{
    Hooks& h = hooks();
    const QString name = QStringLiteral("WinAlDoss");
    // The tool hooks are registered once under the window's name, but the AliasEnCours hook below
    // is set on every call.
    if (!h.toolWindows.contains(name)) {
        ToolWindowHooks tool;
        tool.show = &WinAlDoss::showWindow;
        tool.close = [] {
            WinAlDoss* w = WinAlDoss::instanceIfExists();
            // With no visible window, only the switch is cleared.
            if (!w || !w->isVisible()) {
                if (SegmentedButton* s = mySwitch())
                    s->setSegmentSelected(false);
                return;
            }
            // A refused close leaves the window open: its switch says so again.
            if (!w->close()) {
                if (SegmentedButton* s = mySwitch())
                    s->setSegmentSelected(true);
            }
        };
        tool.isVisible = [] {
            const WinAlDoss* w = WinAlDoss::instanceIfExists();
            return w && w->isVisible();
        };
        h.toolWindows.insert(name, tool);
    }
    // Reports false when the window does not exist.
    App::get().AliasEnCours = [] {
        const WinAlDoss* w = WinAlDoss::instanceIfExists();
        return w && w->AliasEnCours;
    };
}

} // namespace Shell
