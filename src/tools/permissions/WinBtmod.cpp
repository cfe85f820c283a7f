/*
 * Lets the user pick one file or folder, through the two chooser buttons or by dropping a single
 * item on the group box, and shows its owner, group and nine permission bits in two popup menus
 * and a 3×3 grid of three-state boxes. On the process button, the choices go to
 * Perm::composePermCommands. The resulting commands are either copied to the clipboard as one line
 * or, after a confirmation, handed to a PermRunner, whose finished() signal comes back to
 * runEnded. One window exists at a time; get() builds it and runs Event_Opening, and a close is
 * refused while its commands run. The item's identity, read when it is chosen, travels with the
 * path so the runner can check the target before each command.
 */
#include "WinBtmod.h"

#include "AccountLists.h"
#include "Accounts.h"
#include "Alias.h"
#include "App.h"
#include "AppCommands.h"
#include "BlockLabel.h"
#include "ColonPath.h"
#include "ComposedTexts.h"
#include "ControlEnabling.h"
#include "DevCheck.h"
#include "Dialogs.h"
#include "DropHighlight.h"
#include "DropRule.h"
#include "FileTypes.h"
#include "FnctsDelete.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FrameUi.h"
#include "Localisation.h"
#include "PathLabel.h"
#include "PermRunner.h"
#include "Seams.h"
#include "SegmentedButton.h"
#include "ShellHooks.h"
#include "ToolWindowFrame.h"
#include "WinBtmodPlace.h"
#include "WinMain.h"
#include "XattrProgram.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

namespace {

// Holds the one window. The window deletes itself on close, which turns this QPointer null, so the
// next get() builds a fresh window.
QPointer<WinBtmod>& theWinBtmod()
{
    static QPointer<WinBtmod> w;
    return w;
}

// Every control is placed at a fixed rectangle; the locks are passed unchanged to Fncts::SetLocks,
// none by default.
void place(QWidget* w, int left, int top, int width, int height, Fncts::Locks locks = {})
{
    w->setGeometry(left, top, width, height);
    Fncts::SetLocks(w, locks);
}

QCheckBox* checkBox(QWidget* parent, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    return box;
}

QPushButton* pushButton(QWidget* parent, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    // Plain text, so a file or account name containing markup is shown as written, never rendered
    // as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The extensions a dropped file may have: made from the "any" type when first needed.
const QStringList& acceptedExtensions()
{
    // Filled on the first call and then shared by every drag check; the "any" type's list is split
    // at semicolons, so "a;b" gives two entries.
    static QStringList exts;
    if (exts.isEmpty())
        exts = FileTypes::Any().Extensions.split(QLatin1Char(';'));
    return exts;
}

// The start of a chooser: the item itself when it is a real folder, else its parent; with no item, the same
// for the last item chosen in the program.
Platform::FileItem chooserStart(const Platform::FileItem& item)
{
    // With no item given, the program-wide last selection stands in; if that is null too, the
    // chooser gets a null start.
    const Platform::FileItem from = item.isNull() ? App::get().DerEltSelect : item;
    if (from.isNull())
        return {};
    // A real folder (not a package), or an item with no parent, opens the chooser on itself.
    // Anything else opens it on its parent: for /a/b/c.txt the start is /a/b.
    if ((Fncts::IsDoss_f(from) && !Fncts::IsPackage_f(from)) || !from.hasParent())
        return Fncts::GetItemMoT_f(from, false);
    return from.parent();
}

// Only two states come out of a read mode, never the partial one. For mode 0754 and bit 010 the
// result is Checked, and for bit 02 it is Unchecked.
Qt::CheckState bitState(quint32 mode, quint32 bit)
{
    return (mode & bit) ? Qt::Checked : Qt::Unchecked;
}

} // namespace

void WinBtmod::plugIn()
{
    // The hooks let the shell show, close and query the window; only show builds it, and the
    // others use instanceIfExists so they never create one.
    Shell::ToolWindowHooks& h = Shell::hooks().toolWindows[QStringLiteral("WinBtmod")];
    h.show = [] {
        WinBtmod* w = get();
        w->show();
        w->raise();
        w->activateWindow();
    };
    h.close = [] {
        if (WinBtmod* w = instanceIfExists()) {
            // A refused close leaves the window open, and its switch says so.
            if (!w->close()) {
                // close() returns false when closeEvent ignored the event, either during a run or
                // when ToolWindowCancelClosing kept the window.
                if (WinMain* main = WinMain::instanceIfExists())
                    main->SegButtWinBtmod->setSegmentSelected(true);
            }
            return;
        }
        // No window: the main window's switch is simply turned off.
        if (WinMain* main = WinMain::instanceIfExists())
            main->SegButtWinBtmod->setSegmentSelected(false);
    };
    h.isVisible = [] { return instanceIfExists() && instanceIfExists()->isVisible(); };
    // Lets other parts of the program ask whether this window's commands are running, without
    // building the window.
    App::get().BtmodEnCours = [] { return instanceIfExists() && instanceIfExists()->running(); };
}

WinBtmod* WinBtmod::get()
{
    if (!theWinBtmod()) {
        theWinBtmod() = new WinBtmod();
        // Runs only for a newly built window, after the constructor, so it can place the window
        // and fill its controls.
        theWinBtmod()->Event_Opening();
    }
    return theWinBtmod();
}

WinBtmod* WinBtmod::instanceIfExists()
{
    return theWinBtmod();
}

QString& WinBtmod::xattrProgram()
{
    static QString program;
    if (program.isEmpty()) {
        const QString folder = QCoreApplication::applicationDirPath();
        // Searched once per program run: the static keeps the first answer, including the fallback
        // path.
        program = Perm::findXattrProgram(folder);
        // Missing: the run names the place beside the application in its failure.
        if (program.isEmpty())
            program = folder + QLatin1Char('/') + Perm::kXattrProgramName;
    }
    return program;
}

WinBtmod::WinBtmod()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Paired with the QPointer in theWinBtmod: a closed window is gone, and reopening builds a new
    // one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Localisation::Btn_WinBm());
    setFixedSize(Perm::kWinBtmodSize);

