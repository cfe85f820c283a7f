/*
 * Builds the main window as a fixed design of controls placed by window coordinates inside one
 * content widget, and keeps a single shared instance that get creates on first use. The
 * constructor creates the controls in three passes. Each pass records a tab entry of control,
 * container and designed index, and applyTabOrder then turns those entries into the focus chain.
 * After that the constructor installs the busy-state, focus and button-focus helpers, the enable
 * hook, the file list's behaviour and the rename engine. The helpers in the anonymous namespace
 * give each field, label and button its fixed look. place converts designed window coordinates
 * into a container's own coordinates.
 */
#include "WinMain.h"

#include "App.h"
#include "BlockLabel.h"
#include "BlockUi.h"
#include "ButtonFocus.h"
#include "ComposedTexts.h"
#include "ControlPlacement.h"
#include "DropHighlight.h"
#include "FileListView.h"
#include "FocusKeeper.h"
#include "FrameUi.h"
#include "InputSettle.h"
#include "Localisation.h"
#include "ProgressWheel.h"
#include "RadioGroup.h"
#include "SegmentedButton.h"
#include "UpDownArrows.h"
#include "WinMainFileList.h"
#include "WinMainRename.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <algorithm>

namespace {

// QPointer turns null when the window it holds is destroyed, so get then makes a new one.
QPointer<WinMain> instance;

// Edge locks written as the design writes them: "LTRB", any subset.
Fncts::Locks locks(const char* letters)
{
    const QByteArray l(letters);
    // Each letter is looked for anywhere in the string, so order and repeats do not matter. "LT"
    // gives left and top true and right and bottom false.
    return Fncts::Locks{l.contains('L'), l.contains('T'), l.contains('R'), l.contains('B')};
}

// Every colour group of a role gets the same colour, so the light and the dark appearance agree.
void setFixedColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, role, color);
    w->setPalette(p);
}

// Text fields stay black on white whatever the appearance; a closed one is greyed, so that nobody types
// into a field that takes no key.
void whiteField(QLineEdit* field)
{
    setFixedColor(field, QPalette::Base, Qt::white);
    setFixedColor(field, QPalette::Text, Qt::black);
    // The disabled colours are set after the fixed ones, which had just written white and black
    // into the Disabled group as well.
    QPalette p = field->palette();
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xe6, 0xe6, 0xe6));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8c, 0x8c, 0x8c));
    field->setPalette(p);
}

void blackText(QLabel* label)
{
    setFixedColor(label, QPalette::WindowText, Qt::black);
}

