/*
 * The folder-window panel: a single tool window whose controls hold the icon-view choices that a
 * rename pass applies to each folder. get makes it on first use, loads the kept settings and
 * places it. Every control change, move and reposition copies the controls and the position back
 * into App's KeptWinIcDoss through keep, guarded by applying_ while controls are set in bulk.
 * Docking decides where the panel sits against the main window, and EnableControls follows the
 * shell's enabling rules. Closing only hides the panel and clears the main window's switch unless
 * the program is quitting.
 */
#include "WinIcDoss.h"

#include "App.h"
#include "AppCommands.h"
#include "BlockLabel.h"
#include "BlockUi.h"
#include "ComposedTexts.h"
#include "ControlEnabling.h"
#include "FnctsState.h"
#include "FrameRules.h"
#include "FrameUi.h"
#include "Localisation.h"
#include "RadioGroup.h"
#include "Seams.h"
#include "SegmentedButton.h"
#include "ToolWindowFrame.h"
#include "WinMain.h"
#include "WindowUtilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QSlider>
#include <QTimer>

namespace {

// The single panel; the QPointer turns null when the panel is destroyed, and get then makes a new
// one.
QPointer<WinIcDoss> theWinIcDoss;

// The fixed size used by the constructor and, with the kept position, by get.
constexpr int kWidth = 488;
constexpr int kHeight = 404;

QGroupBox* groupBox(QWidget* window, const QString& caption, const QRect& frame)
{
    auto* box = new QGroupBox(Localisation::literalForWidget(caption), window);
    box->setGeometry(frame);
    return box;
}

// Controls inside a group box are given in window coordinates.
template <typename Control> Control* inBox(Control* control, QGroupBox* box, const QRect& windowFrame)
{
    // Reparenting first and then shifting by the box's position turns window coordinates into the
    // box's own: a frame at (34,32) in a box at (20,7) lands at (14,25).
    control->setParent(box);
    control->setGeometry(windowFrame.translated(-box->pos()));
    return control;
}

bool switchOn()
{
    // Off when the main window is gone, so a pass without it applies nothing.
    const WinMain* w = WinMain::instanceIfExists();
    return w && w->SegButtWinIcDoss->segmentSelected();
}

} // namespace

WinIcDoss* WinIcDoss::get()
{
    // Made only while no panel is alive; later calls return the same panel without reading the
    // settings again.
    if (!theWinIcDoss) {
        theWinIcDoss = new WinIcDoss();
        const Settings::WinIcDossSettings& kept = App::get().KeptWinIcDoss;
        // The kept Left and Top give the first place; the size stays fixed.
        theWinIcDoss->setGeometry(QRect(int(kept.Left), int(kept.Top), kWidth, kHeight));
        theWinIcDoss->applyKept(kept);
        // Beside the main window when the settings gave no place of their own; kept on the main display.
        theWinIcDoss->RePosFenetr(false, !kept.PositionLue);
    }
    return theWinIcDoss;
}

WinIcDoss* WinIcDoss::instanceIfExists()
{
    return theWinIcDoss;
}

WinIcDoss::WinIcDoss() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("WinIcDoss"));
    // A titled window with only a close button, at a fixed size so that the layout in window
    // coordinates holds.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Localisation::Btn_WinIc());
    setFixedSize(kWidth, kHeight);
    // applying_ stays set until the end of construction, so filling the controls doesn't call keep
    // and overwrite the kept settings before get applies them.
    applying_ = true;
    buildControls();
    // Items are set only after the controls exist, and the key order that depends on them is set
    // along with them.
    Event_Opening();
    // Activation is routed to Event_Activated; the flag passed by the block UI is not used.
    Fncts::AttachBlockUi(
        this, [this](bool) { Event_Activated(true); }, Fncts::ActivationCommand::LeaveToWindow);
    // Escape asks whether a job is busy, from the pass, clean-up and alias states and two
    // switches; the two App callbacks are tested before being called because they may be unset.
    Fncts::InstallEscStop(this, [] {
        const App& app = App::get();
        const WinMain* w = WinMain::instanceIfExists();
        Fncts::JobFlags flags;
        flags.traitEnCours = app.TraitEnCours;
        flags.nettoiEnCours = app.NettoiEnCours && app.NettoiEnCours();
        flags.clDossOpen = w && w->SegButtWinClDoss->segmentSelected();
        flags.aliasEnCours = app.AliasEnCours && app.AliasEnCours();
        flags.alDossOpen = w && w->SegButtWinAlDoss->segmentSelected();
        return Fncts::escWindowBusy(Fncts::EscWindow::Other, flags);
    });
    // The shell's enable hook reruns EnableControls for this panel.
    Shell::addToolWindowEnableHook(QStringLiteral("WinIcDoss"), this, [this] { EnableControls(); });
    applying_ = false;
}