    // Created in their stacking order, each in front of those before it.
    GroupBoxDirUdavi = new QGroupBox(Localisation::GrBoxDirUdavi(), this);
    place(GroupBoxDirUdavi, 20, 14, 384, 103, {true, true, true, false});
    GroupBoxDirUdavi->setToolTip(Localisation::GrBoxElt_HT());
    // Positions inside the group box are given in window coordinates.
    const QPoint box = GroupBoxDirUdavi->pos();
    PushButtBmDoss = pushButton(GroupBoxDirUdavi, Localisation::Btn_ChoisirDoss());
    // PushButtBmDoss, at window x 238 with the box at x 20, gets x 218 inside the box.
    place(PushButtBmDoss, 238 - box.x(), 82 - box.y(), 152, 20, {false, true, true, false});
    StTextDossDirUdavi = label(GroupBoxDirUdavi, QString());
    place(StTextDossDirUdavi, 34 - box.x(), 39 - box.y(), 361, 40, {true, true, true, false});
    StTextDossDirUdavi->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StTextDossDirUdavi->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StTextDossDirUdavi->setWordWrap(false);
    QFont pathFont = StTextDossDirUdavi->font();
    pathFont.setPointSize(12);
    StTextDossDirUdavi->setFont(pathFont);
    PushButtBmFich = pushButton(GroupBoxDirUdavi, Localisation::Btn_ChoisirFich());
    place(PushButtBmFich, 74 - box.x(), 82 - box.y(), 152, 20, {false, true, true, false});
    PushButtTrait = pushButton(this, Localisation::Btn_Traiter());
    place(PushButtTrait, 284, 380, 120, 20, {false, false, true, true});
    // Holds the keys when no control may, from the program only: neither Tab nor a click reaches it.
    CanvFocus = new QWidget(this);
    place(CanvFocus, 408, 0, 16, 20, {false, true, true, false});
    CheckBoxInclElts = checkBox(this, Localisation::ChBoxInclElts());
    place(CheckBoxInclElts, 20, 271, 384, 20, {true, true, true, false});
    PopMenuUser = new QComboBox(this);
    place(PopMenuUser, 20, 152, 120, 20);
    PopMenuGroup = new QComboBox(this);
    place(PopMenuGroup, 152, 152, 120, 20);
    LabelUser = label(this, Localisation::StTextUser());
    place(LabelUser, 20, 129, 120, 20);
    LabelGroup = label(this, Localisation::StTextGroup());
    place(LabelGroup, 152, 129, 120, 20);
    LabelTous = label(this, Localisation::StTextTous());
    place(LabelTous, 284, 129, 120, 20);
    // Columns 0, 1 and 2 hold the owner, group and others bits; in each column the R, W and X
    // boxes sit 36 pixels apart, so the group's W box is at x 200.
    const std::array<int, 3> columns{32, 164, 296};
    const std::array<const char*, 3> letters{" R", " W", " X"};
    std::array<std::array<QLabel*, 3>, 3> letterLabels{};
    for (int c = 0; c < 3; ++c) {
        std::array<QCheckBox*, 3> boxes{};
        for (int b = 0; b < 3; ++b) {
            auto* member = new QCheckBox(this);
            // The third state is the one InitChBoxRWX sets; LireUsrGrpPerm only ever sets the
            // other two.
            member->setTristate(true);
            place(member, columns[c] + 36 * b, 199, 30, 20);
            boxes[b] = member;
            letterLabels[c][b] = label(this, QString::fromLatin1(letters[b]));
            place(letterLabels[c][b], columns[c] + 36 * b, 180, 30, 20);
        }
        // rd_, wr_ and xc_ are indexed by class 0 to 2, the order LireUsrGrpPerm fills from the
        // mode's bits.
        rd_[c] = boxes[0];
        wr_[c] = boxes[1];
        xc_[c] = boxes[2];
    }
    CheckBoxEffACL = checkBox(this, Localisation::ChBoxEffACL());
    place(CheckBoxEffACL, 20, 335, 198, 20);
    CheckBoxEffXattrs = checkBox(this, Localisation::ChBoxEffXattrs());
    place(CheckBoxEffXattrs, 230, 335, 174, 20);
    CheckBoxDeVerr = checkBox(this, Localisation::ChBoxDeVerr());
    place(CheckBoxDeVerr, 20, 303, 198, 20, {true, true, true, false});
    PushButtPasUGrwx = pushButton(this, Localisation::Btn_PasUGrwx());
    place(PushButtPasUGrwx, 20, 231, 384, 20, {true, true, true, false});
    CheckBoxPressPap = checkBox(this, Localisation::Btn_PressPap());
    place(CheckBoxPressPap, 88, 380, 160, 20, {false, false, true, true});
    CheckBoxPressPap->setToolTip(Localisation::ChBox_PressPapBtmod_HT());
    CheckBoxUseSudo = checkBox(this, Localisation::ChBoxUseSudo());
    place(CheckBoxUseSudo, 230, 303, 174, 20);
    CheckBoxUseSudo->setToolTip(Localisation::ChBoxUseSudo_HT());
    CanvDrag = new Fncts::DropHighlight(this);

