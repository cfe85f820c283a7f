/*
 * Builds the attachment-link tool window and keeps one instance in a shared QPointer. get()
 * creates it on demand; showWindow() runs Event_Opening only on a window not yet opened, and an
 * accepted close nulls the pointer so the next show builds a fresh window. The constructor lays
 * out every control at fixed design rectangles and wires the button, the event filter, the Esc
 * rule and the enable hook. Drops on the group box are vetted in eventFilter and handled after the
 * event returns. Both that path and the button call Shell::ActSuppLienPj with the check box's
 * state. Event_Opening reads the place and the box from KeptAppSettings, and FermFenetr writes
 * them back.
 */
#include "WinFncts.h"

#include "App.h"
#include "AppCommands.h"
#include "AttachmentLinks.h"
#include "BlockLabel.h"
#include "ColonPath.h"
#include "DropHighlight.h"
#include "DropRule.h"
#include "FileTypes.h"
#include "FnctsDelete.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FrameRules.h"
#include "FrameUi.h"
#include "Localisation.h"
#include "MenuBar1.h"
#include "PathLabel.h"
#include "Seams.h"
#include "SegmentedButton.h"
#include "ShellHooks.h"
#include "ToolWindowFrame.h"
#include "WinFnctsLogic.h"
#include "WinMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// A function-local static, shared by get(), instanceIfExists() and closeEvent. A QPointer also
// turns null by itself when the window is destroyed.
QPointer<WinFncts>& theWinFncts()
{
    static QPointer<WinFncts> w;
    return w;
}

// Null data or data without URLs gives an empty list. Otherwise each URL becomes one FileItem, in
// order.
QList<Platform::FileItem> itemsOf(const QMimeData* data)
{
    QList<Platform::FileItem> items;
    if (!data || !data->hasUrls())
        return items;
    for (const QUrl& url : data->urls())
        items.append(Platform::FileItem::fromUrl(url));
    return items;
}

// The drag is taken at its first item that is an existing file, folder or alias.
bool dragAcceptable(const QMimeData* data)
{
    // FileTypes::Any() gives a ';'-separated extension string, split once here. Each item is then
    // tested by its folder flag, alias flag and extension, and one passing item accepts the whole
    // drag.
    const QStringList any = FileTypes::Any().Extensions.split(u';');
    for (const Platform::FileItem& item : itemsOf(data)) {
        if (Fncts::PasNil_Existe_Alias(item, false) &&
            Fncts::RetAcceptFilDrop(Fncts::IsDoss_f(item), item.isAlias(), Fncts::Extension_f(item, true),
                                    true, true, any))
            return true;
    }
    return false;
}

Platform::FileItem derEltSuppPj()
{
    // An empty setting yields a null item rather than resolving an empty path.
    const QString path = App::get().KeptAppSettings.DerEltSuppPj;
    return path.isEmpty() ? Platform::FileItem() : Fncts::GetFitemAbsPath(path, false);
}

SegmentedButton* windowSwitch()
{
    // Null when no main window exists; callers then leave the switch alone.
    WinMain* main = WinMain::instanceIfExists();
    return main ? main->SegButtWinFncts : nullptr;
}

} // namespace

WinFncts* WinFncts::get()
{
    return Fncts::MakeOnce(theWinFncts(), [] { return new WinFncts(); });
}

WinFncts* WinFncts::instanceIfExists()
{
    return theWinFncts();
}

void WinFncts::showWindow()
{
    WinFncts* w = get();
    // Only a window whose opening has not run yet gets Event_Opening passed as its opening step.
    Fncts::ShowToolWindow(w, !w->opened_, [w] { w->Event_Opening(); });
}

