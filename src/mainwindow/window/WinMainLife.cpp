/*
 * Carries the main window through its life: the opening and the closing run as shared sequences,
 * and they reach this window only through the Opening and Closing adapters, whose steps call the
 * private members below. The settings file's model is spread over the App, the kept folder-window
 * panel and this window's controls when loading, and gathered back from the same three places when
 * saving. loadedState_ links the two: the load records how the file was read, and the save later
 * decides from it whether to keep the old copy. Placement on screen can take two passes:
 * applySettings fits the bounds at once, and if the frame is not yet known it sets fitWhenFramed_
 * so that showEvent and eventFilter fit again at the first exposure. EnableControls derives which
 * controls are open from Fncts::DrapMenu and ApercuEnCours, and TraiterLitArreter reads back the
 * caption it set.
 */
#include "WinMain.h"

#include "App.h"
#include "BlockUi.h"
#include "ClosingSequence.h"
#include "ComposedTexts.h"
#include "DateOptions.h"
#include "DevCheck.h"
#include "ExtTableCheck.h"
#include "FileListView.h"
#include "FnctsState.h"
#include "FocusKeeper.h"
#include "FontTables.h"
#include "FrameUi.h"
#include "InputSettle.h"
#include "Localisation.h"
#include "OptionReset.h"
#include "RadioGroup.h"
#include "Seams.h"
#include "SegmentedButton.h"
#include "SettingsFile.h"
#include "UpDownArrows.h"
#include "WinMainFileList.h"
#include "WinMainRename.h"
#include "WindowRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <limits>

// ---- The opening's steps on this window

class WinMain::Opening final : public MainWindow::OpeningSteps
{
public:
    // Holds only a reference to the window, so it must not outlive the call to
    // MainWindow::runOpening that receives it.
    explicit Opening(WinMain& w) : w_(w) {}

    void adjustControls() override { w_.adjustControls(); }
    void resetRunState() override { w_.resetRunState(); }
    bool setUpDataFolder() override
    {
        // The step's result is whatever DefDossPref returns; the callback paints the Window role
        // of the palette, and autoFillBackground makes the window actually fill its background
        // with that colour.
        return w_.dataFolder_.DefDossPref(true, [this] {
            // The administrator's window is tinted for the whole run.
            QPalette p = w_.palette();
            p.setColor(QPalette::Window, QColor(0xDD, 0x66, 0x66));
            w_.setPalette(p);
            w_.setAutoFillBackground(true);
        });
    }
    bool loadSettings() override { return w_.loadSettings(); }
    void showOptionValues() override { w_.showOptionValues(); }
    void prepareList() override { w_.prepareList(); }
    void reopenToolWindows() override { w_.reopenToolWindows(); }
    void showWithEmptyList() override
    {
        // The list is emptied after the window is shown, rows included, so column 0 ascending
        // becomes its sort.
        w_.show();
        w_.ResetListe(true);
    }
    void showAboutWindow() override
    {
        // The App hooks are optional callables: an unset one makes the step do nothing rather than
        // fail.
        if (App::get().ShowAboutWindow)
            App::get().ShowAboutWindow();
    }
    void showDonationRequest() override
    {
        if (App::get().ShowDonationRequest)
            App::get().ShowDonationRequest();
    }
    void enableMenuBoutons() override { App::get().EnableMenuBoutons(); }
    bool extTableUsable() override { return Rename::VerifListeExt(App::get().TabExtTypeCreat); }
    void editExtTable() override { Rename::WinMainRename::showExtTable(&w_); }
    void requestClose() override { w_.close(); }
    // Needs the update connection to exist by the time the opening sends its request.
    void sendUpdateRequest() override { w_.URLCnctVerMaJ->send(); }

private:
    WinMain& w_;
};

// ---- The closing's steps on this window

class WinMain::Closing final : public MainWindow::ClosingSteps
{
public:
    // Like Opening, it lives only for one call of MainWindow::CancelClosing.
    explicit Closing(WinMain& w) : w_(w) {}