    // Tab order: the group box's controls after it, the grid column by column, the hidden ones never.
    QList<QWidget*> order{GroupBoxDirUdavi, PushButtBmFich, PushButtBmDoss,
                          CanvFocus,        PopMenuUser,    PopMenuGroup};
    for (int c = 0; c < 3; ++c)
        order << rd_[c] << wr_[c] << xc_[c];
    order << PushButtPasUGrwx << CheckBoxInclElts << CheckBoxDeVerr << CheckBoxUseSudo << CheckBoxEffACL
          << CheckBoxEffXattrs << CheckBoxPressPap << PushButtTrait;
    Fncts::SetKeyOrder(order);

    pathLabel_ = new Fncts::PathLabel(StTextDossDirUdavi, QStringLiteral("WinBtmod"));
    runner_ = new Perm::PermRunner(this);
    // The runner is a child of the window, and closeEvent keeps the window open while it runs, so
    // finished() always finds runEnded.
    connect(runner_, &Perm::PermRunner::finished, this, &WinBtmod::runEnded);

    connect(PushButtTrait, &QPushButton::clicked, this, &WinBtmod::PushButtTrait_Pressed);
    connect(PushButtBmFich, &QPushButton::clicked, this, &WinBtmod::PushButtBmFich_Pressed);
    connect(PushButtBmDoss, &QPushButton::clicked, this, &WinBtmod::PushButtBmDoss_Pressed);
    connect(PushButtPasUGrwx, &QPushButton::clicked, this, &WinBtmod::PushButtPasUGrwx_Pressed);
    // clicked, not toggled: only a user's click calls these slots. A setChecked call from the
    // program does not, which is why Event_Opening calls CheckBoxPressPap_ValueChanged itself.
    connect(CheckBoxInclElts, &QCheckBox::clicked, this, &WinBtmod::CheckBoxInclElts_ValueChanged);
    connect(CheckBoxEffXattrs, &QCheckBox::clicked, this, &WinBtmod::CheckBoxEffXattrs_ValueChanged);
    connect(CheckBoxPressPap, &QCheckBox::clicked, this, &WinBtmod::CheckBoxPressPap_ValueChanged);
    GroupBoxDirUdavi->setAcceptDrops(true);
    // Drops land on the group box; its drag and drop events are routed to eventFilter.
    GroupBoxDirUdavi->installEventFilter(this);