QLabel* plainLabel(const QString& text, Qt::Alignment alignment)
{
    auto* label = new QLabel;
    // Plain text, so characters that look like markup are shown as they are.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // Vertical centring is always added to the horizontal alignment asked for.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QLineEdit* textField(const QString& text, Qt::Alignment alignment)
{
    auto* field = new QLineEdit;
    whiteField(field);
    field->setText(text);
    field->setAlignment(alignment | Qt::AlignVCenter);
    return field;
}

QCheckBox* checkBox(const QString& caption, bool checked)
{
    auto* box = new QCheckBox(Localisation::literalForWidget(caption));
    box->setChecked(checked);
    return box;
}

QPushButton* pushButton(const QString& caption, const QString& helpTag)
{
    auto* button = new QPushButton(Localisation::literalForWidget(caption));
    button->setToolTip(helpTag);
    // Neither flag is left on, so this button never becomes the default button that Return
    // presses.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QGroupBox* groupBox(const QString& caption)
{
    return new QGroupBox(Localisation::literalForWidget(caption));
}

using RadioGroupItems = Localisation::RadioGroup;

// Item 0 selected, as designed; the opening sets the items again in the language of the day.
RadioGroup* radioGroup(RadioGroupItems which)
{
    auto* group = new RadioGroup;
    // On a fresh group, setItems already checks item 0. This call repeats that and is ignored when
    // the item list is empty. No handler is connected yet, so nothing reacts to either selection.
    group->setItems(Localisation::radioItems(which));
    group->setSelectedIndex(0);
    return group;
}

SegmentedButton* segmentedButton(const QString& caption, int segmentWidth, const QString& helpTag)
{
    auto* button = new SegmentedButton;
    button->setToolTip(helpTag);
    // The tooltip goes on before the segment exists, so addSegment copies it onto the segment.
    button->addSegment(caption, segmentWidth);
    return button;
}

QTimer* singleShot(QObject* parent, const char* name, int periodMs)
{
    auto* timer = new QTimer(parent);
    // The object name lets the timer be found by name among the window's children.
    timer->setObjectName(QLatin1String(name));
    timer->setSingleShot(true);
    timer->setInterval(periodMs);
    return timer;
}

// The pop-up arrow "▼" drawn in the lower right corner of a button; the clicks go to the button.
QLabel* popupArrow()
{
    auto* label = plainLabel(QStringLiteral("\u25BC"), Qt::AlignLeft);
    QFont f = label->font();
    f.setPointSize(8);
    label->setFont(f);
    blackText(label);
    // Clicks pass through the label to the button under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

WinMain* WinMain::get()
{
    // The window is created on first use and again after the previous one has been destroyed.
    if (!instance)
        instance = new WinMain;
    return instance;
}

WinMain* WinMain::instanceIfExists()
{
    // Unlike get, this never creates the window.
    return instance;
}

Fncts::ToolWindowClosing WinMain::toolWindowClosing()
{
    Fncts::ToolWindowClosing parts;
    // The value is read from App each time the closing code asks, not when the parts are built.
    parts.drapOkQuit = [] { return App::get().DrapOkQuit; };
    parts.armQuitTimer = [] {
        // With no main window this does nothing, so closing a tool window cannot bring one into
        // being.
        if (WinMain* main = WinMain::instanceIfExists())
            main->TimerQuit->start();
    };
    return parts;
}

WinMain::~WinMain() = default;

WinMain::WinMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("WinMain"));
    setWindowTitle(QStringLiteral("Vorthanel"));
    // The window is not deleted when it closes, so the instance held for get outlives a close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("WinMainContent"));
    // The content holds the minimum size and the window the maximum; both start at the design
    // size.
    content_->setMinimumSize(MainWindow::kMinimumSize);
    content_->resize(MainWindow::kDesignSize);
    setCentralWidget(content_);
    setMaximumSize(MainWindow::kMaximumSize);
    resize(MainWindow::kDesignSize);

    // All three passes must run before applyTabOrder, which reads the tab entries they append.
    createControls0();
    createControls1();
    createControls2();
    applyTabOrder();

    // Watches the busy state's changes from the first one on.
    Shell::InputSettle::get();
    Shell::FocusKeeper::install();
    Shell::ButtonFocus::install();
    // EnableControls runs whenever App runs its enable hooks.
    App::get().addEnableHook(this, [this] { EnableControls(); });
    // The list's model, drops, clicks and buttons; then the rename engine over that list.
    FileList::WinMainFileList::installInto(this);
    Rename::WinMainRename::installInto(this);
}

QLabel* WinMain::LabBlockUI(qint64 index) const
{
    // Only indexes 0 and 1 name a label. Any other index, or the time before the label pair is
    // attached, gives null.
    return blockLabels_ && index >= 0 && index <= 1 ? blockLabels_->member(int(index)) : nullptr;
}

QString WinMain::MemPrefix(const QString& text, qint64 mode)
{
    // Prefix and suffix share one routine and differ only in the template passed to it.
    return Rename::MemPreSuffix(PrefixTemplate, text, mode, MtPSfix, AjPSfix);
}

QString WinMain::MemSuffix(const QString& text, qint64 mode)
{
    return Rename::MemPreSuffix(SuffixTemplate, text, mode, MtPSfix, AjPSfix);
}

namespace {

// One control into its container (the window's content, a group box or a button), registered under its
// name, at its designed place given in window coordinates, with its edge locks.
template <class W>
W* place(QWidget* content, W* control, const char* name, QWidget* container, int left, int top, int width,
         int height, const char* lockLetters)
{
    control->setObjectName(QLatin1String(name));
    // The container is set first because the mapping below needs the control's final parent.
    control->setParent(container);
    // The container's origin in content coordinates is subtracted, turning window coordinates into
    // the container's own. For example, GroupBoxNom sits at 20,259, so a control designed at
    // 176,350 lands at 156,91 inside it.
    const QPoint origin = container->mapTo(content, QPoint(0, 0));
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
    Fncts::SetLocks(control, locks(lockLetters));
    // A widget whose parent changes is hidden by setParent, so the control is shown again here.
    control->show();
    return control;
}

} // namespace

void WinMain::createControls0()
{
    QWidget* const c = content_;
    // Each entry keeps the control, the container whose order it belongs to, and its designed
    // index there. Nothing is linked until applyTabOrder.
    auto tab = [this](QWidget* w, QWidget* container, int index) {
        tabEntries_.append({w, container, index});
    };

    // The file list has index 0 in the content, so it leads the window's chain.
    ListBoxFich = place(c, new FileListView, "ListBoxFich", c, 20, 14, 780, 156, "LTRB");
    tab(ListBoxFich, c, 0);

    // Name options.
    GroupBoxNom = place(c, groupBox(Localisation::GrBoxNom()), "GroupBoxNom", c, 20, 259, 566, 120, "LRB");
    // The group box's index, 20, places all its children together in the window's chain. The
    // children's own indexes, 0 to 16, order them inside it.
    tab(GroupBoxNom, c, 20);
    QGroupBox* const nom = GroupBoxNom;
    CheckBoxEpureNom = place(c, checkBox(Localisation::ChBoxEpureNom(), false), "CheckBoxEpureNom", nom, 176,
                             350, 160, 20, "LT");
    tab(CheckBoxEpureNom, nom, 9);
    CheckBoxPrefix = place(c, checkBox(Localisation::ChBoxPrefix(), false), "CheckBoxPrefix", nom, 176, 306,
                           104, 20, "LT");
    tab(CheckBoxPrefix, nom, 5);
    CheckBoxSuffix = place(c, checkBox(Localisation::ChBoxSuffix(), false), "CheckBoxSuffix", nom, 176, 328,
                           104, 20, "LT");
    tab(CheckBoxSuffix, nom, 7);
    TextFieldPrefix = place(c, textField(QStringLiteral("A-"), Qt::AlignLeft), "TextFieldPrefix", nom, 288,
                            305, 286, 22, "LTR");
    tab(TextFieldPrefix, nom, 6);
    TextFieldSuffix = place(c, textField(QStringLiteral("-B"), Qt::AlignLeft), "TextFieldSuffix", nom, 288,
                            327, 286, 22, "LTR");
    tab(TextFieldSuffix, nom, 8);
    TextFieldRechTxt = place(c, textField(QStringLiteral("ABC"), Qt::AlignLeft), "TextFieldRechTxt", nom, 288,
                             283, 124, 22, "LTR");
    tab(TextFieldRechTxt, nom, 2);
    CheckBoxRemplTxt = place(c, checkBox(Localisation::ChBoxRemplTxt(), false), "CheckBoxRemplTxt", nom, 176,
                             284, 104, 20, "LT");
    tab(CheckBoxRemplTxt, nom, 1);
    TextFieldAjPSfix = place(c, textField(QStringLiteral("999"), Qt::AlignRight), "TextFieldAjPSfix", nom,
                             492, 349, 65, 22, "TR");
    TextFieldAjPSfix->setToolTip(Localisation::TxtFieldAjPSfix_HT());
    tab(TextFieldAjPSfix, nom, 12);
    // The arrows sit just right of TextFieldAjPSfix, which ends at x 557, with a 4-pixel gap.
    UpDwnArrAjPSfix = place(c, new UpDownArrows, "UpDwnArrAjPSfix", nom, 561, 349, 13, 23, "TR");
    UpDwnArrAjPSfix->setToolTip(Localisation::UpDownArr_HT());
    tab(UpDwnArrAjPSfix, nom, 13);
    LabelPlusMoins = place(c, plainLabel(QStringLiteral("\u00B1"), Qt::AlignRight), "LabelPlusMoins", nom,
                           478, 350, 12, 20, "TR");
    blackText(LabelPlusMoins);
    // Labels get entries like other controls; applyTabOrder drops any whose focus policy is
    // NoFocus, the QLabel default.
    tab(LabelPlusMoins, nom, 11);
    TextFieldRemplTxt = place(c, textField(QStringLiteral("ABC"), Qt::AlignLeft), "TextFieldRemplTxt", nom,
                              450, 283, 124, 22, "TR");
    tab(TextFieldRemplTxt, nom, 4);
    LabelPar = place(c, plainLabel(Localisation::StTextPar(), Qt::AlignHCenter), "LabelPar", nom, 416, 284,
                     30, 20, "TR");
    blackText(LabelPar);
    tab(LabelPar, nom, 3);
    CheckBoxCasseSbl = place(c, checkBox(Localisation::ChBoxCasseSbl(), true), "CheckBoxCasseSbl", nom, 345,
                             350, 45, 20, "LT");
    CheckBoxCasseSbl->setToolTip(Localisation::ChBoxCasseSbl_HT());
    tab(CheckBoxCasseSbl, nom, 10);
    // Index 0 in the group box, so the radio group's items come first within GroupBoxNom.
    RadGrpCasseNom =
        place(c, radioGroup(RadioGroupItems::RadGrpCasseNom), "RadGrpCasseNom", nom, 34, 284, 120, 89, "LT");
    tab(RadGrpCasseNom, nom, 0);
    LabelMultip = place(c, plainLabel(QStringLiteral("\u00D7"), Qt::AlignRight), "LabelMultip", nom, 402, 350,
                        12, 20, "TR");
    blackText(LabelMultip);
    tab(LabelMultip, nom, 14);
    TextFieldMtPSfix = place(c, textField(QStringLiteral("999"), Qt::AlignRight), "TextFieldMtPSfix", nom,
                             416, 349, 35, 22, "TR");
    TextFieldMtPSfix->setToolTip(Localisation::TxtFieldMtPSfix_HT());
    tab(TextFieldMtPSfix, nom, 15);
    UpDwnArrMtPSfix = place(c, new UpDownArrows, "UpDwnArrMtPSfix", nom, 455, 349, 13, 23, "TR");
    UpDwnArrMtPSfix->setToolTip(Localisation::UpDownArr_HT());
    tab(UpDwnArrMtPSfix, nom, 16);

    // Extension options: case, visibility, adding.
    GroupBoxExtCasse =
        place(c, groupBox(QStringLiteral(" ")), "GroupBoxExtCasse", c, 247, 391, 150, 120, "LB");
    tab(GroupBoxExtCasse, c, 23);
    RadGrpCasseExt = place(c, radioGroup(RadioGroupItems::RadGrpCasseExt), "RadGrpCasseExt", GroupBoxExtCasse,
                           261, 416, 120, 89, "LT");
    tab(RadGrpCasseExt, GroupBoxExtCasse, 4);
    GroupBoxExtMasq = place(c, groupBox(QStringLiteral(" ")), "GroupBoxExtMasq", c, 404, 391, 150, 98, "LB");
    tab(GroupBoxExtMasq, c, 24);
    RadGrpMasqueExt = place(c, radioGroup(RadioGroupItems::RadGrpMasqueExt), "RadGrpMasqueExt",
                            GroupBoxExtMasq, 418, 416, 120, 67, "LT");
    tab(RadGrpMasqueExt, GroupBoxExtMasq, 3);
    GroupBoxExtAdd =
        place(c, groupBox(Localisation::GrBoxExt()), "GroupBoxExtAdd", c, 20, 391, 220, 120, "LB");
    tab(GroupBoxExtAdd, c, 22);
    TextFieldAjoutExt = place(c, textField(QStringLiteral(".txt"), Qt::AlignLeft), "TextFieldAjoutExt",
                              GroupBoxExtAdd, 162, 437, 66, 22, "LT");
    tab(TextFieldAjoutExt, GroupBoxExtAdd, 1);
    SegButtListExt =
        place(c, segmentedButton(QStringLiteral("\u2630"), 28, Localisation::Btn_AffListExt_HT()),
              "SegButtListExt", GroupBoxExtAdd, 160, 459, 28, 24, "LT");
    // The control takes the segment's width of 28, the same as its placed width.
    SegButtListExt->ResizeSegmentsToFit();
    tab(SegButtListExt, GroupBoxExtAdd, 2);
    RadGrpAjoutExt = place(c, radioGroup(RadioGroupItems::RadGrpAjoutExt), "RadGrpAjoutExt", GroupBoxExtAdd,
                           34, 416, 120, 89, "LT");
    tab(RadGrpAjoutExt, GroupBoxExtAdd, 0);

    // Folder intake, first row.
    CheckBoxContDoss = place(c, checkBox(Localisation::ChBoxContDoss(), false), "CheckBoxContDoss", c, 20,
                             205, 240, 20, "LB");
    tab(CheckBoxContDoss, c, 13);
    TextFieldNivSsDoss = place(c, textField(QStringLiteral("10"), Qt::AlignRight), "TextFieldNivSsDoss", c,
                               264, 228, 50, 22, "LB");
    // Four digit places; an emptied field is repaired by its handler.
    TextFieldNivSsDoss->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}")), TextFieldNivSsDoss));
    // This entry has index 16 in the content; StaticTextNivSsDoss, the label beside it, has 15.
    tab(TextFieldNivSsDoss, c, 16);

    // Index 33 puts the process button near the end of the chain, after the controls along the
    // bottom row.
    PushButtTraiter = place(c, pushButton(Localisation::Btn_Traiter(), QString()), "PushButtTraiter", c, 680,
                            530, 120, 20, "RB");
    tab(PushButtTraiter, c, 33);
}

