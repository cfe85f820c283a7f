/*
 * The folder clean-up window builds its controls at fixed designed coordinates and keeps a single
 * instance behind a guarded static pointer. Its folder, names, option and rectangle go through the
 * kept settings. Opening restores those settings into the controls. Closing saves them back
 * through FermFenetr, unless the tool-window frame cancels the close, and then clears the pointer
 * so the next showing builds a fresh window. The Nettoyer button either sets Fncts::ArretUrg while
 * something is busy, or checks the folder and goes through L_ThreadNettoi, which rebuilds and
 * stores the list before handing a WalkInput to the CleanupJob. "+", "-" and cell edits change the
 * rows in place.
 */
#include "WinClDoss.h"

#include "App.h"
#include "BlockLabel.h"
#include "ChosenFolder.h"
#include "CleanupJob.h"
#include "ColonPath.h"
#include "ControlEnabling.h"
#include "Dialogs.h"
#include "DropHighlight.h"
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
#include "ProgressWheel.h"
#include "Seams.h"
#include "SegmentedButton.h"
#include "ShellHooks.h"
#include "ToolWindowFrame.h"
#include "WinMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The size the window starts at; every child geometry below is given against it, e.g. ListboxNoms
// starts at x 20 with width 380, ending 20 short of the 420 edge.
constexpr QSize kDesignedSize(420, 400);

// A QPointer, so it reads null once the window (deleted on close) is gone; closeEvent also clears
// it before accepting.
QPointer<WinClDoss>& theWinClDoss()
{
    static QPointer<WinClDoss> w;
    return w;
}

// App.DossAnett as a file item with its identity since it was chosen; the kept settings hold its colon
// path for the settings file. The item is kept as chosen, so a name that is not UTF-8 survives as long as
// the program runs.
Fncts::ChosenFolder& folderToClean()
{
    // A function-local static shared by every window built, so the chosen item and its identity
    // outlive each window and last as long as the program runs.
    static Fncts::ChosenFolder folder;
    return folder;
}

// Names, places and locks one control, returning it with its own type so each construction and
// assignment stays one expression.
template <typename W>
W* place(W* w, const char* name, int left, int top, int width, int height, Fncts::Locks locks)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
    Fncts::SetLocks(w, locks);
    return w;
}

