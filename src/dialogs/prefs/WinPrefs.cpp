/*
 * Runs the modal preferences window, made anew by ShowModal at each call and deleted when it
 * closes. createControls lays out fixed geometry and connects the handlers. Opening places the
 * window over the main window and loads App's settings into the controls, and only then sets
 * InitWinPref, so the handlers ignore the programmatic changes made before. Ok runs the web texts
 * through Prefs::checkWebLists and either shows the corrected lists again or writes every setting
 * back to App. The font pop-ups preview on the main window's file list as they change, their first
 * row starts a font rebuild through Prefs::rebuildFontList, and Annuler puts the stored font back
 * on the list.
 */
#include "WinPrefs.h"

#include "App.h"
#include "Dialogs.h"
#include "FileListView.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FontRebuild.h"
#include "FrameUi.h"
#include "Localisation.h"
#include "OptionChecks.h"
#include "PrefsRules.h"
#include "Seams.h"
#include "SettingsModel.h"
#include "ShellHooks.h"
#include "SoundVolume.h"
#include "WinMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace {

// Both the starting size and the maximum size, so the window never grows past its design.
constexpr QSize kPrefsWindowSize(540, 615);
// A free area too short for the designed window takes height from the web characters' field, down to two
// of its lines, so that the buttons stay on the screen.
constexpr QSize kPrefsMinimumSize(540, 560);
// The group box's top-left in the window; inGroup subtracts it to turn window coordinates into
// group coordinates.
constexpr QPoint kGroupOrigin(20, 14);

QLabel* label(QWidget* parent, const char* name, const QRect& frame, const QString& text, Qt::Alignment align,
              const QString& helpTag = QString())
{
    // Plain text, so a caption is never read as rich text.
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(frame);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    if (!helpTag.isEmpty())
        l->setToolTip(helpTag);
    return l;
}

// The box of a text area shows no focus of its own: its lines take the highlight colour while the area has
// the keyboard.
class FocusedFrame final : public QObject
{
public:
    // Keeps the palette the area had when the filter was installed; the area owns the filter as
    // its parent.
    explicit FocusedFrame(QPlainTextEdit* area) : QObject(area), normal_(area->palette()) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        // Each event starts again from the saved palette, so FocusOut brings back the normal
        // colours.
        QPalette p = normal_;
        if (event->type() == QEvent::FocusIn) {
            const QColor line = p.color(QPalette::Active, QPalette::Highlight);
            for (auto role :
                 {QPalette::WindowText, QPalette::Light, QPalette::Dark, QPalette::Mid, QPalette::Shadow})
                p.setColor(role, line);
        }
        // The filter is installed only on the text area made by textArea, so watched is always
        // that widget.
        static_cast<QWidget*>(watched)->setPalette(p);
        // False lets the area still handle its own focus event.
        return false;
    }

private:
    const QPalette normal_;
};