void WinIcDoss::buildControls()
{
    // Each radio group is made inside its box from a window-coordinate frame and carries its
    // member name as its object name.
    const auto radio = [](QGroupBox* box, const char* name, const QRect& frame) {
        auto* group = inBox(new RadioGroup, box, frame);
        group->setObjectName(QLatin1String(name));
        return group;
    };
    GroupBoxWinTB = groupBox(this, Localisation::GrBoxWinTB(), QRect(20, 7, 220, 98));
    RadGrpBarOutilsF = radio(GroupBoxWinTB, "RadGrpBarOutilsF", QRect(34, 32, 120, 67));
    GroupBoxPosTxt = groupBox(this, Localisation::GrBoxPosTxt(), QRect(254, 7, 220, 98));
    RadGrpPosTxt = radio(GroupBoxPosTxt, "RadGrpPosTxt", QRect(268, 32, 120, 67));
    GroupBoxAffInfoF = groupBox(this, Localisation::GrBoxAffInfoF(), QRect(20, 117, 220, 98));
    RadGrpAffInfoF = radio(GroupBoxAffInfoF, "RadGrpAffInfoF", QRect(34, 142, 120, 67));
    GroupBoxApIcon = groupBox(this, Localisation::GrBoxApIcon(), QRect(254, 117, 220, 98));
    RadGrpApIcon = radio(GroupBoxApIcon, "RadGrpApIcon", QRect(268, 142, 120, 67));

    // Each pop-up and the slider lie beside item 1 of their group and stand for its caption; made after
    // the group so that they are above it.
    GroupBoxTaillTxt = groupBox(this, Localisation::GrBoxTaillTxt(), QRect(20, 227, 180, 76));
    RadGrpTaillTxt = radio(GroupBoxTaillTxt, "RadGrpTaillTxt", QRect(34, 252, 120, 45));
    PopupTaillTxt = inBox(new QComboBox, GroupBoxTaillTxt, QRect(61, 274, 60, 20));
    PopupTaillTxt->setObjectName(QStringLiteral("PopupTaillTxt"));
    // Text sizes 10 to 16; index 2 selects 12, the same as the default text in IconViewSettings.
    for (int size = 10; size <= 16; ++size)
        PopupTaillTxt->addItem(QString::number(size));
    PopupTaillTxt->setCurrentIndex(2);

    GroupBoxRang = groupBox(this, Localisation::GrBoxRang(), QRect(214, 227, 260, 76));
    RadGrpRang = radio(GroupBoxRang, "RadGrpRang", QRect(228, 252, 120, 45));
    PopupRang = inBox(new QComboBox, GroupBoxRang, QRect(255, 274, 200, 20));
    PopupRang->setObjectName(QStringLiteral("PopupRang"));
    PopupRang->addItems(Localisation::popupRows(Localisation::PopMenuRang()));
    // Row 0 is the default arrangement, which viewChangesFor maps to no sort role.
    PopupRang->setCurrentIndex(0);

    GroupBoxTaillicon = groupBox(this, Localisation::GrBoxTaillicon(), QRect(20, 315, 454, 76));
    RadGrpTaillicon = radio(GroupBoxTaillicon, "RadGrpTaillicon", QRect(34, 340, 120, 45));
    // These items stay until applyKept or a slider change rebuilds them with the current size.
    RadGrpTaillicon->setItems(Localisation::iconSizeProvisionalItems());
    RadGrpTaillicon->setSelectedIndex(0);
    SliderTaillicon = inBox(new QSlider(Qt::Horizontal), GroupBoxTaillicon, QRect(84, 362, 371, 23));
    SliderTaillicon->setObjectName(QStringLiteral("SliderTaillicon"));
    // The range matches the 16..512 that settingsFromArgs accepts for the slider.
    SliderTaillicon->setRange(16, 512);
    SliderTaillicon->setSingleStep(1);
    SliderTaillicon->setPageStep(12);
    SliderTaillicon->setTracking(true);
    SliderTaillicon->setTickPosition(QSlider::NoTicks);
    SliderTaillicon->setValue(16);
    CheckBoxTicIgQDoss = inBox(new QCheckBox(Localisation::literalForWidget(Localisation::ChBoxTicIgQDoss())),
                               GroupBoxTaillicon, QRect(166, 340, 289, 20));
    CheckBoxTicIgQDoss->setObjectName(QStringLiteral("CheckBoxTicIgQDoss"));

    // Every change is kept for the settings file; three groups also enable the control beside them.
    const auto kept = [this] {
        if (!applying_)
            keep();
    };
    for (RadioGroup* g : {RadGrpBarOutilsF, RadGrpPosTxt, RadGrpAffInfoF, RadGrpApIcon})
        connect(g, &RadioGroup::SelectionChanged, this, kept);
    // Item 1 enables the control beside it and any other item disables it, before the choice is
    // kept.
    connect(RadGrpTaillTxt, &RadioGroup::SelectionChanged, this, [this, kept](int index) {
        PopupTaillTxt->setEnabled(index == 1);
        kept();
    });
    connect(RadGrpRang, &RadioGroup::SelectionChanged, this, [this, kept](int index) {
        PopupRang->setEnabled(index == 1);
        kept();
    });
    connect(RadGrpTaillicon, &RadioGroup::SelectionChanged, this, [this, kept](int index) {
        SliderTaillicon->setEnabled(index == 1);
        CheckBoxTicIgQDoss->setEnabled(index == 1);
        kept();
    });
    connect(PopupTaillTxt, &QComboBox::currentIndexChanged, this, kept);
    connect(PopupRang, &QComboBox::currentIndexChanged, this, kept);
    connect(CheckBoxTicIgQDoss, &QCheckBox::toggled, this, kept);
    // The items are rebuilt before keep, so each slider step also refreshes the caption of item 1.
    connect(SliderTaillicon, &QSlider::valueChanged, this, [this, kept](int value) {
        SliderTaillicon_ValueChanged(value);
        kept();
    });
}