    // The Escape key stops a job only while otherJobRunning says one is running.
    Fncts::InstallEscStop(this, [this] { return otherJobRunning(); });
    Shell::addToolWindowEnableHook(QStringLiteral("WinBtmod"), this, [this] { applyEnabling(); });
    // The callback names this window as the front one only when the blocking code reports that no
    // dialog is up.
    blocking_ = Fncts::AttachBlockUi(this, [](bool noDialog) {
        if (noDialog)
            App::get().NomFenetrFront = QStringLiteral("WinBtmod");
    });
    blocking_->opening();
}

QCheckBox* WinBtmod::ChBoxRd(qint64 index) const
{
    // An index outside 0 to 2 returns nullptr, which the caller must check; ChBoxWr and ChBoxXc
    // behave the same.
    return index >= 0 && index < 3 ? rd_[size_t(index)] : nullptr;
}

QCheckBox* WinBtmod::ChBoxWr(qint64 index) const
{
    return index >= 0 && index < 3 ? wr_[size_t(index)] : nullptr;
}

QCheckBox* WinBtmod::ChBoxXc(qint64 index) const
{
    return index >= 0 && index < 3 ? xc_[size_t(index)] : nullptr;
}

QLabel* WinBtmod::LabBlockUI(qint64 index) const
{
    // Null when no blocking UI is attached; otherwise blocking_ answers for the index.
    return blocking_ ? blocking_->member(int(index)) : nullptr;
}

void WinBtmod::StTextEcrire(const QString& text)
{
    pathLabel_->StTextEcrire(text);
}

bool WinBtmod::running() const
{
    return runner_->isRunning();
}

// ---- Opening and closing

void WinBtmod::Event_Opening()
{
    Fncts::DecPosCtrl(this);
    App& app = App::get();
    // The saved rectangle is fitted to the first screen's size, or to an empty QSize when no
    // screen is reported. Only its left and top are written back; the size is always
    // kWinBtmodSize.
    Settings::WindowRect& saved = app.KeptAppSettings.WDirUdaviPos;
    const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
    const QSize display = screens.isEmpty() ? QSize() : screens.first().geometry.size();
    const QRect rect = Perm::openingRect(QRect(saved.Left, saved.Top, saved.Width, saved.Height), display);
    saved.Left = qint16(rect.left());
    saved.Top = qint16(rect.top());
    setGeometry(QRect(rect.topLeft(), Perm::kWinBtmodSize));
    // No drop highlight shows until a drag enters the group box.
    CanvDrag->park();
    if (WinMain* main = WinMain::instanceIfExists()) {
        if (!main->SegButtWinBtmod->segmentSelected())
            main->SegButtWinBtmod->setSegmentSelected(true);
    }
    StTextEcrire(Localisation::Txt_Attente());
    CheckBoxPressPap->setChecked(app.KeptAppSettings.WinBtPressPap);
    // setChecked does not emit clicked, so the button caption is brought in line by hand.
    CheckBoxPressPap_ValueChanged();
    // The popups must be filled first: InitChBoxRWX selects row 0, and setCurrentIndex(0) on an
    // empty combo box selects nothing.
    CreerPopupM();
    InitChBoxRWX();
}

void WinBtmod::FermFenetr()
{
    // Saves the whole frame and the clipboard choice; reached only through saveState when a close
    // goes through.
    const QRect r = geometry();
    App::get().KeptAppSettings.WDirUdaviPos =
        Settings::WindowRect{qint16(r.left()), qint16(r.top()), qint16(r.width()), qint16(r.height())};
    App::get().KeptAppSettings.WinBtPressPap = CheckBoxPressPap->isChecked();
}

void WinBtmod::closeEvent(QCloseEvent* event)
{
    // The commands still running belong to this window: it stays until they have ended.
    if (running()) {
        Fncts::BeepNbT(1);
        event->ignore();
        return;
    }
    Fncts::ToolWindowClosing parts = WinMain::toolWindowClosing();
    // ToolWindowCancelClosing gets the focus canvas and the two callbacks; a true answer keeps the
    // window open, and the event is ignored.
    parts.focusCanvas = CanvFocus;
    parts.deselectSegment = [] {
        if (WinMain* main = WinMain::instanceIfExists()) {
            if (main->SegButtWinBtmod->segmentSelected())
                main->SegButtWinBtmod->setSegmentSelected(false);
        }
    };
    parts.saveState = [this] { FermFenetr(); };
    if (Fncts::ToolWindowCancelClosing(this, App::get().Quitting, parts))
        event->ignore();
    else
        event->accept();
}