WinFncts::WinFncts() : QMainWindow(nullptr)
{
    // An accepted close destroys the window, so anything that must outlive it goes to the settings
    // in FermFenetr.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WinFncts"));
    setWindowTitle(Localisation::Btn_WinFncts());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMenuBar(Shell::MenuBar1::get().createMenuBar(this));

    auto* c = new QWidget(this);
    c->setObjectName(QStringLiteral("WinFnctsContent"));
    // The content keeps the design size of 520×169; the window adds the menu bar's height on top
    // of that.
    c->setFixedSize(ItemOps::kWinFnctsSize);
    setCentralWidget(c);
    const auto place = [](QWidget* w, const QRect& designed, Fncts::Locks locks) {
        w->setGeometry(designed);
        Fncts::SetLocks(w, locks);
    };

    GroupBoxSuppLienPj = new QGroupBox(Localisation::GrBoxSuppLienPj(), c);
    GroupBoxSuppLienPj->setObjectName(QStringLiteral("GroupBoxSuppLienPj"));
    GroupBoxSuppLienPj->setToolTip(Localisation::GrBoxDoss_HT());
    place(GroupBoxSuppLienPj, QRect(20, 14, 480, 103), {true, true, true, false});

    PushButtSuppAtLnk = new QPushButton(Localisation::Btn_ChoisirFich(), GroupBoxSuppLienPj);
    PushButtSuppAtLnk->setObjectName(QStringLiteral("PushButtSuppAtLnk"));
    PushButtSuppAtLnk->setAutoDefault(false);
    // Window coordinates less the group box's origin (20, 14).
    place(PushButtSuppAtLnk, QRect(334 - 20, 82 - 14, 152, 24), {false, true, true, false});

    StTextDerEltSuppPj = new QLabel(GroupBoxSuppLienPj);
    StTextDerEltSuppPj->setObjectName(QStringLiteral("StTextDerEltSuppPj"));
    StTextDerEltSuppPj->setTextFormat(Qt::PlainText);
    StTextDerEltSuppPj->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StTextDerEltSuppPj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = StTextDerEltSuppPj->font();
    font.setPointSize(12);
    StTextDerEltSuppPj->setFont(font);
    QPalette palette = StTextDerEltSuppPj->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    StTextDerEltSuppPj->setPalette(palette);
    place(StTextDerEltSuppPj, QRect(34 - 20, 39 - 14, 457, 40), {true, true, true, false});
    // The label's text is written and read back through this PathLabel; the button's Shift path
    // compares RetPath() against the waiting text.
    pathLabel_ = new Fncts::PathLabel(StTextDerEltSuppPj, QStringLiteral("WinFncts"));

    // Takes the keys from the program only: neither Tab nor a click reaches what shows nothing.
    CanvFocus = new QWidget(c);
    CanvFocus->setObjectName(QStringLiteral("CanvFocus"));
    CanvFocus->setAttribute(Qt::WA_MacShowFocusRect, false);
    place(CanvFocus, QRect(504, 0, 16, 20), {false, true, true, false});

    CheckBoxConfSuppLienPj = new QCheckBox(Localisation::ChBoxConfSupp(), c);
    CheckBoxConfSuppLienPj->setObjectName(QStringLiteral("CheckBoxConfSuppLienPj"));
    place(CheckBoxConfSuppLienPj, QRect(20, 129, 300, 20), {true, true, false, false});

    CanvDrag = new Fncts::DropHighlight(c);
    // A width and height of -1 start the highlight parked, until a drag enters the group box.
    AffCanvDrag(0, 18, -1, -1, true, true, false, false);

    Fncts::SetKeyOrder({PushButtSuppAtLnk, CheckBoxConfSuppLienPj, CanvFocus});

    connect(PushButtSuppAtLnk, &QPushButton::clicked, this, &WinFncts::PushButtSuppAtLnk_Pressed);
    // Drag and drop on the box go through eventFilter. The box accepts drops only once
    // Event_Opening has run.
    GroupBoxSuppLienPj->installEventFilter(this);

    // Absent NettoiEnCours or AliasEnCours callbacks count as no job running, which is why each is
    // tested before being called.
    Fncts::InstallEscStop(this, [] {
        const App& app = App::get();
        const Shell::ToolWindowsOpen open = Shell::AppCommands::toolWindowsOpen();
        Fncts::JobFlags flags;
        flags.traitEnCours = app.TraitEnCours;
        flags.nettoiEnCours = app.NettoiEnCours && app.NettoiEnCours();
        flags.clDossOpen = open.clDoss;
        flags.aliasEnCours = app.AliasEnCours && app.AliasEnCours();
        flags.alDossOpen = open.alDoss;
        return Fncts::escWindowBusy(Fncts::EscWindow::Other, flags);
    });
    // Both controls follow Fncts::DrapMenu, so the button is disabled while the program is busy,
    // and drags are then refused.
    Shell::addToolWindowEnableHook(QStringLiteral("WinFncts"), this, [this] {
        PushButtSuppAtLnk->setEnabled(Fncts::DrapMenu);
        CheckBoxConfSuppLienPj->setEnabled(Fncts::DrapMenu);
    });

    Fncts::BlockLabelSet* blocking = Fncts::AttachBlockUi(this, [](bool noDialog) {
        if (noDialog)
            App::get().NomFenetrFront = QStringLiteral("WinFncts");
    });
    blocking->opening();
    LabBlockUI = blocking->member(0);
    // With the content at 520×169, the window is 520 wide and 169 plus the menu bar's preferred
    // height tall.
    setFixedSize(ItemOps::kWinFnctsSize.width(),
                 ItemOps::kWinFnctsSize.height() + menuBar()->sizeHint().height());
}

