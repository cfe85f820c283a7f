#pragma once
// The main window: its controls at their designed places with their edge locks, creation and tab order,
// texts and colours; its shared properties, timers and update-check connection; its opening, closing and
// keyboard stop, and the idle state of its controls. What the list, the rename options and the extension
// table do when used is wired to these controls by the file list, the rename engine and the extension table.

#include "DataFolderSetup.h"
#include "FileItem.h"
#include "GabaritNum.h"
#include "OpeningSequence.h"
#include "Reglages.h"
#include "SettingsCodec.h"
#include "SettingsModel.h"
#include "ToolWindowFrame.h"
#include "UpdateReply.h"

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>

class FileListView;
class ProgressWheel;
class RadioGroup;
class SegmentedButton;
class UpDownArrows;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace Fncts {
class BlockLabelSet;
class DropHighlight;
} // namespace Fncts

class WinMain final : public QMainWindow
{
    Q_OBJECT

public:
    // The single instance: get() makes it (hidden, its controls built), instanceIfExists() never does.
    static WinMain* get();
    static WinMain* instanceIfExists();
    // The closing parts every tool window shares: the quit flag and this window's quit timer.
    static Fncts::ToolWindowClosing toolWindowClosing();
    ~WinMain() override;

    // Where the controls lie; its size is the window's size as the design counts it.
    QWidget* content() const { return content_; }

    // ---- Controls, by their names, in creation order (which is also their stacking order)

    FileListView* ListBoxFich = nullptr;
    QGroupBox* GroupBoxNom = nullptr;
    QCheckBox* CheckBoxEpureNom = nullptr;
    QCheckBox* CheckBoxPrefix = nullptr;
    QCheckBox* CheckBoxSuffix = nullptr;
    QLineEdit* TextFieldPrefix = nullptr;
    QLineEdit* TextFieldSuffix = nullptr;
    QLineEdit* TextFieldRechTxt = nullptr;
    QCheckBox* CheckBoxRemplTxt = nullptr;
    QLineEdit* TextFieldAjPSfix = nullptr;
    UpDownArrows* UpDwnArrAjPSfix = nullptr;
    QLabel* LabelPlusMoins = nullptr;
    QLineEdit* TextFieldRemplTxt = nullptr;
    QLabel* LabelPar = nullptr;
    QCheckBox* CheckBoxCasseSbl = nullptr;
    RadioGroup* RadGrpCasseNom = nullptr;
    QLabel* LabelMultip = nullptr;
    QLineEdit* TextFieldMtPSfix = nullptr;
    UpDownArrows* UpDwnArrMtPSfix = nullptr;
    QGroupBox* GroupBoxExtCasse = nullptr;
    RadioGroup* RadGrpCasseExt = nullptr;
    QGroupBox* GroupBoxExtMasq = nullptr;
    RadioGroup* RadGrpMasqueExt = nullptr;
    QGroupBox* GroupBoxExtAdd = nullptr;
    QLineEdit* TextFieldAjoutExt = nullptr;
    SegmentedButton* SegButtListExt = nullptr;
    RadioGroup* RadGrpAjoutExt = nullptr;
    QCheckBox* CheckBoxContDoss = nullptr;
    QLineEdit* TextFieldNivSsDoss = nullptr;
    QPushButton* PushButtTraiter = nullptr;
    ProgressWheel* ProgWheelTt = nullptr;
    QCheckBox* CheckBoxMajIcFinder = nullptr;
    QLabel* StaticTextNivSsDoss = nullptr;
    QCheckBox* CheckBoxEffTypeCreat = nullptr;
    QCheckBox* CheckBoxAliasOrg = nullptr;
    QCheckBox* CheckBoxListSsDoss = nullptr;
    QGroupBox* GroupBoxDateModif = nullptr;
    QLineEdit* TextFieldSec = nullptr;
    QLabel* StaticTextSec = nullptr;
    QLineEdit* TextFieldDateH = nullptr;
    UpDownArrows* UpDwnArrSec = nullptr;
    SegmentedButton* SegButtCalend = nullptr;
    RadioGroup* RadGrpModifDate = nullptr;
    // Single-shot timers; their actions are connected by the subsystems that own them.
    QTimer* TimerTrait = nullptr;
    MainWindow::UpdateReplyTimer* TimerVerMaJ = nullptr;
    QPushButton* PushButtPressPapList = nullptr;
    QPushButton* PushButtReordNoList = nullptr;
    QGroupBox* GroupBoxVerrouill = nullptr;
    RadioGroup* RadGrpVerrouil = nullptr;
    QTimer* TimerQuit = nullptr;
    QPushButton* PushButtHash = nullptr;
    QPushButton* PushButtInfo = nullptr;
    QPushButton* PushButtAddDoss = nullptr;
    QPushButton* PushButtAddFich = nullptr;
    QPushButton* PushButtDelElt = nullptr;
    SegmentedButton* SegButtWinIcDoss = nullptr;
    QPushButton* PushButtDebug = nullptr;
    QLineEdit* TextFieldTest = nullptr;
    QPushButton* PushButtDelList = nullptr;
    QLabel* LabPopArwDelList = nullptr;
    QPushButton* PushButtResetReg = nullptr;
    QLabel* LabPopArwResetReg = nullptr;
    MainWindow::UpdateConnection* URLCnctVerMaJ = nullptr;
    SegmentedButton* SegButtWinClDoss = nullptr;
    QCheckBox* CheckBoxListInvis = nullptr;
    SegmentedButton* SegButtWinAlDoss = nullptr;
    SegmentedButton* SegButtWinBtmod = nullptr;
    SegmentedButton* SegButtWinFncts = nullptr;
    Fncts::DropHighlight* CanvDrag = nullptr;