void WinBtmod::applyEnabling()
{
    // One answer covers all the controls. The folder flag and the states of the include and
    // clipboard boxes are passed in, and the button caption comes back with the enabling.
    const Shell::WinBtmodEnabling e = Shell::winBtmodEnabling(
        Fncts::DrapMenu, {DpEltPermDoss, CheckBoxInclElts->isChecked(), CheckBoxPressPap->isChecked()});
    for (QWidget* w : {static_cast<QWidget*>(PushButtBmFich), static_cast<QWidget*>(PushButtBmDoss),
                       static_cast<QWidget*>(PopMenuUser), static_cast<QWidget*>(PopMenuGroup)})
        w->setEnabled(e.controls);
    for (int c = 0; c < 3; ++c) {
        rd_[c]->setEnabled(e.controls);
        wr_[c]->setEnabled(e.controls);
        xc_[c]->setEnabled(e.controls);
    }
    PushButtPasUGrwx->setEnabled(e.controls);
    CheckBoxInclElts->setEnabled(e.checkBoxInclElts);
    CheckBoxDeVerr->setEnabled(e.checkBoxDeVerr);
    for (QCheckBox* box : {CheckBoxUseSudo, CheckBoxEffACL, CheckBoxEffXattrs, CheckBoxPressPap})
        box->setEnabled(e.controls);
    PushButtTrait->setText(e.pushButtTrait);
}

// ---- Owner, group and permission boxes

void WinBtmod::CreerPopupM()
{
    const Perm::AccountLists lists =
        Perm::buildAccountLists(Platform::userAccounts(), Platform::groupAccounts());
    TabUsers = lists.tabUsers;
    TabGroups = lists.tabGroups;
    // Blocked so filling the popups sends no index-change signals.
    const QSignalBlocker userBlock(PopMenuUser);
    const QSignalBlocker groupBlock(PopMenuGroup);
    PopMenuUser->addItem(Perm::kNoChangeRow);
    for (const QString& name : TabUsers) {
        // A separator also takes a row, so each TabUsers entry sits one row below its index, after
        // the no-change row.
        if (name == Perm::kSeparatorEntry)
            PopMenuUser->insertSeparator(PopMenuUser->count());
        else
            PopMenuUser->addItem(name);
    }
    PopMenuGroup->addItem(Perm::kNoChangeRow);
    PopMenuGroup->addItems(TabGroups);
}

void WinBtmod::InitChBoxRWX()
{
    // Row 0 of each popup is kNoChangeRow, and every box goes back to the third state.
    PopMenuUser->setCurrentIndex(0);
    PopMenuGroup->setCurrentIndex(0);
    for (int c = 0; c < 3; ++c) {
        rd_[c]->setCheckState(Qt::PartiallyChecked);
        wr_[c]->setCheckState(Qt::PartiallyChecked);
        xc_[c]->setCheckState(Qt::PartiallyChecked);
    }
}

void WinBtmod::LireUsrGrpPerm()
{
    const Platform::FileStatus status = EltPerm.status();
    // The commands will change this very item or nothing.
    eltId_ = status.exists ? status.id() : Platform::ItemId();
    const quint32 mode = status.mode;
    PopMenuUser->setCurrentIndex(status.exists ? Perm::popupRowOf(TabUsers, Platform::userName(status.uid))
                                               : 0);
    // Mode 0640, for example, checks owner R and W, group R only, and no box for others.
    rd_[0]->setCheckState(bitState(mode, 0400));
    wr_[0]->setCheckState(bitState(mode, 0200));
    xc_[0]->setCheckState(bitState(mode, 0100));
    PopMenuGroup->setCurrentIndex(status.exists ? Perm::popupRowOf(TabGroups, Platform::groupName(status.gid))
                                                : 0);
    rd_[1]->setCheckState(bitState(mode, 040));
    wr_[1]->setCheckState(bitState(mode, 020));
    xc_[1]->setCheckState(bitState(mode, 010));
    rd_[2]->setCheckState(bitState(mode, 04));
    wr_[2]->setCheckState(bitState(mode, 02));
    xc_[2]->setCheckState(bitState(mode, 01));
}