void WinIcDoss::Event_Opening()
{
    Fncts::DecPosCtrl(this);
    using Localisation::RadioGroup;
    ::RadioGroup* const groups[] = {RadGrpBarOutilsF, RadGrpPosTxt,   RadGrpAffInfoF,
                                    RadGrpApIcon,     RadGrpTaillTxt, RadGrpRang};
    const RadioGroup names[] = {RadioGroup::RadGrpBarOutilsF, RadioGroup::RadGrpPosTxt,
                                RadioGroup::RadGrpAffInfoF,   RadioGroup::RadGrpApIcon,
                                RadioGroup::RadGrpTaillTxt,   RadioGroup::RadGrpRang};
    // Six groups get their localised items with item 0 selected; the icon-size group takes its
    // items from the slider instead.
    for (int i = 0; i < 6; ++i) {
        groups[i]->setItems(Localisation::radioItems(names[i]));
        groups[i]->setSelectedIndex(0);
    }
    applyKeyOrder();
}

void WinIcDoss::applyKeyOrder()
{
    // Items made again would come last, after every other control: each group is followed by the control
    // beside it, as the panel reads.
    QList<QWidget*> order;
    // Every item widget of a group is added in item order.
    const auto items = [&order](const RadioGroup* group) {
        for (int i = 0; i < group->count(); ++i)
            order.append(group->item(i));
    };
    items(RadGrpBarOutilsF);
    items(RadGrpPosTxt);
    items(RadGrpAffInfoF);
    items(RadGrpApIcon);
    items(RadGrpTaillTxt);
    order.append(PopupTaillTxt);
    items(RadGrpRang);
    order.append(PopupRang);
    items(RadGrpTaillicon);
    order << SliderTaillicon << CheckBoxTicIgQDoss;
    Fncts::SetKeyOrder(order);
}

void WinIcDoss::SliderTaillicon_ValueChanged(int value)
{
    // Item 1 reads as the size a pass would apply; rebuilding the items never changes the choice.
    const int selected = RadGrpTaillicon->SelectedIndex();
    RadGrpTaillicon->setItems(Localisation::iconSizeItems(value));
    if (RadGrpTaillicon->SelectedIndex() != selected)
        RadGrpTaillicon->setSelectedIndex(selected);
    // The rebuilt items are new widgets, so the key order is set again.
    applyKeyOrder();
}