void WinMain::createControls1()
{
    QWidget* const c = content_;
    auto tab = [this](QWidget* w, QWidget* container, int index) {
        tabEntries_.append({w, container, index});
    };

    ProgWheelTt = place(c, new ProgressWheel, "ProgWheelTt", c, 621, 532, 16, 16, "RB");
    // Hidden at the start, so the wheel's timer stays stopped until its owner shows it.
    ProgWheelTt->hide();
    tab(ProgWheelTt, c, 30);
    CheckBoxMajIcFinder = place(c, checkBox(Localisation::ChBoxMajIcFinder(), false), "CheckBoxMajIcFinder",
                                c, 20, 550, 350, 20, "LB");
    CheckBoxMajIcFinder->hide();
    tab(CheckBoxMajIcFinder, c, 29);
    StaticTextNivSsDoss = place(c, plainLabel(Localisation::StTextNivSsDoss(), Qt::AlignLeft),
                                "StaticTextNivSsDoss", c, 20, 229, 240, 20, "LB");
    blackText(StaticTextNivSsDoss);
    tab(StaticTextNivSsDoss, c, 15);
    CheckBoxEffTypeCreat = place(c, checkBox(Localisation::ChBoxEffTypeCreat(), false),
                                 "CheckBoxEffTypeCreat", c, 404, 491, 206, 20, "LB");
    // The box starts disabled.
    CheckBoxEffTypeCreat->setEnabled(false);
    tab(CheckBoxEffTypeCreat, c, 25);
    CheckBoxAliasOrg = place(c, checkBox(Localisation::ChBoxAliasOrg(), true), "CheckBoxAliasOrg", c, 335,
                             229, 240, 20, "LB");
    tab(CheckBoxAliasOrg, c, 17);
    CheckBoxListSsDoss = place(c, checkBox(Localisation::ChBoxListSsDoss(), false), "CheckBoxListSsDoss", c,
                               335, 205, 240, 20, "LB");
    tab(CheckBoxListSsDoss, c, 14);

    // Modification date.
    GroupBoxDateModif =
        place(c, groupBox(Localisation::GrBoxDateModif()), "GroupBoxDateModif", c, 600, 259, 200, 120, "RB");
    tab(GroupBoxDateModif, c, 21);
    QGroupBox* const date = GroupBoxDateModif;
    TextFieldSec = place(c, textField(QStringLiteral("999"), Qt::AlignRight), "TextFieldSec", date, 647, 327,
                         112, 22, "LT");
    tab(TextFieldSec, date, 2);
    StaticTextSec = place(c, plainLabel(Localisation::StTextSec(), Qt::AlignLeft), "StaticTextSec", date, 763,
                          328, 12, 20, "LT");
    blackText(StaticTextSec);
    tab(StaticTextSec, date, 3);
    TextFieldDateH = place(c, textField(QStringLiteral("13/03/2009 19:03:02"), Qt::AlignLeft),
                           "TextFieldDateH", date, 614, 350, 174, 22, "LT");
    // Read-only: the field still takes the focus and a selection, but no typed change.
    TextFieldDateH->setReadOnly(true);
    tab(TextFieldDateH, date, 5);
    UpDwnArrSec = place(c, new UpDownArrows, "UpDwnArrSec", date, 775, 327, 13, 23, "LT");
    UpDwnArrSec->setToolTip(Localisation::UpDownArr_HT());
    tab(UpDwnArrSec, date, 4);
    SegButtCalend = place(c, segmentedButton(QStringLiteral("\u29F2"), 28, Localisation::ButtCalend_HT()),
                          "SegButtCalend", date, 760, 305, 28, 24, "LT");
    SegButtCalend->ResizeSegmentsToFit();
    tab(SegButtCalend, date, 1);
    RadGrpModifDate = place(c, radioGroup(RadioGroupItems::RadGrpModifDate), "RadGrpModifDate", date, 614,
                            284, 120, 67, "LT");
    tab(RadGrpModifDate, date, 0);
    // The group's items run under the seconds and date fields: the fields take the clicks made on them.
    TextFieldSec->raise();
    TextFieldDateH->raise();

    // A 10 ms single shot; nothing is connected to it in this pass.
    TimerTrait = singleShot(this, "TimerTrait", 10);
    // Made here, before createControls2 builds URLCnctVerMaJ, which needs it.
    TimerVerMaJ = new MainWindow::UpdateReplyTimer(this);
    TimerVerMaJ->setObjectName(QStringLiteral("TimerVerMaJ"));

    PushButtPressPapList = place(c, pushButton(QStringLiteral("\u29C9"), Localisation::Btn_PressPapList_HT()),
                                 "PushButtPressPapList", c, 49, 175, 26, 20, "LB");
    // NoFocus, so applyTabOrder drops this button from the chain even though it has an entry.
    PushButtPressPapList->setFocusPolicy(Qt::NoFocus);
    tab(PushButtPressPapList, c, 3);
    PushButtReordNoList = place(c, pushButton(QStringLiteral("\u21C5"), Localisation::Btn_ReordNoList_HT()),
                                "PushButtReordNoList", c, 20, 175, 26, 20, "LB");
    PushButtReordNoList->setFocusPolicy(Qt::NoFocus);
    tab(PushButtReordNoList, c, 2);

    // Lock.
    GroupBoxVerrouill =
        place(c, groupBox(Localisation::GrBoxVerrouill()), "GroupBoxVerrouill", c, 586, 391, 150, 98, "LB");
    tab(GroupBoxVerrouill, c, 26);
    RadGrpVerrouil = place(c, radioGroup(RadioGroupItems::RadGrpVerrouil), "RadGrpVerrouil",
                           GroupBoxVerrouill, 600, 416, 120, 67, "LT");
    tab(RadGrpVerrouil, GroupBoxVerrouill, 3);

    // TimerQuit is started by the armQuitTimer part of toolWindowClosing, and after 10 ms it runs
    // TimerQuit_Action once.
    TimerQuit = singleShot(this, "TimerQuit", 10);
    connect(TimerQuit, &QTimer::timeout, this, &WinMain::TimerQuit_Action);

    // The blocking label pair, and the window's share of the activations.
    blockLabels_ = Fncts::AttachBlockUi(this, [this](bool noDialog) { Event_Activated(noDialog); });
    // Only label 0 joins the tab order; when AttachBlockUi gives no pair, nothing is added.
    if (QLabel* label0 = LabBlockUI(0))
        tab(label0, c, 34);

    PushButtHash = place(c, pushButton(QStringLiteral("\u203B"), Localisation::Btn_Hash_HT()), "PushButtHash",
                         c, 629, 175, 26, 20, "RB");
    tab(PushButtHash, c, 6);
    PushButtInfo = place(c, pushButton(QStringLiteral("?"), Localisation::Btn_Info_HT()), "PushButtInfo", c,
                         658, 175, 26, 20, "RB");
    tab(PushButtInfo, c, 7);
    PushButtAddDoss = place(c, pushButton(QStringLiteral("\u0192"), Localisation::Btn_AddDoss_HT()),
                            "PushButtAddDoss", c, 687, 175, 26, 20, "RB");
    tab(PushButtAddDoss, c, 8);
    PushButtAddFich = place(c, pushButton(QStringLiteral("+"), Localisation::Btn_AddFich_HT()),
                            "PushButtAddFich", c, 716, 175, 26, 20, "RB");
    tab(PushButtAddFich, c, 9);
    PushButtDelElt = place(c, pushButton(QStringLiteral("-"), Localisation::Btn_Del_HT()), "PushButtDelElt",
                           c, 745, 175, 26, 20, "RB");
    tab(PushButtDelElt, c, 10);

    // The segment and the control share the width of 124, so ResizeSegmentsToFit leaves the size
    // as placed.
    SegButtWinIcDoss = place(c, segmentedButton(Localisation::Btn_WinIc(), 124, QString()),
                             "SegButtWinIcDoss", c, 676, 228, 124, 24, "RB");
    SegButtWinIcDoss->ResizeSegmentsToFit();
    tab(SegButtWinIcDoss, c, 19);
}