void WinBtmod::PushButtPasUGrwx_Pressed()
{
    InitChBoxRWX();
}

void WinBtmod::CheckBoxInclElts_ValueChanged()
{
    // Removing errors only makes sense when the folder's contents are included, so the box follows
    // the include box.
    CheckBoxDeVerr->setEnabled(CheckBoxInclElts->isChecked());
}

void WinBtmod::CheckBoxEffXattrs_ValueChanged()
{
    // The warning appears on checking only; unchecking is silent.
    if (CheckBoxEffXattrs->isChecked())
        Fncts::MyDialogBox(Localisation::Txt_AlertXattrs(), QString(), Localisation::Btn_Ok(), QString(),
                           QString(), Fncts::IconCaution, this, true);
}

void WinBtmod::CheckBoxPressPap_ValueChanged()
{
    // Until AinitProg is set the caption stays as the constructor made it.
    if (!Fncts::AinitProg)
        return;
    PushButtTrait->setText(CheckBoxPressPap->isChecked() ? Localisation::Btn_PressPap()
                                                         : Localisation::Btn_Traiter());
}

// ---- Choosing the item

void WinBtmod::PushButtBmFich_Pressed()
{
    // Shift-click reveals the current item instead of choosing one, and beeps when there is none
    // or it no longer exists. The folder button below does the same.
    if (Platform::modifiers().current().shift) {
        if (Fncts::PasNil_Existe_Alias(EltPerm, false))
            Fncts::RevealEltFinder(EltPerm);
        else
            Fncts::BeepNbT(1);
        return;
    }
    ActButtEltBm({}, false);
}

void WinBtmod::PushButtBmDoss_Pressed()
{
    if (Platform::modifiers().current().shift) {
        if (Fncts::PasNil_Existe_Alias(EltPerm, false))
            Fncts::RevealEltFinder(EltPerm);
        else
            Fncts::BeepNbT(1);
        return;
    }
    ActButtEltBm({}, true);
}

void WinBtmod::ActButtEltBm(const Platform::FileItem& given, bool folderWanted)
{
    Platform::FileItem item = given;
    // Only a click has no given item: a drop always passes one, so folderWanted picks the chooser
    // kind only here. A cancelled chooser leaves everything as it was.
    if (item.isNull()) {
        const Platform::FileItem start = chooserStart(EltPerm);
        item = folderWanted ? Fncts::MyDialogFolder(start, Localisation::Txt_SelectDossier(), nullptr, true)
                            : Fncts::MyDialogLoad(start, Localisation::Txt_SelectFichier(),
                                                  FileTypes::Any().toString(), nullptr, true);
        if (item.isNull())
            return;
    }
    // chmod, chown and setfacl act through a link: the window takes the item they will change, as a drop
    // does, and refuses a link that leads nowhere the same way.
    item = Fncts::ResolveGivenItem(item);
    // The commands take the path with no link on the way, links in the folders above included: what a
    // link leads to now is the item; a link swapped in later is refused when the commands run.
    if (!item.isNull())
        item = Platform::FileItem(Platform::canonicalPath(item.path()));
    // A link leading nowhere, or a path that canonicalPath cannot resolve, is refused with a beep
    // and the note.
    if (item.isNull()) {
        refuseItem();
        return;
    }
    StTextEcrire(Fncts::AbsPath_f(item, true));
    // The state is set in order: label, item, folder flag, the two dependent boxes, and then the
    // owner, group and bits of the item now held.
    EltPerm = Fncts::GetItemMoT_f(item, false);
    DpEltPermDoss = Fncts::IsDoss_f(EltPerm);
    CheckBoxInclElts->setEnabled(DpEltPermDoss);
    CheckBoxDeVerr->setEnabled(DpEltPermDoss && CheckBoxInclElts->isChecked());
    LireUsrGrpPerm();
}