    bool toolWindowOpen(MainWindow::ToolWindow which) const override
    {
        // A tool window counts as open while its switch segment is selected.
        return toolSwitch(which)->segmentSelected();
    }
    void closeToolWindow(MainWindow::ToolWindow which) override
    {
        // Closing goes through the App's window manager by name, with false for closing; if that
        // hook is unset, nothing happens.
        if (App::get().MngFenetr)
            App::get().MngFenetr(toolName(which), false);
    }
    int memButResReg() const override { return w_.MemButResReg; }
    void resetOptions() override { w_.ResetReglages(); }
    void saveSettings(const std::array<bool, 4>& open) override { w_.saveSettings(open); }
    void armQuitTimer() override { w_.TimerQuit->start(); }

private:
    SegmentedButton* toolSwitch(MainWindow::ToolWindow which) const
    {
        // Fncts and any value not listed fall through to the final return, so every value maps to
        // a switch.
        switch (which) {
        case MainWindow::ToolWindow::ClDoss:
            return w_.SegButtWinClDoss;
        case MainWindow::ToolWindow::AlDoss:
            return w_.SegButtWinAlDoss;
        case MainWindow::ToolWindow::Btmod:
            return w_.SegButtWinBtmod;
        case MainWindow::ToolWindow::Fncts:
            break;
        }
        return w_.SegButtWinFncts;
    }
    // The names match those reopenToolWindows passes to MngFenetr, so closing and reopening
    // address the same windows.
    static QString toolName(MainWindow::ToolWindow which)
    {
        switch (which) {
        case MainWindow::ToolWindow::ClDoss:
            return QStringLiteral("WinClDoss");
        case MainWindow::ToolWindow::AlDoss:
            return QStringLiteral("WinAlDoss");
        case MainWindow::ToolWindow::Btmod:
            return QStringLiteral("WinBtmod");
        case MainWindow::ToolWindow::Fncts:
            break;
        }
        return QStringLiteral("WinFncts");
    }

    WinMain& w_;
};

// ---- Opening

MainWindow::OpeningOutcome WinMain::Event_Opening()
{
    Opening steps(*this);
    return MainWindow::runOpening(steps);
}

void WinMain::adjustControls()
{
    Fncts::DecPosCtrl(this);
    // The two tool buttons take their segment's width, and the segment then leaves a margin of 4.
    for (SegmentedButton* b : {SegButtListExt, SegButtCalend}) {
        // Worked example: a segment width of 30 makes the button 30 wide and sets the segment to
        // 26, leaving the 4 of margin.
        b->resize(b->segmentWidth(), b->height());
        b->setSegmentWidth(b->segmentWidth() - 4);
    }
    // The five window switches each grow by 6 pixels, so a 40-wide switch becomes 46.
    for (SegmentedButton* b :
         {SegButtWinIcDoss, SegButtWinClDoss, SegButtWinAlDoss, SegButtWinBtmod, SegButtWinFncts})
        b->resize(b->width() + 6, b->height());

    using Localisation::RadioGroup;
    // The radio groups take their item texts from the localisation tables only now, after the
    // controls were built.
    RadGrpCasseNom->setItems(Localisation::radioItems(RadioGroup::RadGrpCasseNom));
    RadGrpModifDate->setItems(Localisation::radioItems(RadioGroup::RadGrpModifDate));
    RadGrpAjoutExt->setItems(Localisation::radioItems(RadioGroup::RadGrpAjoutExt));
    RadGrpCasseExt->setItems(Localisation::radioItems(RadioGroup::RadGrpCasseExt));
    RadGrpMasqueExt->setItems(Localisation::radioItems(RadioGroup::RadGrpMasqueExt));
    RadGrpVerrouil->setItems(Localisation::radioItems(RadioGroup::RadGrpVerrouil));
    // The new items join the focus order where their groups stand.
    applyTabOrder();
}

void WinMain::resetRunState()
{
    App& app = App::get();
    app.DrapOkQuit = false;
    // Today's date set here is the one loadSettings passes into the read context.
    app.DateDuJour = QDateTime::currentDateTime();
    // Reads the widths the list has at this moment; applySettings later replaces them with the
    // saved widths.
    DefLargeColListFich = ListBoxFich->columnWidthsText();
    app.NomFenetrFront = QStringLiteral("WinMain");
    app.TraitEnCours = false;
    // A stop request left over from an earlier run would otherwise stop the first pass.
    Fncts::ArretUrg = false;
    DrapTraitFich = false;
    VideListeFin = false;
    ReInitReg = false;
}