FinderWindows::IconViewSettings WinIcDoss::settings() const
{
    // Read from the controls at each call, so a pass picks up changes made between folders.
    FinderWindows::IconViewSettings s;
    s.RadGrpBarOutilsF = RadGrpBarOutilsF->SelectedIndex();
    s.RadGrpPosTxt = RadGrpPosTxt->SelectedIndex();
    s.RadGrpAffInfoF = RadGrpAffInfoF->SelectedIndex();
    s.RadGrpApIcon = RadGrpApIcon->SelectedIndex();
    s.RadGrpTaillTxt = RadGrpTaillTxt->SelectedIndex();
    // The text size is the pop-up's text, e.g. "12", not its row; keep stores the row instead.
    s.PopupTaillTxt = PopupTaillTxt->currentText();
    s.RadGrpRang = RadGrpRang->SelectedIndex();
    s.PopupRang = PopupRang->currentIndex();
    s.RadGrpTaillicon = RadGrpTaillicon->SelectedIndex();
    s.SliderTaillicon = SliderTaillicon->value();
    s.CheckBoxTicIgQDoss = CheckBoxTicIgQDoss->isChecked();
    return s;
}

void WinIcDoss::applyKept(const Settings::WinIcDossSettings& k)
{
    applying_ = true;
    // A radio index outside the items and a row beyond the pop-up are ignored, as the settings want.
    RadGrpBarOutilsF->setSelectedIndex(k.RadGrpBarOutilsF);
    RadGrpPosTxt->setSelectedIndex(k.RadGrpPosTxt);
    RadGrpAffInfoF->setSelectedIndex(k.RadGrpAffInfoF);
    RadGrpApIcon->setSelectedIndex(k.RadGrpApIcon);
    RadGrpTaillTxt->setSelectedIndex(k.RadGrpTaillTxt);
    if (k.PopupTaillTxt >= 0 && k.PopupTaillTxt < PopupTaillTxt->count())
        PopupTaillTxt->setCurrentIndex(k.PopupTaillTxt);
    RadGrpRang->setSelectedIndex(k.RadGrpRang);
    if (k.PopupRang >= 0 && k.PopupRang < PopupRang->count())
        PopupRang->setCurrentIndex(k.PopupRang);
    if (k.SliderTaillicon >= SliderTaillicon->minimum() && k.SliderTaillicon <= SliderTaillicon->maximum())
        SliderTaillicon->setValue(k.SliderTaillicon);
    // Called directly because setValue emits nothing when the value is unchanged or refused, and
    // the items must still carry a size before item 1 is selected.
    SliderTaillicon_ValueChanged(SliderTaillicon->value());
    RadGrpTaillicon->setSelectedIndex(k.RadGrpTaillicon);
    CheckBoxTicIgQDoss->setChecked(k.CheckBoxTicIgQDoss);
    // The controls beside the groups follow their items even when no selection changed.
    PopupTaillTxt->setEnabled(RadGrpTaillTxt->SelectedIndex() == 1);
    PopupRang->setEnabled(RadGrpRang->SelectedIndex() == 1);
    SliderTaillicon->setEnabled(RadGrpTaillicon->SelectedIndex() == 1);
    CheckBoxTicIgQDoss->setEnabled(RadGrpTaillicon->SelectedIndex() == 1);
    applying_ = false;
    // One keep after the guard is lifted records the whole applied state and the current position.
    keep();
}

void WinIcDoss::keep()
{
    Settings::WinIcDossSettings& k = App::get().KeptWinIcDoss;
    const FinderWindows::IconViewSettings s = settings();
    // The position is stored along with the choices on every call.
    k.Left = geometry().x();
    k.Top = geometry().y();
    k.RadGrpBarOutilsF = qint16(s.RadGrpBarOutilsF);
    k.RadGrpPosTxt = qint16(s.RadGrpPosTxt);
    k.RadGrpAffInfoF = qint16(s.RadGrpAffInfoF);
    k.RadGrpApIcon = qint16(s.RadGrpApIcon);
    k.RadGrpTaillTxt = qint16(s.RadGrpTaillTxt);
    // Here the pop-up's row is stored, not its text as in settings().
    k.PopupTaillTxt = qint16(PopupTaillTxt->currentIndex());
    k.RadGrpRang = qint16(s.RadGrpRang);
    k.PopupRang = qint16(s.PopupRang);
    k.RadGrpTaillicon = qint16(s.RadGrpTaillicon);
    // qint16 holds every slider value, which is at most 512.
    k.SliderTaillicon = qint16(s.SliderTaillicon);
    k.CheckBoxTicIgQDoss = s.CheckBoxTicIgQDoss;
}