void WinMain::createControls2()
{
    QWidget* const c = content_;
    auto tab = [this](QWidget* w, QWidget* container, int index) {
        tabEntries_.append({w, container, index});
    };

    PushButtDebug = place(c, pushButton(QStringLiteral("Debug Butt"), QString()), "PushButtDebug", c, 100,
                          175, 80, 20, "LB");
    // Hidden, but still in the chain; Qt passes over hidden widgets when Tab moves.
    PushButtDebug->hide();
    connect(PushButtDebug, &QPushButton::clicked, this, &WinMain::PushButtDebug_Pressed);
    tab(PushButtDebug, c, 4);
    TextFieldTest =
        place(c, textField(QString(), Qt::AlignLeft), "TextFieldTest", c, 190, 174, 411, 22, "LRB");
    TextFieldTest->hide();
    tab(TextFieldTest, c, 5);

    PushButtDelList = place(c, pushButton(QStringLiteral("\u00D8"), Localisation::Btn_DelList_HT()),
                            "PushButtDelList", c, 774, 175, 26, 20, "RB");
    tab(PushButtDelList, c, 11);
    // Placed inside PushButtDelList. The designed 791,184 minus the button's 774,175 puts the
    // arrow at 17,9 within it. It gets no tab entry of its own.
    LabPopArwDelList = place(c, popupArrow(), "LabPopArwDelList", PushButtDelList, 791, 184, 8, 12, "RB");
    PushButtResetReg = place(c, pushButton(QStringLiteral("\u25C0"), Localisation::Btn_ResetReg_HT()),
                             "PushButtResetReg", c, 646, 530, 26, 20, "RB");
    tab(PushButtResetReg, c, 31);
    LabPopArwResetReg = place(c, popupArrow(), "LabPopArwResetReg", PushButtResetReg, 663, 539, 8, 12, "RB");

    // TimerVerMaJ, made in createControls1, is armed by this connection on each stored answer.
    URLCnctVerMaJ = new MainWindow::UpdateConnection(TimerVerMaJ, this);
    URLCnctVerMaJ->setObjectName(QStringLiteral("URLCnctVerMaJ"));

    // The tool-window switches.
    const auto switchPressed = [this](SegmentedButton* button, const QString& windowName) {
        // The segment has already toggled when Pressed fires, so segmentSelected gives the new
        // state. That state and the window name go to App's window manager only when one is set,
        // and WrkArrSegButBugF runs in both cases.
        connect(button, &SegmentedButton::Pressed, this, [this, button, windowName] {
            if (App::get().MngFenetr)
                App::get().MngFenetr(windowName, button->segmentSelected());
            Fncts::WrkArrSegButBugF(this);
        });
    };
    // SegButtWinIcDoss was made in createControls1; its press is connected here, together with the
    // other switches.
    switchPressed(SegButtWinIcDoss, QStringLiteral("WinIcDoss"));
    SegButtWinClDoss = place(c, segmentedButton(Localisation::Btn_WinCl(), 130, QString()),
                             "SegButtWinClDoss", c, 20, 530, 130, 24, "LB");
    SegButtWinClDoss->ResizeSegmentsToFit();
    switchPressed(SegButtWinClDoss, QStringLiteral("WinClDoss"));
    tab(SegButtWinClDoss, c, 27);
    CheckBoxListInvis = place(c, checkBox(Localisation::ChBoxListInvis(), false), "CheckBoxListInvis", c, 600,
                              205, 200, 20, "LB");
    CheckBoxListInvis->setToolTip(Localisation::ChBoxListInvis_HT());
    tab(CheckBoxListInvis, c, 18);
    SegButtWinAlDoss = place(c, segmentedButton(Localisation::Btn_WinAl(), 130, QString()),
                             "SegButtWinAlDoss", c, 164, 530, 130, 24, "LB");
    SegButtWinAlDoss->ResizeSegmentsToFit();
    switchPressed(SegButtWinAlDoss, QStringLiteral("WinAlDoss"));
    tab(SegButtWinAlDoss, c, 28);
    SegButtWinBtmod = place(c, segmentedButton(Localisation::Btn_WinBm(), 130, QString()), "SegButtWinBtmod",
                            c, 308, 530, 130, 24, "LB");
    SegButtWinBtmod->ResizeSegmentsToFit();
    switchPressed(SegButtWinBtmod, QStringLiteral("WinBtmod"));
    // Indexes 36 and 37 put these two switches after the drop highlight's 35 in the chain.
    tab(SegButtWinBtmod, c, 36);
    SegButtWinFncts = place(c, segmentedButton(Localisation::Btn_WinFncts(), 130, QString()),
                            "SegButtWinFncts", c, 452, 530, 130, 24, "LB");
    SegButtWinFncts->ResizeSegmentsToFit();
    switchPressed(SegButtWinFncts, QStringLiteral("WinFncts"));
    tab(SegButtWinFncts, c, 37);

    // Last, so that it lies above the list.
    CanvDrag = new Fncts::DropHighlight(c);
    // Index 35 in the content; the drop highlight stays in the chain only if its focus policy is
    // not NoFocus.
    tab(CanvDrag, c, 35);
}