bool WinMain::loadSettings()
{
    // The default read context is kept, except that its date is replaced by the App's DateDuJour.
    Settings::ReadContext context = Settings::currentReadContext();
    context.DateDuJour = App::get().DateDuJour;
    const Settings::LoadResult loaded =
        Settings::loadSettings(QFile::decodeName(Fncts::DossierPref.path()), context);
    // Kept so that saveSettings can decide whether to keep a backup of a file that was only partly
    // read.
    loadedState_ = loaded.state;
    App::get().takeSettings(loaded.model.app);
    App::get().KeptWinIcDoss = loaded.model.winIcDoss;
    applySettings(loaded.model.winMain);
    // Tells the opening whether this is the first run, as the loader judged it.
    return loaded.firstRun;
}

void WinMain::showOptionValues()
{
    // Each remembered text goes through shownOptionText with its key and fallback, and the result
    // both replaces the remembered value and fills its field.
    MemTextArech = MainWindow::shownOptionText(MemTextArech, QStringLiteral("RechTxt"),
                                               QString::fromUtf16(MainWindow::kFallbackRechTxt));
    MemTextArempl = MainWindow::shownOptionText(MemTextArempl, QStringLiteral("RemplTxt"),
                                                QString::fromUtf16(MainWindow::kFallbackRemplTxt));
    MemTextAjExt = MainWindow::shownOptionText(MemTextAjExt, QStringLiteral("Ext"),
                                               QString::fromUtf16(MainWindow::kFallbackAjoutExt));
    TextFieldMtPSfix->setText(MainWindow::signedFieldText(MtPSfix));
    TextFieldAjPSfix->setText(MainWindow::signedFieldText(AjPSfix));
    TextFieldRechTxt->setText(MemTextArech);
    TextFieldRemplTxt->setText(MemTextArempl);
    // The field texts come from the templates with mode -2; applySettings passes the saved text
    // with mode -1 and drops the result.
    TextFieldPrefix->setText(MemPrefix(QStringLiteral("a"), -2));
    TextFieldSuffix->setText(MemSuffix(QStringLiteral("a"), -2));
    TextFieldAjoutExt->setText(MemTextAjExt);
    // The chosen date is not restored from the settings: every opening starts it at the current
    // moment, and the date field is redrawn for the selected mode.
    DateModifFich = QDateTime::currentDateTime();
    RedessTxtFdate(RadGrpModifDate->SelectedIndex());
    TextFieldSec->setText(MainWindow::signedFieldText(AjSec));
}

void WinMain::prepareList()
{
    // The drops themselves are the file list's to take.
    ListBoxFich->setAcceptDrops(true);
    // Each index picks an entry of its font table; 0, a negative value or one past the table's end
    // leaves the list's current value. Example: {3, 0, 0} sets the family to entry 3 without its
    // first character and keeps the size and row height.
    const std::array<int, 3>& ind = App::get().IndLstBxFont;
    QFont font = ListBoxFich->font();
    if (ind[0] > 0 && ind[0] < Fncts::TabFontNoms.size())
        font.setFamily(Fncts::TabFontNoms.at(ind[0]).mid(1));
    if (ind[1] > 0 && ind[1] < Fncts::TabFontTailles.size() && Fncts::TabFontTailles.at(ind[1]).toInt() > 0)
        font.setPointSize(Fncts::TabFontTailles.at(ind[1]).toInt());
    ListBoxFich->setFont(font);
    // The increment is cleared first, so an index of 0 gives no extra row height rather than
    // keeping an earlier one.
    ListBoxFich->setRowHeightIncrement(0);
    if (ind[2] > 0 && ind[2] < Fncts::TabFontHauts.size())
        ListBoxFich->setRowHeightIncrement(Fncts::TabFontHauts.at(ind[2]).toInt());
}