void WinIcDoss::Show()
{
    show();
    // Raised and activated so that an already shown panel comes to the front.
    raise();
    activateWindow();
}

void WinIcDoss::EnableControls()
{
    Shell::WinIcDossInputs in;
    in.radGrpTaillTxt = RadGrpTaillTxt->SelectedIndex();
    in.radGrpRang = RadGrpRang->SelectedIndex();
    in.radGrpTaillicon = RadGrpTaillicon->SelectedIndex();
    // The three groups' current items go to the shell's rules together with the menu flag, and the
    // rules then set every control's enabled state.
    const Shell::WinIcDossEnabling e = Shell::winIcDossEnabling(Fncts::DrapMenu, in);
    for (RadioGroup* g : {RadGrpBarOutilsF, RadGrpPosTxt, RadGrpAffInfoF, RadGrpApIcon, RadGrpTaillTxt,
                          RadGrpRang, RadGrpTaillicon})
        g->setEnabled(e.radioGroups);
    PopupTaillTxt->setEnabled(e.popupTaillTxt);
    PopupRang->setEnabled(e.popupRang);
    SliderTaillicon->setEnabled(e.iconSizeControls);
    CheckBoxTicIgQDoss->setEnabled(e.iconSizeControls);
}

void WinIcDoss::RePosFenetr(bool followMain, bool besideMain)
{
    const WinMain* w = WinMain::instanceIfExists();
    // Without the main window there is nothing to place against, and nothing is kept.
    if (!w)
        return;
    const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
    // The first screen's size is used as the main display; 1920x1080 is used when no screen is
    // reported.
    const QSize display = screens.isEmpty() ? QSize(1920, 1080) : screens.first().geometry.size();
    const FinderWindows::DockPlacement p =
        docking_.RePosFenetr(followMain, besideMain, w->geometry(), geometry(), display);
    if (p.move)
        setGeometry(QRect(p.target, size()));
    // Kept even when nothing moved, so the stored position follows the window.
    keep();
}

void WinIcDoss::Event_Activated(bool)
{
    App& app = App::get();
    // NomFenetrFront is set only when DrapOkQuit is false and CmLabBlockUI agrees.
    if (!app.DrapOkQuit && Fncts::CmLabBlockUI(2, this))
        app.NomFenetrFront = QStringLiteral("WinIcDoss");
}

void WinIcDoss::Event_Moved()
{
    // While AinitProg is set, a move is passed to Docking; holding Option asks for the place
    // beside the main window.
    if (Fncts::AinitProg)
        RePosFenetr(false, Platform::modifiers().current().option);
    // This runs again after RePosFenetr's own keep, so the stored position is the one after any
    // correction.
    keep();
}

void WinIcDoss::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Event_Moved();
}

bool WinIcDoss::Event_CancelClosing(bool quitting)
{
    App& app = App::get();
    // Returns true to keep the window open. When quitting with DrapOkQuit set, the close goes
    // ahead after WAcrashWinClose; otherwise the main window's quit timer is started and the close
    // is refused.
    if (quitting) {
        if (app.DrapOkQuit) {
            Fncts::WAcrashWinClose(this);
            return false;
        }
        if (WinMain* w = WinMain::instanceIfExists())
            w->TimerQuit->start();
        return true;
    }
    // An ordinary close only hides the panel and turns the main window's switch off, so
    // Manage_Fenetr stops applying the panel's choices.
    if (WinMain* w = WinMain::instanceIfExists(); w && w->SegButtWinIcDoss->segmentSelected())
        w->SegButtWinIcDoss->setSegmentSelected(false);
    hide();
    return true;
}

void WinIcDoss::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClosing(App::get().Quitting))
        event->ignore();
    else
        event->accept();
}

int WinIcDoss::Manage_Fenetr(const QByteArray& folderPath)
{
    // A panel closed during a pass applies nothing from the next folder on.
    if (!switchOn())
        return 0;
    // The settings are read from the controls for each folder, so a change made during a pass
    // applies from the next folder on.
    return FinderWindows::Manage_Fenetr(folderPath, get()->settings());
}