bool WinBtmod::eventFilter(QObject* watched, QEvent* event)
{
    // Only the group box's drag and drop events are taken; each one handled here is consumed by
    // returning true.
    if (watched != GroupBoxDirUdavi)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
        dragEntered(static_cast<QDragEnterEvent*>(event));
        return true;
    case QEvent::DragLeave:
        CanvDrag->park();
        return true;
    case QEvent::Drop:
        dropped(static_cast<QDropEvent*>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void WinBtmod::dragEntered(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QList<QUrl> urls = data && data->hasUrls() ? data->urls() : QList<QUrl>{};
    // Exactly one dropped URL and an enabled chooser: two files dropped together are ignored, and
    // no highlight shows.
    bool accept = PushButtBmFich->isEnabled() && urls.size() == 1;
    if (accept) {
        const Platform::FileItem item = Platform::FileItem::fromUrl(urls.constFirst());
        // The item must exist, and its kind, link status and extension must pass RetAcceptFilDrop
        // against the accepted extensions.
        accept = Fncts::PasNil_Existe_Alias(item, false) &&
                 Fncts::RetAcceptFilDrop(Fncts::IsDoss_f(item), item.isAlias(),
                                         Fncts::Extension_f(item, true), true, true, acceptedExtensions());
    }
    if (!accept) {
        event->ignore();
        return;
    }
    CanvDrag->showOver(GroupBoxDirUdavi);
    event->acceptProposedAction();
}

void WinBtmod::dropped(QDropEvent* event)
{
    CanvDrag->park();
    // Accepted before checking: the window's state or the item may have changed since the drag
    // entered, so both are checked again below.
    event->acceptProposedAction();
    if (!PushButtBmFich->isEnabled()) {
        // A window whose chooser is disabled only beeps; an item that has gone away also gets the
        // note from refuseItem.
        Fncts::BeepNbT(1);
        return;
    }
    const QMimeData* data = event->mimeData();
    const QList<QUrl> urls = data && data->hasUrls() ? data->urls() : QList<QUrl>{};
    Platform::FileItem item;
    if (urls.size() == 1) {
        const Platform::FileItem dropped = Platform::FileItem::fromUrl(urls.constFirst());
        if (Fncts::PasNil_Existe_Alias(dropped, false))
            item = dropped;
    }
    if (!item.isNull()) {
        ActButtEltBm(item, true);
        return;
    }
    refuseItem();
}

void WinBtmod::refuseItem()
{
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_DropQueFichDoss(), QString(), Localisation::Btn_Ok(), QString(),
                       QString(), Fncts::IconNote, nullptr, true);
}

// ---- The process button

bool WinBtmod::otherJobRunning() const
{
    const App& app = App::get();
    const Shell::ToolWindowsOpen open = Shell::AppCommands::toolWindowsOpen();
    // The cleaning and alias jobs count only while their windows are open and their hooks are set.
    return app.TraitEnCours || (open.clDoss && app.NettoiEnCours && app.NettoiEnCours()) ||
           (open.alDoss && app.AliasEnCours && app.AliasEnCours());
}

void WinBtmod::PushButtTrait_Pressed()
{
    if (otherJobRunning()) {
        // A press during another job asks it to stop: the flag is set once, and further presses do
        // nothing until it is cleared.
        if (Fncts::ArretUrg)
            return;
        Fncts::ArretUrg = true;
        Fncts::PlayT(Fncts::Zoum(), true);
        Fncts::Pause(10, false);
        return;
    }
    // This window's own commands are still out: a second run would race them.
    if (running()) {
        Fncts::BeepNbT(1);
        return;
    }
    // No item chosen: the window is reset to its waiting text, and a note is shown.
    if (EltPerm.isNull()) {
        StTextEcrire(Localisation::Txt_Attente());
        DpEltPermDoss = false;
        CheckBoxInclElts->setEnabled(false);
        CheckBoxDeVerr->setEnabled(false);
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(Localisation::Txt_AucunEltSelect(), QString(), Localisation::Btn_Ok(), QString(),
                           QString(), Fncts::IconNote, nullptr, true);
        return;
    }
    const bool isFolder = Fncts::IsDoss_f(EltPerm);
    // The item may have changed kind since it was chosen, so the flag and the dependent boxes are
    // read again before composing.
    if (isFolder != DpEltPermDoss) {
        DpEltPermDoss = isFolder;
        CheckBoxInclElts->setEnabled(DpEltPermDoss);
        CheckBoxDeVerr->setEnabled(DpEltPermDoss && CheckBoxInclElts->isChecked());
    }
    ChgtUsrGrpPerm(EltPerm, DpEltPermDoss);
}

QString WinBtmod::RetCodePerm(int classIndex) const
{
    if (classIndex < 0 || classIndex > 2)
        return Perm::RetCodePerm(classIndex, {Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Checked});
    return Perm::RetCodePerm(classIndex, {rd_[classIndex]->checkState(), wr_[classIndex]->checkState(),
                                          xc_[classIndex]->checkState()});
}

void WinBtmod::ChgtUsrGrpPerm(const Platform::FileItem& item, bool isFolder)
{
    Perm::PermChoices choices;
    choices.path = QFile::decodeName(item.path());
    choices.isFolder = isFolder;
    choices.useSudo = CheckBoxUseSudo->isChecked();
    choices.inclElts = CheckBoxInclElts->isChecked();
    choices.deVerr = CheckBoxDeVerr->isChecked();
    choices.effXattrs = CheckBoxEffXattrs->isChecked();
    choices.effAcl = CheckBoxEffACL->isChecked();
    // Row 0 is the no-change row: owner and group stay empty unless another row is selected.
    if (PopMenuUser->currentIndex() > 0)
        choices.owner = PopMenuUser->currentText();
    if (PopMenuGroup->currentIndex() > 0)
        choices.group = PopMenuGroup->currentText();
    for (int c = 0; c < 3; ++c)
        choices.boxes[c] = {rd_[c]->checkState(), wr_[c]->checkState(), xc_[c]->checkState()};
    choices.xattrProgram = xattrProgram();
    // The raw path bytes and the identity read in LireUsrGrpPerm go with the commands, for the
    // runner's check of the target.
    choices.target = {item.path(), eltId_};
    const QList<Perm::PermCommand> commands = Perm::composePermCommands(choices);

    // Choices that change nothing produce no commands, and the user gets a note instead of a run.
    if (commands.isEmpty()) {
        Fncts::MyDialogBox(Localisation::Txt_AucuneOpEffect(), QString(), Localisation::Btn_Ok(), QString(),
                           QString(), Fncts::IconNote, this, true);
        return;
    }
    // A name whose bytes are not UTF-8 cannot pass to a command intact: nothing is copied or run for
    // another path.
    if (QFile::encodeName(choices.path) != item.path()) {
        reportFailure(QString());
        return;
    }
    // A line naming a missing program could run neither pasted into a terminal nor here.
    const QString missing = Perm::missingProgram(commands);
    if (!missing.isEmpty()) {
        reportMissingProgram(missing, CheckBoxPressPap->isChecked());
        return;
    }
    // The clipboard path neither asks for confirmation nor runs anything; it copies the line and
    // plays a sound.
    if (CheckBoxPressPap->isChecked()) {
        Fncts::PressPapTxt(Perm::clipboardLine(commands, choices.useSudo));
        Fncts::PlayT(Fncts::Bop(), true);
        return;
    }
    const int answer =
        Fncts::MyDialogBox(Localisation::Txt_AlertTraitBtmod(), QString(), Localisation::Btn_Traiter(),
                           Localisation::Btn_Annuler(), QString(), Fncts::IconNote, this, true);
    // Only the dialog's run answer starts the runner; a run already out was turned away by the
    // running() check above.
    if (answer != Platform::DiagAction)
        return;
    runner_->start(commands, choices.useSudo);
}

void WinBtmod::runEnded(const QString& outcome)
{
    // The runner's text is only compared here; the user sees a sound on success and a fixed dialog
    // otherwise.
    if (outcome == Perm::kSuccesCdeShell) {
        Fncts::PlayT(Fncts::Bop(), true);
        return;
    }
    // The missing-program case is checked before any other failure, because a run that failed this
    // way ran no command.
    if (!runner_->missingProgram().isEmpty()) {
        reportMissingProgram(runner_->missingProgram(), false);
        return;
    }
    // A mode the file system did not keep is our own finding, not a command's output: it is named.
    QString explanation;
    if (const auto& mode = runner_->modeNotKept())
        explanation = Localisation::fill(Localisation::Txt_ModeNonGarde(),
                                         {Perm::modeText(mode->wanted), Perm::modeText(mode->found)});
    // With no mode finding the explanation stays empty, and the dialog shows only the general
    // failure text.
    reportFailure(explanation);
}

void WinBtmod::reportFailure(const QString& explanation)
{
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_PbBtmod(), explanation, Localisation::Btn_Ok(), QString(), QString(),
                       Fncts::IconNote, this, true);
}

void WinBtmod::reportMissingProgram(const QString& program, bool clipboard)
{
    // For the clipboard the program's name is the main message. For a run, the general failure
    // text comes first and the name is the detail.
    const QString named = Localisation::fill(Localisation::Txt_ProgIntrouvable(), {program});
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(clipboard ? named : Localisation::Txt_PbBtmod(), clipboard ? QString() : named,
                       Localisation::Btn_Ok(), QString(), QString(), Fncts::IconNote, this, true);
}