void WinMain::reopenToolWindows()
{
    // Unlike the closing, which handles four tool windows, the reopening also covers the
    // folder-icon window.
    const std::array<std::pair<SegmentedButton*, const char*>, 5> tools{{{SegButtWinIcDoss, "WinIcDoss"},
                                                                         {SegButtWinClDoss, "WinClDoss"},
                                                                         {SegButtWinAlDoss, "WinAlDoss"},
                                                                         {SegButtWinBtmod, "WinBtmod"},
                                                                         {SegButtWinFncts, "WinFncts"}}};
    // Only switches left selected by the loaded settings reopen their window, and only when the
    // App's window manager hook is set.
    for (const auto& [button, name] : tools) {
        if (button->segmentSelected() && App::get().MngFenetr)
            App::get().MngFenetr(QLatin1String(name), true);
    }
}

void WinMain::Event_Activated(bool noDialog)
{
    // The main window is named front only when no window holds a dialog, so a dialog's owner keeps
    // that name.
    if (noDialog)
        App::get().NomFenetrFront = QStringLiteral("WinMain");
    Fncts::WrkArrSegButBugF(this);
}

void WinMain::Event_Moved()
{
    // Both moves and resizes end here; the folder-icon window is repositioned only while AinitProg
    // is true and the hook is set.
    if (Fncts::AinitProg && App::get().RePosWinIcDoss)
        App::get().RePosWinIcDoss();
}

void WinMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    Event_Moved();
}

void WinMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Event_Moved();
}

// ---- Settings

void WinMain::fitOnScreen()
{
    // Fitting uses the available area of the first screen in the list; with no screen, the bounds
    // stay as they are.
    const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
    if (screens.isEmpty())
        return;
    // Without a native window, the frame margins count as zero; eventFilter fits again once the
    // real frame is known.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect fitted = MainWindow::fitOnScreen(geometry(), frame, screens.first().available,
                                                 minimumSizeHint().expandedTo(minimumSize()));
    // The geometry is set only on a change, so an already fitting window gets no extra move or
    // resize, and so no extra Event_Moved.
    if (fitted != geometry())
        setGeometry(fitted);
}

void WinMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The filter goes on the QWindow, not on this widget, because the expose events arrive at the
    // native window.
    if (fitWhenFramed_ && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool WinMain::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager frames a window before it shows it: at the first exposure the frame is known.
    if (fitWhenFramed_ && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // The flag is cleared and the filter removed before fitting, so the refit happens once per
        // pending fit.
        fitWhenFramed_ = false;
        watched->removeEventFilter(this);
        fitOnScreen();
    }
    return QMainWindow::eventFilter(watched, event);
}