    // Member index of the blocking label set, or null.
    QLabel* LabBlockUI(qint64 index) const;

    // ---- Shared properties

    QString MemTextAjExt;        // the accepted extension to add, with its "."
    bool DrapTraitFich = false;  // the list shows an applied pass, not a preview
    bool VideListeFin = false;   // empty the list at the end of the current applied pass
    bool ReInitReg = false;      // reset the options at the end of the current applied pass
    QString MemTextArempl;       // the accepted replacement text
    QDateTime DateModifFich;     // the date given with "Date et heure"
    qint32 AjSec = 0;            // the seconds added with "±"
    bool DrapThrAlerte = false;  // some row of the current pass failed
    qint32 AjPSfix = 0;          // addend of the numbering
    qint16 MemButResReg = 0;     // reset the options: 0 on demand, 1 when quitting, 2 after a pass
    qint16 MemButDelList = 0;    // empty the list: 0 on demand, 1 after a pass
    QString MemTextArech;        // the accepted search text
    qint32 ThrPn1 = 0;           // row cursor of the pass and of the intake's hand-over
    QString DefLargeColListFich; // the list's designed column widths, kept when the window opens
    qint8 MtPSfix = 0;           // multiplier of the numbering

    // The prefix and suffix numbering templates behind MemPrefix and MemSuffix.
    Rename::GabaritNum PrefixTemplate;
    Rename::GabaritNum SuffixTemplate;
    QString MemPrefix(const QString& text, qint64 mode);
    QString MemSuffix(const QString& text, qint64 mode);

    // ---- Life cycle

    // The opening; runs once, after the controls exist. Shows the window unless the start fails.
    MainWindow::OpeningOutcome Event_Opening();
    // True refuses the close. quitting: the application itself is quitting.
    bool Event_CancelClosing(bool quitting);
    // True when the key is taken (every key but Tab).
    bool Event_KeyDown(const QString& key);
    // noDialog: no window of the program holds a dialog.
    void Event_Activated(bool noDialog);
    void TimerQuit_Action();
    void PushButtDebug_Pressed();

    // The main window's share of App::EnableMenuBoutons: its controls follow Fncts::DrapMenu, except the
    // option controls and the process button, which also stay open, and read "Traiter", while only a
    // preview runs.
    void EnableControls();
    // The controls that stay open while only a preview runs: a change there starts the preview again.
    QList<QWidget*> OptionControls() const;
    // Only a preview pass runs, not asked to be applied: no applied pass, no intake (defined with the
    // rename engine).
    bool ApercuEnCours() const;
    // The process button reads "Arrêter": pressing it asks the running job to stop.
    bool TraiterLitArreter() const;

    // Puts the rename options back to neutral while Fncts::AinitProg is false (they are then saved so).
    void ResetReglages();
    // Empties the file list's element bookkeeping and, with removeRows, its rows (column 0 ascending then
    // becomes the sort).
    void ResetListe(bool removeRows);
    // The process command as the button reads now: "Traiter" starts an applied pass, "Arrêter" raises the
    // stop request of the running job.
    void ActButtTraiter();
    // The File menu's two commands, each meaning only what its entry says.
    void Traiter();
    void Arreter();
    // A new preview of the whole list after an option change.
    void ChangeReglage();
    // The date field for a date mode (0 keep, 1 the chosen date, 2 the shift).
    void RedessTxtFdate(int mode);

    // The rename options as the engine reads them.
    Rename::Reglages readOptions() const;

    // The window's share of the settings model, into the controls and out of them. toolWindowsOpen: the
    // clean-up, alias, permissions and other-functions windows were open (taken before they closed).
    void applySettings(const Settings::WinMainSettings& s);
    Settings::WinMainSettings settingsToSave(const std::array<bool, 4>& toolWindowsOpen) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit WinMain(QWidget* parent = nullptr);

    class Opening;
    class Closing;

    // Building, in the three creation batches of the design.
    void createControls0();
    void createControls1();
    void createControls2();
    void applyTabOrder();
    void adjustControls();
    void resetRunState();
    bool loadSettings();
    void showOptionValues();
    void prepareList();
    void reopenToolWindows();
    void saveSettings(const std::array<bool, 4>& toolWindowsOpen);
    void Event_Moved();
    void fitOnScreen();

    struct TabEntry
    {
        QWidget* control;
        QWidget* container;
        int index;
    };

    QWidget* content_ = nullptr;
    // The bounds were fitted before the window manager framed the window.
    bool fitWhenFramed_ = false;
    Fncts::BlockLabelSet* blockLabels_ = nullptr;
    QList<TabEntry> tabEntries_;
    MainWindow::DataFolderSetup dataFolder_;
    Settings::FileState loadedState_ = Settings::FileState::Missing;
};