QPlainTextEdit* textArea(QWidget* parent, const char* name, const QRect& frame)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setGeometry(frame);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves to the next control instead of typing a tab character, which SuppCarCtrl would
    // remove on Ok anyway.
    t->setTabChangesFocus(true);
    t->setFrameShape(QFrame::Box);
    QPalette p = t->palette();
    // White and black in every colour group, so the area looks the same when inactive or disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::Text, Qt::black);
    }
    t->setPalette(p);
    t->installEventFilter(new FocusedFrame(t));
    return t;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QRect& frame, const QString& caption,
                    const QString& helpTag = QString())
{
    auto* c = new QCheckBox(Localisation::literalForWidget(caption), parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(frame);
    if (!helpTag.isEmpty())
        c->setToolTip(helpTag);
    return c;
}

QComboBox* popup(QWidget* parent, const char* name, const QRect& frame, const QStringList& rows)
{
    auto* p = new QComboBox(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(frame);
    p->addItems(rows);
    return p;
}

QPushButton* button(QWidget* parent, const char* name, const QRect& frame, const QString& caption)
{
    auto* b = new QPushButton(Localisation::literalForWidget(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(frame);
    // With auto-default off, Return presses only the one default button, Ok.
    b->setAutoDefault(false);
    return b;
}

void setTextAtEnd(QPlainTextEdit* field, const QString& text)
{
    field->setPlainText(text);
    field->moveCursor(QTextCursor::End);
}

int rowWithin(int index, const QComboBox* popup)
{
    // Example: index 7 with 5 rows gives 4; an empty pop-up gives 0.
    return std::clamp(index, 0, qMax(0, popup->count() - 1));
}

} // namespace

WinPrefs::WinPrefs(QWidget* parent) : Fncts::MovableModalWindow(parent)
{
    setObjectName(QStringLiteral("WinPrefs"));
    setWindowTitle(Localisation::WinPref_Title());
    setMinimumSize(kPrefsMinimumSize);
    setMaximumSize(kPrefsWindowSize);
    resize(kPrefsWindowSize);
    // The real font measuring, should no window have installed it yet.
    Fncts::InstallWindowFrame();
    createControls();
    // The web group and its characters field take all four locks, and each control below them
    // takes only the first and last.
    Fncts::SetLocks(GrBoxCarWeb, Fncts::Locks{true, true, true, true});
    Fncts::SetLocks(EdFieldCaractWeb, Fncts::Locks{true, true, true, true});
    for (QWidget* below : std::initializer_list<QWidget*>{
             CheckBoxFermCalClic, CheckBoxHighCpu, CheckBoxAutoUpdt, StTextCryptHash, PopMenuHash,
             LabelFontListBox, PopupLstBxFontNom, PopupLstBxFontTaille, PopupLstBxFontHaut, StTextVolume,
             SliderVol, PushButtReglDef, PushButtAnnuler, PushButtOk})
        Fncts::SetLocks(below, Fncts::Locks{true, false, false, true});
}

void WinPrefs::createControls()
{
    GrBoxCarWeb = new QGroupBox(Localisation::literalForWidget(Localisation::ChBoxEpureNom()), this);
    GrBoxCarWeb->setObjectName(QStringLiteral("GrBoxCarWeb"));
    GrBoxCarWeb->setGeometry(20, 14, 500, 345);
    // The group's controls are given in window coordinates.
    const auto inGroup = [](int left, int top, int width, int height) {
        // Example: a control at window position (34, 38) is placed at (14, 24) inside the group.
        return QRect(QPoint(left, top) - kGroupOrigin, QSize(width, height));
    };
    StTextFind = label(GrBoxCarWeb, "StTextFind", inGroup(34, 38, 472, 20), Localisation::StTextCarFind(),
                       Qt::AlignLeft, Localisation::StCarFindRepl_HT());
    EdFieldFind = textArea(GrBoxCarWeb, "EdFieldFind", inGroup(34, 62, 472, 52));
    StTextRepl = label(GrBoxCarWeb, "StTextRepl", inGroup(34, 125, 472, 20), Localisation::StTextCarRepl(),
                       Qt::AlignLeft, Localisation::StCarFindRepl_HT());
    EdFieldRepl = textArea(GrBoxCarWeb, "EdFieldRepl", inGroup(34, 149, 472, 52));
    StTextCarAutoWeb = label(GrBoxCarWeb, "StTextCarAutoWeb", inGroup(34, 216, 472, 20),
                             Localisation::StTextCaractWeb(), Qt::AlignLeft);
    EdFieldCaractWeb = textArea(GrBoxCarWeb, "EdFieldCaractWeb", inGroup(34, 240, 472, 103));

    CheckBoxFermCalClic = checkBox(this, "CheckBoxFermCalClic", {20, 370, 500, 20},
                                   Localisation::ChBoxFermCalClic(), Localisation::ChBoxFermCalClic_HT());
    CheckBoxHighCpu = checkBox(this, "CheckBoxHighCpu", {20, 402, 500, 20}, Localisation::ChBoxHighCpu(),
                               Localisation::ChBoxHighCpu_HT());
    // Stays disabled until Opening enables it.
    CheckBoxHighCpu->setEnabled(false);
    CheckBoxAutoUpdt = checkBox(this, "CheckBoxAutoUpdt", {20, 434, 500, 20}, Localisation::ChBoxAutoUpdt());

    StTextCryptHash =
        label(this, "StTextCryptHash", {20, 466, 376, 20}, Localisation::StText_CryptHash(), Qt::AlignRight);
    PopMenuHash = popup(this, "PopMenuHash", {400, 466, 120, 20}, Settings::NomAlgoHash());
    PopMenuHash->setToolTip(Localisation::Btn_PopMenuHash_HT());

    LabelFontListBox = label(this, "LabelFontListBox", {160, 498, 80, 20}, Localisation::StTextFontListBox(),
                             Qt::AlignRight);
    // Rows meant only to hold a place; fillFontPopups replaces them in Opening.
    PopupLstBxFontNom = popup(this, "PopupLstBxFontNom", {246, 498, 142, 20}, {QStringLiteral("System")});
    PopupLstBxFontTaille = popup(this, "PopupLstBxFontTaille", {394, 498, 60, 20}, {QStringLiteral("0")});
    PopupLstBxFontHaut = popup(this, "PopupLstBxFontHaut", {460, 498, 60, 20}, {QStringLiteral("0")});

    StTextVolume =
        label(this, "StTextVolume", {240, 530, 130, 20}, Localisation::StText_VolSfx(), Qt::AlignRight);
    SliderVol = new QSlider(Qt::Horizontal, this);
    SliderVol->setObjectName(QStringLiteral("SliderVol"));
    SliderVol->setGeometry(380, 530, 140, 23);
    SliderVol->setRange(0, 100);
    // Replaced by the stored volume in Opening.
    SliderVol->setValue(80);
    SliderVol->setSingleStep(1);
    SliderVol->setPageStep(20);
    SliderVol->setTickPosition(QSlider::NoTicks);
    SliderVol->setTracking(true);
    SliderVol->setToolTip(QStringLiteral("80"));

    PushButtReglDef = button(this, "PushButtReglDef", {20, 575, 164, 20}, Localisation::Btn_ReglDef());
    PushButtAnnuler = button(this, "PushButtAnnuler", {339, 575, 100, 20}, Localisation::Btn_Annuler());
    PushButtOk = button(this, "PushButtOk", {451, 575, 69, 20}, Localisation::Btn_Ok());
    PushButtOk->setDefault(true);
    SetCancelButton(PushButtAnnuler);

    // Tab follows the reading order, top to bottom and left to right.
    // Tab follows the reading order, top to bottom and left to right.
    const QList<QWidget*> order{EdFieldFind,         EdFieldRepl,       EdFieldCaractWeb,
                                CheckBoxFermCalClic, CheckBoxHighCpu,   CheckBoxAutoUpdt,
                                PopMenuHash,         PopupLstBxFontNom, PopupLstBxFontTaille,
                                PopupLstBxFontHaut,  SliderVol,         PushButtReglDef,
                                PushButtAnnuler,     PushButtOk};
    // Chains each control to the next one in the list.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(PushButtOk, &QPushButton::clicked, this, &WinPrefs::PushButtOk_Pressed);
    connect(PushButtAnnuler, &QPushButton::clicked, this, &WinPrefs::PushButtAnnuler_Pressed);
    connect(PushButtReglDef, &QPushButton::clicked, this, &WinPrefs::PushButtReglDef_Pressed);
    // These signals also fire while Opening fills the controls; each handler except the slider's
    // returns early until InitWinPref is set.
    connect(PopMenuHash, &QComboBox::currentIndexChanged, this, &WinPrefs::PopMenuHash_SelectionChanged);
    connect(PopupLstBxFontNom, &QComboBox::currentIndexChanged, this,
            &WinPrefs::PopupLstBxFontNom_SelectionChanged);
    connect(PopupLstBxFontTaille, &QComboBox::currentIndexChanged, this,
            &WinPrefs::PopupLstBxFontTaille_SelectionChanged);
    connect(PopupLstBxFontHaut, &QComboBox::currentIndexChanged, this,
            &WinPrefs::PopupLstBxFontHaut_SelectionChanged);
    connect(SliderVol, &QSlider::valueChanged, this, &WinPrefs::SliderVol_ValueChanged);
}

void WinPrefs::ShowModal()
{
    // WA_DeleteOnClose deletes the window when it closes, and the QPointer then becomes null.
    QPointer<WinPrefs> w = new WinPrefs;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->exec();
}

void WinPrefs::Opening()
{
    CheckBoxHighCpu->setEnabled(true);

    if (const WinMain* main = WinMain::instanceIfExists()) {
        const QRect m = main->geometry();
        const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
        // With no screen reported, the main window's width stands for the display's.
        const int displayWidth = screens.isEmpty() ? m.width() : screens.first().geometry.width();
        // The window opens 30 pixels below the main window's top edge.
        setGeometry(Prefs::openingLeft(m.left(), m.width(), width(), displayWidth), m.top() + 30, width(),
                    height());
    }

    App& app = App::get();
    setTextAtEnd(EdFieldFind, app.CarFindWeb.join(u':'));
    setTextAtEnd(EdFieldRepl, app.CarReplWeb.join(u':'));
    setTextAtEnd(EdFieldCaractWeb, app.CarAutorisesWeb);
    CheckBoxFermCalClic->setChecked(app.FermCalClic);
    CheckBoxHighCpu->setChecked(app.KeptAppSettings.AppNapHighCpu);
    CheckBoxAutoUpdt->setChecked(app.AutoCheckUpdt);
    MemTnrmCryptHash = app.KeptAppSettings.TnrmCryptHash;
    // Runs before InitWinPref is set, so setting the row is not taken as a user choice.
    InitPopMenuHash();
    CreerPopupFonts(false);
    SliderVol->setValue(Settings::soundVolume().DefVolSon(-1, false));
    // setValue emits nothing when the value does not change, so the tooltip is updated here
    // directly.
    SliderVol_ValueChanged(SliderVol->value());
    // Set last: from now on the handlers treat pop-up changes as the user's.
    InitWinPref = true;
}

void WinPrefs::SliderVol_ValueChanged(int value)
{
    SliderVol->setToolTip(QString::number(value));
}

// ---- Ok and the defaults

void WinPrefs::PushButtOk_Pressed()
{
    const Prefs::WebLists lists = Prefs::checkWebLists(EdFieldFind->toPlainText(), EdFieldRepl->toPlainText(),
                                                       EdFieldCaractWeb->toPlainText());
    // The window stays open with the corrected lists shown, a beep and a warning, and nothing is
    // stored until Ok is pressed again.
    if (lists.corrected) {
        setTextAtEnd(EdFieldFind, lists.findText());
        setTextAtEnd(EdFieldRepl, lists.replText());
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(Prefs::webListsWarning(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                           Fncts::IconCaution, nullptr, true);
        return;
    }
    App& app = App::get();
    app.CarFindWeb = lists.find;
    app.CarReplWeb = lists.repl;
    app.CarAutorisesWeb = lists.allowed;
    app.FermCalClic = CheckBoxFermCalClic->isChecked();
    app.KeptAppSettings.AppNapHighCpu = CheckBoxHighCpu->isChecked();
    app.AutoCheckUpdt = CheckBoxAutoUpdt->isChecked();
    // The type chosen in this window, which is the stored one when none was chosen.
    app.KeptAppSettings.TnrmCryptHash = MemTnrmCryptHash;
    // Row 0 of the name pop-up is the refresh row, so row r stands for table index r - 1; qMax
    // turns the -1 of row 0 or an empty pop-up into 0.
    app.IndLstBxFont[0] = qMax(0, PopupLstBxFontNom->currentIndex() - 1);
    // In the size and height pop-ups, "--" takes the place of table entry 0, so row i is table
    // index i.
    app.IndLstBxFont[1] = qMax(0, PopupLstBxFontTaille->currentIndex());
    app.IndLstBxFont[2] = qMax(0, PopupLstBxFontHaut->currentIndex());
    app.KeptAppSettings.VolumeSonore = Settings::soundVolume().DefVolSon(qint16(SliderVol->value()), true);
    CloseFromOwnButton(QDialog::Accepted);
}

void WinPrefs::PushButtReglDef_Pressed()
{
    // A default-constructed AppSettings holds the default values.
    const Settings::AppSettings defaults;
    setTextAtEnd(EdFieldFind, defaults.CarFindWeb.join(u':'));
    setTextAtEnd(EdFieldRepl, defaults.CarReplWeb.join(u':'));
    setTextAtEnd(EdFieldCaractWeb, defaults.CarAutorisesWeb);
    // The checksum type and font pop-ups are left as they are.
    CheckBoxFermCalClic->setChecked(false);
    CheckBoxHighCpu->setChecked(false);
    CheckBoxAutoUpdt->setChecked(false);
    // Applied at once and kept whatever closes the window.
    const qint16 volume = Settings::soundVolume().DefVolSon(-1, true);
    // Written to App here, so the default volume stays even if Annuler closes the window.
    App::get().KeptAppSettings.VolumeSonore = volume;
    SliderVol->setValue(volume);
}

void WinPrefs::PushButtAnnuler_Pressed()
{
    const std::array<int, 3>& stored = App::get().IndLstBxFont;
    // The name pop-up is one row ahead of the stored index because of the refresh row.
    const bool shown = PopupLstBxFontNom->currentIndex() == stored[0] + 1 &&
                       PopupLstBxFontTaille->currentIndex() == stored[1] &&
                       PopupLstBxFontHaut->currentIndex() == stored[2];
    if (!shown) {
        const Prefs::ListFont font = Prefs::storedListFont(stored);
        // Only a preview that differs from the stored choice needs undoing on the main list.
        UpdtFontListBox(font.name, font.size, font.increment);
    }
    CloseFromOwnButton(QDialog::Rejected);
}

// ---- Checksum types

void WinPrefs::InitPopMenuHash()
{
    // Exact, case-sensitive match; when the type is not in the pop-up, its row is left unchanged.
    const int row = PopMenuHash->findText(MemTnrmCryptHash, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (row < 0)
        return;
    // Set on purpose: the handler would read the keys still held as a second special choice.
    const QSignalBlocker quiet(PopMenuHash);
    PopMenuHash->setCurrentIndex(row);
}

void WinPrefs::PopMenuHash_SelectionChanged()
{
    if (!InitWinPref)
        return;
    const QString chosen = PopMenuHash->currentText();
    if (!Prefs::isSpecialHashChoice(Platform::modifiers().current())) {
        // An ordinary choice is only remembered here; Ok stores it.
        MemTnrmCryptHash = chosen;
        return;
    }
    // A reference into App: a confirmed special type is stored at once, even if the window is then
    // cancelled.
    QString& special = App::get().KeptAppSettings.TspcCryptHash;
    if (chosen == special) {
        Fncts::MyDialogBox(Prefs::specialHashInfo(special), QString(), Localisation::Btn_Ok(), QString(),
                           QString(), Fncts::IconNote, this, true);
    } else if (Fncts::MyDialogBox(Prefs::specialHashConfirmation(special, chosen), QString(),
                                  Localisation::Btn_Ok(), Localisation::Btn_Annuler(), QString(),
                                  Fncts::IconNote, this, true) == Platform::DiagAction) {
        // Taken only when the confirmation dialog answers Platform::DiagAction.
        special = chosen;
    }
    // The pop-up goes back to the ordinary type, so a special choice never also becomes the
    // ordinary one.
    if (PopMenuHash->currentText() != MemTnrmCryptHash)
        InitPopMenuHash();
}

// ---- List font

void WinPrefs::fillFontPopups()
{
    // A reference: the clamp below writes the corrected index back into App.
    std::array<int, 3>& stored = App::get().IndLstBxFont;
    {
        const QSignalBlocker quiet(PopupLstBxFontNom);
        PopupLstBxFontNom->clear();
        PopupLstBxFontNom->addItem(Localisation::Btn_Refresh());
        PopupLstBxFontNom->addItems(Fncts::TabFontNoms);
        // Clamped to the current table, which may be shorter after a rebuild; an empty table gives
        // 0.
        stored[0] =
            int(std::clamp<qsizetype>(stored[0], 0, qMax<qsizetype>(0, Fncts::TabFontNoms.size() - 1)));
        // One row ahead of the index because of the refresh row.
        PopupLstBxFontNom->setCurrentIndex(stored[0] + 1);
    }
    {
        const QSignalBlocker quiet(PopupLstBxFontTaille);
        PopupLstBxFontTaille->clear();
        PopupLstBxFontTaille->addItem(QStringLiteral("--"));
        // Entry 0 is left out because "--" takes its row.
        PopupLstBxFontTaille->addItems(Fncts::TabFontTailles.mid(1));
        PopupLstBxFontTaille->setCurrentIndex(rowWithin(stored[1], PopupLstBxFontTaille));
    }
    {
        const QSignalBlocker quiet(PopupLstBxFontHaut);
        PopupLstBxFontHaut->clear();
        PopupLstBxFontHaut->addItem(QStringLiteral("--"));
        PopupLstBxFontHaut->addItems(Fncts::TabFontHauts.mid(1));
        PopupLstBxFontHaut->setCurrentIndex(rowWithin(stored[2], PopupLstBxFontHaut));
    }
}

void WinPrefs::CreerPopupFonts(bool refresh)
{
    if (!refresh) {
        fillFontPopups();
        // A rebuild started by an earlier window replaces the table these rows come from.
        if (Prefs::fontListRebuilding())
            waitForFontList();
        return;
    }
    // The refresh row is a command: the pop-ups and the file list go back to the stored choice while the
    // fonts are measured, so that Annuler meanwhile finds nothing to undo.
    fillFontPopups();
    // The pop-ups now show the stored choice, so this preview puts the stored font back on the
    // main list.
    preview();
    waitForFontList();
}

void WinPrefs::waitForFontList()
{
    // Disabled while the table they come from is being replaced.
    for (QComboBox* p : {PopupLstBxFontNom, PopupLstBxFontTaille, PopupLstBxFontHaut})
        p->setEnabled(false);
    // Each wait pushes one override cursor and its callback pops it.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const QPointer<WinPrefs> self(this);
    // The application is the context, so the callback runs and restores the cursor even when this
    // window has closed; self is checked separately before the window is touched.
    Prefs::rebuildFontList(qApp, [self] {
        QApplication::restoreOverrideCursor();
        if (!self)
            return;
        self->fillFontPopups();
        for (QComboBox* p : {self->PopupLstBxFontNom, self->PopupLstBxFontTaille, self->PopupLstBxFontHaut})
            p->setEnabled(true);
        self->preview();
    });
}

void WinPrefs::PopupLstBxFontNom_SelectionChanged()
{
    if (!InitWinPref)
        return;
    // Row 0 is the refresh command, not a font.
    if (PopupLstBxFontNom->currentIndex() == 0) {
        CreerPopupFonts(true);
        return;
    }
    preview();
}

void WinPrefs::PopupLstBxFontTaille_SelectionChanged()
{
    if (InitWinPref)
        preview();
}

void WinPrefs::PopupLstBxFontHaut_SelectionChanged()
{
    if (InitWinPref)
        preview();
}

void WinPrefs::preview()
{
    // The size and height rows go through rowNumber, so "--" gives 0 and leaves the standard size
    // and row height.
    UpdtFontListBox(PopupLstBxFontNom->currentText().mid(1),
                    Prefs::rowNumber(PopupLstBxFontTaille->currentText()),
                    Prefs::rowNumber(PopupLstBxFontHaut->currentText()));
}

void WinPrefs::UpdtFontListBox(const QString& fontName, qint16 size, qint16 extraHeight)
{
    WinMain* main = WinMain::instanceIfExists();
    if (!main || !main->ListBoxFich)
        return;
    FileListView* list = main->ListBoxFich;
    // From the list's own font, so that "System" and size 0 undo an earlier preview.
    QFont font = FileListView::standardFont();
    // "System" or an empty name keeps the standard family, and a size of 0 or less keeps the
    // standard size.
    if (fontName != QStringLiteral("System") && !fontName.isEmpty())
        font.setFamily(fontName);
    if (size > 0)
        font.setPointSize(size);
    list->setFont(font);
    list->setRowHeightIncrement(extraHeight);
}

namespace Prefs {

void plugInPreferences()
{
    Shell::Hooks& h = Shell::hooks();
    // Registers the window only when no handler has been set yet.
    if (!h.showPreferences)
        h.showPreferences = &WinPrefs::ShowModal;
}

} // namespace Prefs