void WinMain::applySettings(const Settings::WinMainSettings& s)
{
    // Default or saved, the bounds must leave the title bar and the bottom row within reach on the main
    // display.
    setGeometry(s.Fenetre);
    fitOnScreen();
    // A pending refit is marked when no native window exists yet or its frame margins are still
    // null.
    fitWhenFramed_ = !windowHandle() || windowHandle()->frameMargins().isNull();
    SegButtWinIcDoss->setSegmentSelected(s.SegButtWinIcDoss);
    SegButtWinClDoss->setSegmentSelected(s.SegButtWinClDoss);
    SegButtWinAlDoss->setSegmentSelected(s.SegButtWinAlDoss);
    SegButtWinBtmod->setSegmentSelected(s.SegButtWinBtmod);
    SegButtWinFncts->setSegmentSelected(s.SegButtWinFncts);
    ListBoxFich->setColumnWidthsText(s.LargeColListFich);
    CheckBoxAliasOrg->setChecked(s.CheckBoxAliasOrg);
    CheckBoxContDoss->setChecked(s.CheckBoxContDoss);
    TextFieldNivSsDoss->setText(s.TextFieldNivSsDoss);
    CheckBoxListSsDoss->setChecked(s.CheckBoxListSsDoss);
    CheckBoxListInvis->setChecked(s.CheckBoxListInvis);
    CheckBoxRemplTxt->setChecked(s.CheckBoxRemplTxt);
    MemTextArech = s.MemTextArech;
    MemTextArempl = s.MemTextArempl;
    MtPSfix = s.MtPSfix;
    AjPSfix = s.AjPSfix;
    CheckBoxPrefix->setChecked(s.CheckBoxPrefix);
    // The returned text is not used; the call is made for what MemPrefix keeps from the saved text
    // with mode -1.
    MemPrefix(s.MemPrefix, -1);
    CheckBoxSuffix->setChecked(s.CheckBoxSuffix);
    MemSuffix(s.MemSuffix, -1);
    CheckBoxEpureNom->setChecked(s.CheckBoxEpureNom);
    CheckBoxCasseSbl->setChecked(s.CheckBoxCasseSbl);
    RadGrpCasseNom->setSelectedIndex(s.RadGrpCasseNom);
    RadGrpCasseExt->setSelectedIndex(s.RadGrpCasseExt);
    RadGrpMasqueExt->setSelectedIndex(s.RadGrpMasqueExt);
    RadGrpAjoutExt->setSelectedIndex(s.RadGrpAjoutExt);
    MemTextAjExt = s.MemTextAjExt;
    CheckBoxEffTypeCreat->setChecked(s.CheckBoxEffTypeCreat);
    RadGrpModifDate->setSelectedIndex(s.RadGrpModifDate);
    // The field holds a 32-bit shift; a wider value from the file is brought within it.
    AjSec = qint32(
        std::clamp<qint64>(s.AjSec, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    RadGrpVerrouil->setSelectedIndex(s.RadGrpVerrouil);
    CheckBoxMajIcFinder->setChecked(s.CheckBoxMajIcFinder);
    MemButDelList = s.MemButDelList;
    MemButResReg = s.MemButResReg;
}

Settings::WinMainSettings WinMain::settingsToSave(const std::array<bool, 4>& open) const
{
    // The four tool windows' open states come from the argument, taken before they closed, whereas
    // the folder-icon window's state is read from its switch now.
    Settings::WinMainSettings s;
    s.Fenetre = geometry();
    s.SegButtWinIcDoss = SegButtWinIcDoss->segmentSelected();
    s.SegButtWinClDoss = open[0];
    s.SegButtWinAlDoss = open[1];
    s.SegButtWinBtmod = open[2];
    s.SegButtWinFncts = open[3];
    s.LargeColListFich = ListBoxFich->columnWidthsText();
    s.CheckBoxAliasOrg = CheckBoxAliasOrg->isChecked();
    s.CheckBoxContDoss = CheckBoxContDoss->isChecked();
    s.TextFieldNivSsDoss = TextFieldNivSsDoss->text();
    s.CheckBoxListSsDoss = CheckBoxListSsDoss->isChecked();
    s.CheckBoxListInvis = CheckBoxListInvis->isChecked();
    s.CheckBoxRemplTxt = CheckBoxRemplTxt->isChecked();
    s.MemTextArech = MemTextArech;
    s.MemTextArempl = MemTextArempl;
    s.MtPSfix = MtPSfix;
    s.AjPSfix = AjPSfix;
    s.CheckBoxPrefix = CheckBoxPrefix->isChecked();
    // The templates are saved in their text form, which applySettings feeds back through MemPrefix
    // and MemSuffix.
    s.MemPrefix = PrefixTemplate.textForm();
    s.CheckBoxSuffix = CheckBoxSuffix->isChecked();
    s.MemSuffix = SuffixTemplate.textForm();
    s.CheckBoxEpureNom = CheckBoxEpureNom->isChecked();
    s.CheckBoxCasseSbl = CheckBoxCasseSbl->isChecked();
    // Radio indexes are narrowed to 16 bits, as the model holds them.
    s.RadGrpCasseNom = qint16(RadGrpCasseNom->SelectedIndex());
    s.RadGrpCasseExt = qint16(RadGrpCasseExt->SelectedIndex());
    s.RadGrpMasqueExt = qint16(RadGrpMasqueExt->SelectedIndex());
    s.RadGrpAjoutExt = qint16(RadGrpAjoutExt->SelectedIndex());
    s.MemTextAjExt = MemTextAjExt;
    s.CheckBoxEffTypeCreat = CheckBoxEffTypeCreat->isChecked();
    s.RadGrpModifDate = qint16(RadGrpModifDate->SelectedIndex());
    s.AjSec = AjSec;
    s.RadGrpVerrouil = qint16(RadGrpVerrouil->SelectedIndex());
    s.CheckBoxMajIcFinder = CheckBoxMajIcFinder->isChecked();
    s.MemButDelList = MemButDelList;
    s.MemButResReg = MemButResReg;
    return s;
}

void WinMain::saveSettings(const std::array<bool, 4>& toolWindowsOpen)
{
    Settings::SettingsModel model;
    // The model gathers the same three parts that loadSettings spread: the App's, this window's
    // and the kept folder-window panel.
    model.app = App::get().settingsToSave();
    model.winMain = settingsToSave(toolWindowsOpen);
    model.winIcDoss = App::get().KeptWinIcDoss;
    Settings::SaveOptions options;
    options.administrator = App::get().LaunchedAdmin;
    // What a load that failed partway could not read stays in the kept copy of the old file.
    options.keepBackup = loadedState_ == Settings::FileState::ReadFailed;
    const Settings::SaveResult saved =
        Settings::saveSettings(QFile::decodeName(Fncts::DossierPref.path()), model, options);
    // The font list goes beside the settings, once their save has made the data folder and found it safe.
    if (saved.status != Settings::SaveStatus::FolderUnavailable)
        Fncts::CreerTabFonts(QString(), 1);
}

// ---- Options

Rename::Reglages WinMain::readOptions() const
{
    // The engine gets the options as they stand at this call; later changes to the controls need
    // another call.
    const App& app = App::get();
    Rename::Reglages r;
    // Each radio index goes through qMax(0, …), so a group with no selection (index -1) reads as
    // the enum's value 0.
    r.ajoutExt = Rename::AjoutExt(qMax(0, RadGrpAjoutExt->SelectedIndex()));
    r.memTextAjExt = MemTextAjExt;
    r.extTable = app.TabExtTypeCreat;
    r.remplTxt = CheckBoxRemplTxt->isChecked();
    r.rechTxt = MemTextArech;
    r.remplTexte = MemTextArempl;
    r.casseSbl = CheckBoxCasseSbl->isChecked();
    r.prefixer = CheckBoxPrefix->isChecked();
    r.memPrefix = PrefixTemplate;
    r.suffixer = CheckBoxSuffix->isChecked();
    r.memSuffix = SuffixTemplate;
    r.mtPSfix = MtPSfix;
    r.ajPSfix = AjPSfix;
    r.epureNom = CheckBoxEpureNom->isChecked();
    r.carFindWeb = app.CarFindWeb;
    r.carReplWeb = app.CarReplWeb;
    r.carAutorisesWeb = app.CarAutorisesWeb;
    r.casseNom = Rename::Casse(qMax(0, RadGrpCasseNom->SelectedIndex()));
    r.casseExt = Rename::Casse(qMax(0, RadGrpCasseExt->SelectedIndex()));
    r.masqueExt = Rename::MasqueExt(qMax(0, RadGrpMasqueExt->SelectedIndex()));
    r.modifDate = Rename::ModifDate(qMax(0, RadGrpModifDate->SelectedIndex()));
    r.dateModifFich = DateModifFich;
    r.ajSec = AjSec;
    r.verrouil = Rename::Verrouil(qMax(0, RadGrpVerrouil->SelectedIndex()));
    return r;
}

void WinMain::ResetReglages()
{
    // Only while AinitProg is false; otherwise a developer message is shown and no value changes.
    if (Fncts::AinitProg) {
        Fncts::DevCheckMessage(QStringLiteral("ResetReglages : AinitProg should be False!"));
        return;
    }
    Settings::WinIcDossSettings& panel = App::get().KeptWinIcDoss;
    // Entries for WinMain are looked up by object name among the content's children; only check
    // boxes and radio groups are set, and a name found under no control, or naming another kind of
    // control, is skipped.
    for (const Rename::ValeurReset& v : Rename::tableReset()) {
        if (v.fenetre == QLatin1String("WinMain")) {
            QWidget* control = content_->findChild<QWidget*>(v.controle);
            if (auto* box = qobject_cast<QCheckBox*>(control))
                box->setChecked(v.valeur != 0);
            else if (auto* group = qobject_cast<RadioGroup*>(control))
                group->setSelectedIndex(v.valeur);
            continue;
        }
        // The folder-window panel's values, as the settings keep them until the panel exists.
        const qint16 value = qint16(v.valeur);
        const QString& name = v.controle;
        if (name == QLatin1String("RadGrpBarOutilsF"))
            panel.RadGrpBarOutilsF = value;
        else if (name == QLatin1String("RadGrpPosTxt"))
            panel.RadGrpPosTxt = value;
        else if (name == QLatin1String("RadGrpAffInfoF"))
            panel.RadGrpAffInfoF = value;
        else if (name == QLatin1String("RadGrpApIcon"))
            panel.RadGrpApIcon = value;
        else if (name == QLatin1String("RadGrpTaillTxt"))
            panel.RadGrpTaillTxt = value;
        else if (name == QLatin1String("PopupTaillTxt"))
            panel.PopupTaillTxt = value;
        else if (name == QLatin1String("RadGrpRang"))
            panel.RadGrpRang = value;
        else if (name == QLatin1String("PopupRang"))
            panel.PopupRang = value;
        else if (name == QLatin1String("SliderTaillicon"))
            panel.SliderTaillicon = value;
        else if (name == QLatin1String("RadGrpTaillicon"))
            panel.RadGrpTaillicon = value;
        else if (name == QLatin1String("CheckBoxTicIgQDoss"))
            panel.CheckBoxTicIgQDoss = value != 0;
    }
    // The folder-icon window reloads from those kept values, if its hook is set.
    if (App::get().ReloadWinIcDoss)
        App::get().ReloadWinIcDoss();
}

void WinMain::ResetListe(bool removeRows)
{
    // Without a file list instance, nothing is emptied.
    if (FileList::WinMainFileList* list = FileList::WinMainFileList::instanceIfExists())
        list->controller().ResetListe(removeRows);
}

void WinMain::RedessTxtFdate(int mode)
{
    // The field text and the seconds tooltip are computed from the mode, the chosen date, the
    // shift and the localised day names.
    const Rename::DateTexts texts =
        Rename::RedessTxtFdate(mode, DateModifFich, AjSec, Localisation::Txt_Jours());
    TextFieldDateH->setText(texts.dateField);
    StaticTextSec->setToolTip(texts.secTooltip);
}

// ---- Idle state

QList<QWidget*> WinMain::OptionControls() const
{
    return {CheckBoxAliasOrg, CheckBoxContDoss, TextFieldNivSsDoss, CheckBoxListSsDoss, CheckBoxListInvis,
            CheckBoxRemplTxt, TextFieldRechTxt, TextFieldRemplTxt,  UpDwnArrMtPSfix,    TextFieldMtPSfix,
            UpDwnArrAjPSfix,  TextFieldAjPSfix, CheckBoxPrefix,     TextFieldPrefix,    CheckBoxSuffix,
            TextFieldSuffix,  CheckBoxEpureNom, CheckBoxCasseSbl,   RadGrpCasseNom,     RadGrpAjoutExt,
            RadGrpCasseExt,   RadGrpMasqueExt,  RadGrpModifDate,    RadGrpVerrouil,     TextFieldAjoutExt,
            UpDwnArrSec,      TextFieldSec,     PushButtResetReg,   SegButtListExt,     SegButtCalend};
}

void WinMain::EnableControls()
{
    // DrapMenu true means no job runs, so every control is open.
    const bool idle = Fncts::DrapMenu;
    // Keys and clicks given to an option while only a preview runs are taken at once: the preview starts
    // again from them, so none is lost to a disabled field. An applied pass and an intake close them all.
    const bool options = idle || ApercuEnCours();
    for (QWidget* w : std::initializer_list<QWidget*>{PushButtPressPapList, PushButtReordNoList, PushButtHash,
                                                      PushButtInfo, PushButtAddDoss, PushButtAddFich,
                                                      PushButtDelElt, PushButtDelList})
        Shell::FocusKeeper::setOpen(w, idle);
    for (QWidget* w : OptionControls())
        Shell::FocusKeeper::setOpen(w, options);
    // The recursion fields open only with the options, and only when CheckBoxContDoss is checked.
    // Example: during a preview with that box unchecked, the options are open but these three stay
    // closed.
    const bool intake = options && CheckBoxContDoss->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{TextFieldNivSsDoss, CheckBoxListSsDoss, CheckBoxListInvis})
        Shell::FocusKeeper::setOpen(w, intake);
    // Black at transparency 192 of 255 dims the arrows with their buttons.
    const auto arrowColour = [](QLabel* label, bool enabled) {
        // The colour is set in all three palette groups, so the arrow keeps it whether the window
        // is active or inactive.
        const QColor arrow = enabled ? QColor(0, 0, 0) : QColor(0, 0, 0, 255 - 192);
        QPalette p = label->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::WindowText, arrow);
        label->setPalette(p);
    };
    arrowColour(LabPopArwDelList, idle);
    arrowColour(LabPopArwResetReg, options);
    // A preview is no job of the user's: the button keeps its meaning, and "Traiter" applies that preview
    // once complete.
    const QString caption =
        Localisation::literalForWidget(options ? Localisation::Btn_Traiter() : Localisation::Btn_Arreter());
    // The caption is replaced only when it differs, so InputSettle is told only of a real change
    // in the button's meaning.
    if (PushButtTraiter->text() != caption) {
        PushButtTraiter->setText(caption);
        Shell::InputSettle::get().meaningChanged(PushButtTraiter);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{SegButtWinIcDoss, SegButtWinClDoss, SegButtWinAlDoss,
                                                      SegButtWinBtmod, SegButtWinFncts})
        Shell::FocusKeeper::setOpen(w, idle);
    // This check box stays disabled in every state.
    CheckBoxMajIcFinder->setEnabled(false);
}