QPushButton* button(QWidget* parent, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    // Neither auto-default nor default, so Return in the window presses none of the buttons.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

// ---- The window

WinClDoss* WinClDoss::get()
{
    // The lambda is passed to build the window when the slot holds none; otherwise the existing
    // window is returned.
    return Fncts::MakeOnce(theWinClDoss(), [] { return new WinClDoss(); });
}

WinClDoss* WinClDoss::instanceIfExists()
{
    return theWinClDoss();
}

void WinClDoss::showWindow()
{
    // Computed before get(), which may create the window: true when no window exists yet or the
    // existing one is hidden.
    const bool opening = !instanceIfExists() || !instanceIfExists()->isVisible();
    WinClDoss* w = get();
    Fncts::ShowToolWindow(w, opening, [w] { w->Event_Opening(); });
}

void WinClDoss::plugIn()
{
    Shell::Hooks& h = Shell::hooks();
    const QString name = QStringLiteral("WinClDoss");
    // A second call finds the name already present and leaves the first set of hooks in place.
    if (!h.toolWindows.contains(name))
        h.toolWindows.insert(name, Shell::ToolWindowHooks{&WinClDoss::showWindow,
                                                          [] {
                                                              if (WinClDoss* w = instanceIfExists())
                                                                  w->close();
                                                          },
                                                          [] {
                                                              const WinClDoss* w = instanceIfExists();
                                                              return w && w->isVisible();
                                                          }});
    App& app = App::get();
    // Installed only when nothing has set it; the lambda looks the window up on each call, so no
    // window means not busy.
    if (!app.NettoiEnCours)
        app.NettoiEnCours = [] {
            const WinClDoss* w = instanceIfExists();
            return w && w->NettoiEnCours();
        };
}

Platform::FileItem WinClDoss::DossAnett()
{
    // The item is looked up from the colon path kept in the settings.
    return folderToClean().item(App::get().KeptAppSettings.DossAnett);
}

void WinClDoss::setDossAnett(const Platform::FileItem& folder)
{
    // The value choose returns is what the settings keep, so the kept path follows the chosen
    // item.
    App::get().KeptAppSettings.DossAnett = folderToClean().choose(folder);
}

WinClDoss::WinClDoss() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("WinClDoss"));
    setAttribute(Qt::WA_DeleteOnClose);
    // These flags replace the defaults: a title bar and a close button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Localisation::Btn_WinCl());
    setMinimumSize(Cleanup::kMinSize);
    setMaximumSize(32000, 32000);
    resize(kDesignedSize);

    using Fncts::Locks;
    // The list is the only control locked on all four sides.
    ListboxNoms =
        place(new NamesListBox(this), "ListboxNoms", 20, 152, 380, 151, Locks{true, true, true, true});

    GroupBoxClDoss = place(new QGroupBox(Localisation::GrBoxClDoss(), this), "GroupBoxClDoss", 20, 14, 380,
                           103, Locks{true, true, true, false});
    GroupBoxClDoss->setToolTip(Localisation::GrBoxDoss_HT());
    // The two controls of the group box are designed in window coordinates.
    PushButtClDoss = place(button(GroupBoxClDoss, Localisation::Btn_ChoisirDoss()), "PushButtClDoss",
                           234 - 20, 82 - 14, 152, 20, Locks{false, true, true, false});
    StTextDossClDoss = place(new QLabel(GroupBoxClDoss), "StTextDossClDoss", 34 - 20, 39 - 14, 357, 40,
                             Locks{true, true, true, false});
    StTextDossClDoss->setTextFormat(Qt::PlainText);
    StTextDossClDoss->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StTextDossClDoss->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont pathFont = StTextDossClDoss->font();
    pathFont.setPointSize(12);
    StTextDossClDoss->setFont(pathFont);

    PushButtNettoyer = place(button(this, Localisation::Btn_Nettoyer()), "PushButtNettoyer", 280, 360, 120,
                             20, Locks{false, false, true, true});
    LabelNettFichs = place(new QLabel(Localisation::StTxt_NettFichs(), this), "LabelNettFichs", 20, 128, 280,
                           20, Locks{true, true, false, false});
    LabelNettFichs->setTextFormat(Qt::PlainText);
    PushButtAdd = place(button(this, QStringLiteral("+")), "PushButtAdd", 345, 128, 26, 20,
                        Locks{false, true, true, false});
    PushButtSupp = place(button(this, QStringLiteral("-")), "PushButtSupp", 374, 128, 26, 20,
                         Locks{false, true, true, false});
    // Takes the keys from the program only: neither Tab nor a click reaches what shows nothing.
    CanvFocus = place(new QWidget(this), "CanvFocus", 404, 0, 16, 20, Locks{false, true, true, false});
    ProgWheelNett =
        place(new ProgressWheel(this), "ProgWheelNett", 257, 362, 16, 16, Locks{false, false, true, true});
    ProgWheelNett->hide();
    CheckBoxConfSuppElts = place(new QCheckBox(Localisation::ChBoxConfSupp(), this), "CheckBoxConfSuppElts",
                                 20, 315, 300, 20, Locks{true, false, false, true});
    CanvDrag = new Fncts::DropHighlight(this);
    LabelPath = place(new QLabel(this), "LabelPath", 20, 340, 225, 40, Locks{true, false, true, true});
    LabelPath->setTextFormat(Qt::PlainText);
    LabelPath->setWordWrap(true);
    LabelPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = LabelPath->font();
    small.setPointSize(10);
    LabelPath->setFont(small);

    // Tab runs through the controls in this order; CanvFocus sits in it but takes no click.
    Fncts::SetKeyOrder({PushButtClDoss, PushButtAdd, PushButtSupp, ListboxNoms, CanvFocus,
                        CheckBoxConfSuppElts, PushButtNettoyer});

    path_ = new Fncts::PathLabel(StTextDossClDoss, QStringLiteral("WinClDoss"));
    // The zone reads and writes the folder through the same static pair as the rest of the window,
    // so a dropped folder updates the kept settings too.
    zone_ = Fncts::FolderDropZone::forToolWindow(GroupBoxClDoss, PushButtClDoss, path_, CanvDrag, &DossAnett,
                                                 &setDossAnett, [] { return App::get().DerEltSelect; });

    // The window creates and owns the job; its path text and wheel visibility reach the window
    // only through the two connections below.
    job_ = new Cleanup::CleanupJob(this, this);
    connect(job_, &Cleanup::CleanupJob::labelPath, LabelPath, &QLabel::setText);
    connect(job_, &Cleanup::CleanupJob::wheelShown, ProgWheelNett, &QWidget::setVisible);

    connect(PushButtNettoyer, &QPushButton::clicked, this, &WinClDoss::PushButtNettoyer_Pressed);
    connect(PushButtAdd, &QPushButton::clicked, this, &WinClDoss::PushButtAdd_Pressed);
    connect(PushButtSupp, &QPushButton::clicked, this, &WinClDoss::PushButtSupp_Pressed);
    connect(ListboxNoms, &QTreeWidget::itemChanged, this, &WinClDoss::ListboxNoms_CellAction);

    // The flags describe what is busy when Esc is pressed; clDossOpen is always true here, since
    // only this window installs this callback.
    Fncts::InstallEscStop(this, [this] {
        const App& app = App::get();
        const WinMain* main = WinMain::instanceIfExists();
        Fncts::JobFlags flags;
        flags.traitEnCours = app.TraitEnCours;
        flags.nettoiEnCours = NettoiEnCours();
        flags.clDossOpen = true;
        flags.aliasEnCours = app.AliasEnCours && app.AliasEnCours();
        flags.alDossOpen = main && main->SegButtWinAlDoss->segmentSelected();
        return Fncts::escWindowBusy(Fncts::EscWindow::ClDoss, flags);
    });
    // Runs applyIdleFlag whenever the application reapplies enabling.
    App::get().addEnableHook(this, [this] { applyIdleFlag(); });

    // When the callback is told there is no dialog, this window is recorded as the front window.
    Fncts::BlockLabelSet* blocking = Fncts::AttachBlockUi(this, [](bool noDialog) {
        if (noDialog)
            App::get().NomFenetrFront = QStringLiteral("WinClDoss");
    });
    blocking->opening();
    LabBlockUI = blocking->member(0);
}