void WinFncts::Event_Opening()
{
    // Set first: any later showWindow() only brings this window forward.
    opened_ = true;
    Fncts::DecPosCtrl(this);
    const Settings::WindowRect& saved = App::get().KeptAppSettings.WFnctsPos;
    const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
    // With no screen listed, display is an invalid QSize of -1×-1. No saved place passes the check
    // then, and the fallback clamps to (0, 0).
    const QSize display = screens.isEmpty() ? QSize() : screens.first().geometry.size();
    const QPoint at = ItemOps::winFnctsOpeningPlace(QRect(saved.Left, saved.Top, saved.Width, saved.Height),
                                                    display, size());
    setGeometry(QRect(at, size()));
    GroupBoxSuppLienPj->setAcceptDrops(true);
    // The main window's switch is turned on only when it is off.
    if (SegmentedButton* s = windowSwitch(); s && !s->segmentSelected())
        s->setSegmentSelected(true);
    // Until an item is handled the label shows the waiting text; the Shift-click reveal is refused
    // while it does.
    StTextEcrire(Localisation::Txt_Attente());
    CheckBoxConfSuppLienPj->setChecked(App::get().KeptAppSettings.WinFsConfSuppLpj);
    // The window's share of the idle state, as the enabling of every window would apply it.
    PushButtSuppAtLnk->setEnabled(Fncts::DrapMenu);
    CheckBoxConfSuppLienPj->setEnabled(Fncts::DrapMenu);
}

void WinFncts::StTextEcrire(const QString& text)
{
    pathLabel_->StTextEcrire(text);
}

void WinFncts::AffCanvDrag(int left, int top, int width, int height, bool lockLeft, bool lockTop,
                           bool lockRight, bool lockBottom)
{
    CanvDrag->AffCanvDrag(left, top, width, height, lockLeft, lockTop, lockRight, lockBottom);
}

void WinFncts::FermFenetr()
{
    Settings::AppSettings& s = App::get().KeptAppSettings;
    const QRect r = geometry();
    s.WFnctsPos =
        Settings::WindowRect{qint16(r.left()), qint16(r.top()), qint16(r.width()), qint16(r.height())};
    s.WinFsConfSuppLpj = CheckBoxConfSuppLienPj->isChecked();
}

void WinFncts::closeEvent(QCloseEvent* event)
{
    // If ToolWindowCancelClosing returns true, the close is ignored and the instance and pointer
    // stay. The main window's closing parts are completed with this window's focus canvas, switch
    // and settings save.
    Fncts::ToolWindowClosing parts = WinMain::toolWindowClosing();
    parts.focusCanvas = CanvFocus;
    parts.deselectSegment = [] {
        if (SegmentedButton* s = windowSwitch(); s && s->segmentSelected())
            s->setSegmentSelected(false);
    };
    parts.saveState = [this] { FermFenetr(); };
    if (Fncts::ToolWindowCancelClosing(this, App::get().Quitting, parts)) {
        event->ignore();
        return;
    }
    // The next showing makes a new window, which runs its opening again.
    theWinFncts() = nullptr;
    event->accept();
}

bool WinFncts::eventFilter(QObject* watched, QEvent* event)
{
    // Only the group box's events are handled here; all others go to the base class.
    if (watched != GroupBoxSuppLienPj)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Accepted only while the button is enabled and dragAcceptable finds an item. The event is
        // consumed either way, so the box does no drop handling of its own.
        if (PushButtSuppAtLnk->isEnabled() && dragAcceptable(drag->mimeData())) {
            CanvDrag->showOver(GroupBoxSuppLienPj);
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        CanvDrag->park();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        CanvDrag->park();
        // The drop is accepted before any checks. The items are copied into the timer's lambda, so
        // they outlive the event.
        drop->acceptProposedAction();
        const QList<Platform::FileItem> dropped = itemsOf(drop->mimeData());
        // The removal asks its questions: it runs once the drag has finished.
        QTimer::singleShot(0, this, [this, dropped] { GroupBoxSuppLienPj_DropObject(dropped); });
        return true;
    }
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

void WinFncts::GroupBoxSuppLienPj_DropObject(const QList<Platform::FileItem>& dropped)
{
    // Checked again because this runs after a zero-delay timer, not inside the drop event.
    if (!PushButtSuppAtLnk->isEnabled()) {
        Fncts::BeepNbT(1);
        return;
    }
    // Missing items are dropped and alias targets added; if nothing is left the drop gives one
    // beep.
    const QList<Platform::FileItem> items = ItemOps::droppedForRemoval(dropped);
    if (items.isEmpty()) {
        Fncts::BeepNbT(1);
        return;
    }
    Shell::ActSuppLienPj(items, CheckBoxConfSuppLienPj->isChecked(), true);
}

void WinFncts::PushButtSuppAtLnk_Pressed()
{
    // Shift turns the button into a reveal of the last item handled. This needs the label past its
    // waiting text and the item still present; otherwise it beeps.
    if (Platform::modifiers().current().shift) {
        const Platform::FileItem last = derEltSuppPj();
        if (pathLabel_->RetPath() != Localisation::Txt_Attente() && Fncts::PasNil_Existe_Alias(last, false))
            Fncts::RevealEltFinder(last);
        else
            Fncts::BeepNbT(1);
        return;
    }
    // An empty item list, from the button whose label asks to choose a file.
    Shell::ActSuppLienPj({}, CheckBoxConfSuppLienPj->isChecked(), true);
}