bool WinMain::TraiterLitArreter() const
{
    // The state is read back from the caption that EnableControls last set, so it follows that
    // method's decision.
    return PushButtTraiter->text() == Localisation::literalForWidget(Localisation::Btn_Arreter());
}

void WinMain::PushButtDebug_Pressed()
{
    // Flips the idle flag and reapplies it everywhere, to show controls in both states.
    Fncts::DrapMenu = !Fncts::DrapMenu;
    App::get().EnableMenuBoutons();
}

// ---- Closing, quitting and the keyboard stop

bool WinMain::Event_CancelClosing(bool quitting)
{
    Closing steps(*this);
    return MainWindow::CancelClosing(quitting, steps, this);
}

void WinMain::closeEvent(QCloseEvent* event)
{
    // The App's Quitting flag tells the closing whether the application is quitting; a refused
    // close keeps the window open.
    if (Event_CancelClosing(App::get().Quitting))
        event->ignore();
    else
        event->accept();
}

void WinMain::TimerQuit_Action()
{
    App& app = App::get();
    // Until DrapOkQuit is set, a timer tick only closes this window, and that close takes the
    // saving path again.
    if (!app.DrapOkQuit) {
        // The timer's close is an ordinary one: it goes through the save path.
        app.Quitting = false;
        close();
        return;
    }
    // Every window now lets itself close; then the event loop ends.
    app.Quitting = true;
    QApplication::closeAllWindows();
    if (app.ExitApplication)
        app.ExitApplication(0);
}

bool WinMain::Event_KeyDown(const QString& key)
{
    // Key handling also needs to know whether the clean-up and alias windows are open.
    return MainWindow::KeyDown(key, SegButtWinClDoss->segmentSelected(), SegButtWinAlDoss->segmentSelected());
}

void WinMain::keyPressEvent(QKeyEvent* event)
{
    // Escape is passed as the character 0x1B; other keys as their text, which is empty for keys
    // that produce none. Keys that are not taken go to QMainWindow's own handling.
    const QString key = event->key() == Qt::Key_Escape ? QStringLiteral("\x1b") : event->text();
    if (Event_KeyDown(key))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}