bool WinClDoss::NettoiEnCours() const
{
    // launching_ keeps the window busy during the gap in L_ThreadNettoi before the job is started.
    return job_->NettoiEnCours() || launching_;
}

bool WinClDoss::segmentSelected() const
{
    // Without a main window (a test of this window alone) the window counts as open while it exists.
    const WinMain* main = WinMain::instanceIfExists();
    return !main || main->SegButtWinClDoss->segmentSelected();
}

void WinClDoss::applyIdleFlag()
{
    // While the window's switch is off, the controls are left as they are.
    if (!segmentSelected())
        return;
    const Shell::WinClDossEnabling e = Shell::winClDossEnabling(Fncts::DrapMenu);
    // PushButtNettoyer is not in this list; it stays enabled so it can still stop a job, and only
    // its caption changes.
    for (QWidget* w : {static_cast<QWidget*>(PushButtClDoss), static_cast<QWidget*>(PushButtAdd),
                       static_cast<QWidget*>(PushButtSupp), static_cast<QWidget*>(ListboxNoms),
                       static_cast<QWidget*>(CheckBoxConfSuppElts)})
        w->setEnabled(e.controls);
    PushButtNettoyer->setText(e.pushButtNettoyer);
}

void WinClDoss::fillRows(const QList<Cleanup::NameRow>& rows)
{
    // setRows keeps the person's current row; the selection is then dropped and the keys go to
    // CanvFocus, away from the list.
    ListboxNoms->setRows(rows);
    ListboxNoms->clearSelection();
    CanvFocus->setFocus();
}