void WinMain::applyTabOrder()
{
    auto byIndex = [](const TabEntry& a, const TabEntry& b) { return a.index < b.index; };
    auto entriesOf = [this, &byIndex](QWidget* container) {
        QList<TabEntry> list;
        for (const TabEntry& e : std::as_const(tabEntries_)) {
            if (e.container == container)
                list.append(e);
        }
        // stable_sort keeps creation order for equal indexes, so two entries sharing an index in
        // one container follow the order in which they were recorded.
        std::stable_sort(list.begin(), list.end(), byIndex);
        return list;
    };
    // A group box's children take its place in the window's order, a radio group's items take its own.
    QList<QWidget*> chain;
    auto append = [&chain](QWidget* control) {
        // A radio group's buttons replace it in the chain in item order, the same order setItems
        // linked them in.
        if (auto* group = qobject_cast<RadioGroup*>(control)) {
            for (int i = 0; i < group->count(); ++i)
                chain.append(group->item(i));
        } else {
            chain.append(control);
        }
    };
    // A top-level entry with entries of its own is a container: its sorted children stand in its
    // place, and the container itself is not added. For GroupBoxNom at index 20, the chain gets
    // RadGrpCasseNom's items, then CheckBoxRemplTxt, TextFieldRechTxt, and so on.
    for (const TabEntry& e : entriesOf(content_)) {
        const QList<TabEntry> inner = entriesOf(e.control);
        if (inner.isEmpty())
            append(e.control);
        for (const TabEntry& child : inner)
            append(child.control);
    }
    // Qt links only controls that take the focus.
    chain.removeIf([](const QWidget* w) { return w->focusPolicy() == Qt::NoFocus; });
    // Linking each neighbouring pair in turn sets the whole order, since setTabOrder(a, b) makes b
    // follow a.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}