// ---- Opening and closing

void WinClDoss::Event_Opening()
{
    Fncts::DecPosCtrl(this);
    Settings::AppSettings& kept = App::get().KeptAppSettings;
    const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
    // With no screen reported, an invalid size goes to openingRect.
    const QSize display = screens.isEmpty() ? QSize() : screens.first().geometry.size();
    const Settings::WindowRect& r = kept.WClDossPos;
    const QRect rect = Cleanup::openingRect(QRect(r.Left, r.Top, r.Width, r.Height), display);
    // The adjusted rectangle is also stored back, narrowed to qint16 as the settings hold it.
    kept.WClDossPos = Settings::WindowRect{qint16(rect.left()), qint16(rect.top()), qint16(rect.width()),
                                           qint16(rect.height())};
    setGeometry(rect);

    // Opening the window turns its switch in the main window on, if one exists.
    if (WinMain* main = WinMain::instanceIfExists(); main && !main->SegButtWinClDoss->segmentSelected())
        main->SegButtWinClDoss->setSegmentSelected(true);

    LabelPath->clear();
    const Platform::FileItem folder = DossAnett();
    // Three cases: no folder shows the waiting text; an existing folder whose identity could be
    // taken shows its path; anything else clears the choice and waits.
    if (folder.isNull()) {
        path_->StTextEcrire(Localisation::Txt_Attente());
    } else if (folder.exists() && Fncts::IsDoss_f(folder) && folderToClean().takeIdentityIfNone()) {
        // A folder restored from the settings is this one from now on.
        path_->StTextEcrire(Fncts::AbsPath_f(folder, true));
    } else {
        setDossAnett({});
        path_->StTextEcrire(Localisation::Txt_Attente());
    }

    // openingRows may rewrite the arrays in list, which are copied back so the settings match what
    // the list shows.
    Cleanup::NamesList list{kept.NomsAnettDrp, kept.NomsAnettTxt};
    fillRows(Cleanup::openingRows(list));
    kept.NomsAnettDrp = list.NomsAnettDrp;
    kept.NomsAnettTxt = list.NomsAnettTxt;

    CheckBoxConfSuppElts->setChecked(kept.WinClConfSuppElts);
}

void WinClDoss::FermFenetr()
{
    Settings::AppSettings& kept = App::get().KeptAppSettings;
    const QRect g = geometry();
    // The rectangle is saved as the window has it now, including any move or resize made while it
    // was open.
    kept.WClDossPos =
        Settings::WindowRect{qint16(g.left()), qint16(g.top()), qint16(g.width()), qint16(g.height())};
    Cleanup::NamesList list{kept.NomsAnettDrp, kept.NomsAnettTxt};
    // The rows as they stand (ticks, names, order) are folded back into the kept arrays.
    Cleanup::closingArrays(ListboxNoms->rows(), list);
    kept.NomsAnettDrp = list.NomsAnettDrp;
    kept.NomsAnettTxt = list.NomsAnettTxt;
    kept.WinClConfSuppElts = CheckBoxConfSuppElts->isChecked();
}

void WinClDoss::closeEvent(QCloseEvent* event)
{
    Fncts::ToolWindowClosing parts = WinMain::toolWindowClosing();
    parts.focusCanvas = CanvFocus;
    parts.deselectSegment = [] {
        WinMain* main = WinMain::instanceIfExists();
        if (main && main->SegButtWinClDoss->segmentSelected())
            main->SegButtWinClDoss->setSegmentSelected(false);
    };
    parts.saveState = [this] { FermFenetr(); };
    // A cancelled close leaves the window open and the instance pointer set.
    if (Fncts::ToolWindowCancelClosing(this, App::get().Quitting, parts)) {
        event->ignore();
        return;
    }
    // Discarded once closed: the next showing builds the window afresh.
    theWinClDoss() = nullptr;
    event->accept();
}

// ---- The job

void WinClDoss::PushButtNettoyer_Pressed()
{
    const App& app = App::get();
    const WinMain* main = WinMain::instanceIfExists();
    // The alias job only counts while the alias window's switch is on.
    const bool aliasBusy =
        main && main->SegButtWinAlDoss->segmentSelected() && app.AliasEnCours && app.AliasEnCours();
    if (app.TraitEnCours || NettoiEnCours() || aliasBusy) {
        // The first press while busy sets the flag and plays the sound; later presses do nothing
        // while it stays set.
        if (Fncts::ArretUrg.load())
            return;
        Fncts::ArretUrg.store(true);
        Fncts::PlayT(Fncts::Zoum(), true);
        return;
    }
    if (!Fncts::DrapMenu) {
        // Some other part of the program holds it busy: no second job alongside.
        Fncts::BeepNbT(1);
        return;
    }
    const Platform::FileItem folder = DossAnett();
    // Only an existing folder starts a job; a folder that has vanished is forgotten below, and the
    // person is told none is chosen.
    if (!folder.isNull() && folder.exists() && Fncts::IsDoss_f(folder)) {
        L_ThreadNettoi();
        return;
    }
    if (!folder.isNull())
        setDossAnett({});
    path_->StTextEcrire(Localisation::Txt_Attente());
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_AucunDossSelect(), QString(), Localisation::Btn_Ok(), QString(),
                       QString(), Fncts::IconNote, nullptr, true);
}

void WinClDoss::L_ThreadNettoi()
{
    // Busy from here on: the list's preparation may show a self-check message, whose loop could
    // otherwise let a second press start a second job.
    launching_ = true;
    // The keys are parked on CanvFocus before the list is rebuilt.
    Shell::FocusKeeper::park(CanvFocus);
    Settings::AppSettings& kept = App::get().KeptAppSettings;
    Cleanup::NamesList list{kept.NomsAnettDrp, kept.NomsAnettTxt};
    // The list is rebuilt from its rows as they stand, and the arrays it produces are stored back
    // at once, so a job always runs on names the settings also hold.
    fillRows(Cleanup::FaireTabList(-2, ListboxNoms->rows(), list));
    kept.NomsAnettDrp = list.NomsAnettDrp;
    kept.NomsAnettTxt = list.NomsAnettTxt;
    kept.WinClConfSuppElts = CheckBoxConfSuppElts->isChecked();

    const Platform::FileItem folder = DossAnett();
    Cleanup::WalkInput input;
    input.rootPath = folder.path();
    input.rootColon = Fncts::AbsPath_f(folder, false);
    // The identity taken when the folder was chosen goes to the job together with its paths.
    input.rootId = folderToClean().identity();
    input.names = Cleanup::namesToDelete(list);
    input.confirm = kept.WinClConfSuppElts;
    // Cleared just before start; from here on NettoiEnCours depends on the job's own state.
    launching_ = false;
    job_->start(input);
}

// ---- Editing the names

void WinClDoss::PushButtAdd_Pressed()
{
    // Until Fncts::AinitProg is set, the buttons do nothing.
    if (!Fncts::AinitProg)
        return;
    QTreeWidgetItem* item = nullptr;
    {
        const QSignalBlocker quiet(ListboxNoms);
        // Blocked so the empty new name does not pass through ListboxNoms_CellAction before it is
        // typed.
        item = ListboxNoms->appendRow(Cleanup::NameRow{true, QString()});
    }
    // The new row is the person's from now on: the keys go on from it once its name is typed.
    ListboxNoms->setCurrentItem(item, NamesListBox::kNameColumn, QItemSelectionModel::NoUpdate);
    ListboxNoms->setFocus();
    ListboxNoms->editItem(item, NamesListBox::kNameColumn);
}

void WinClDoss::PushButtSupp_Pressed()
{
    if (!Fncts::AinitProg)
        return;
    // One entry per row, by row index, for planRemoval to decide from.
    QStringList names;
    QList<bool> selected;
    for (int i = 0; i < ListboxNoms->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = ListboxNoms->topLevelItem(i);
        names.append(it->text(NamesListBox::kNameColumn));
        selected.append(it->isSelected());
    }
    const Cleanup::Removal plan = Cleanup::planRemoval(names, selected);
    // The person's row stays current, or the row that takes its place, or the last: on its own the list
    // would make the row above a removed current row current.
    QTreeWidgetItem* stays = nullptr;
    if (QTreeWidgetItem* current = ListboxNoms->currentItem()) {
        // Forward from the current row to the first kept row, e.g. current 1 with rows 1 and 2
        // removed keeps row 3; if none is kept after it, the backward scan takes the last kept
        // row, e.g. current 4 with rows 3 and 4 removed keeps row 2.
        for (int i = ListboxNoms->indexOfTopLevelItem(current); i < names.size() && !stays; ++i) {
            if (!plan.rowsToRemove.contains(i))
                stays = ListboxNoms->topLevelItem(i);
        }
        for (qsizetype i = names.size() - 1; i >= 0 && !stays; --i) {
            if (!plan.rowsToRemove.contains(int(i)))
                stays = ListboxNoms->topLevelItem(int(i));
        }
    }
    // Each row taken out of the list is deleted at once.
    for (int row : plan.rowsToRemove)
        delete ListboxNoms->takeTopLevelItem(row);
    if (stays)
        ListboxNoms->setCurrentItem(stays, NamesListBox::kNameColumn, QItemSelectionModel::NoUpdate);
    if (plan.refused) {
        Fncts::BeepNbT(1);
        const QString t = Localisation::Txt_PasSuppNoms();
        // The three pieces of the text are joined around the two fixed names.
        const QString message = Fncts::FracTexte(t, 1) + QStringLiteral("Icon") + Fncts::FracTexte(t, 2) +
                                Cleanup::DsStoreName + Fncts::FracTexte(t, 3);
        Fncts::MyDialogBox(message, QString(), Localisation::Btn_Ok(), QString(), QString(), Fncts::IconNote,
                           this, true);
    }
    if (!plan.rowsToRemove.isEmpty()) {
        Fncts::PlayT(Fncts::Whit(), false);
        // topLevelItem gives null for a row index past the end, so no row is selected then.
        if (QTreeWidgetItem* it = ListboxNoms->topLevelItem(plan.rowToSelect))
            it->setSelected(true);
    }
    if (plan.beepOnly)
        Fncts::BeepNbT(1);
}

void WinClDoss::ListboxNoms_CellAction(QTreeWidgetItem* item, int column)
{
    // Changes to the tick column are not handled here.
    if (column != NamesListBox::kNameColumn)
        return;
    const QString typed = item->text(NamesListBox::kNameColumn);
    const Cleanup::TypedName fixed = Cleanup::cleanTypedName(typed);
    // Written back only when cleaning changed the text, so an unchanged name causes no second
    // itemChanged.
    if (fixed.text != typed) {
        // Written back without reporting a cell action again.
        const QSignalBlocker quiet(ListboxNoms);
        item->setText(NamesListBox::kNameColumn, fixed.text);
        // The viewport is repainted by hand because the signals were blocked while the text
        // changed.
        ListboxNoms->viewport()->update();
    }
    if (fixed.beep)
        Fncts::BeepNbT(1);
}
