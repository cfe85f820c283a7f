#pragma once
// The preferences window: edits copies of the web lists, the three switches, the checksum types, the list
// font and the sound volume, and hands them to App on Ok. Movable-modal, made anew at each showing and
// discarded when it closes. The checks and rules are PrefsRules'; the settings file is written at quit.

#include "MovableModalWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

class WinPrefs final : public Fncts::MovableModalWindow
{
    Q_OBJECT
public:
    explicit WinPrefs(QWidget* parent = nullptr);

    // Shows a new window modally, without a parent; it is gone once this returns.
    static void ShowModal();

    // Selects the checksum row of MemTnrmCryptHash; none matching leaves the selection.
    void InitPopMenuHash();
    // Fills the three font pop-ups from the font tables and selects the stored choice; with refresh, the
    // font list is first measured again (the pop-ups wait, disabled, until it has been taken over); without,
    // they wait the same way for a rebuild that an earlier window started.
    void CreerPopupFonts(bool refresh);
    // Shows the file list of the main window in that font, size (0 the standard size) and extra height.
    void UpdtFontListBox(const QString& fontName, qint16 size, qint16 extraHeight);

    void PushButtOk_Pressed();
    void PushButtAnnuler_Pressed();
    void PushButtReglDef_Pressed();
    void PopMenuHash_SelectionChanged();
    void PopupLstBxFontNom_SelectionChanged();
    void PopupLstBxFontTaille_SelectionChanged();
    void PopupLstBxFontHaut_SelectionChanged();
    void SliderVol_ValueChanged(int value);

    // ---- Controls
    QGroupBox* GrBoxCarWeb = nullptr;
    QLabel* StTextFind = nullptr;
    QPlainTextEdit* EdFieldFind = nullptr;
    QLabel* StTextRepl = nullptr;
    QPlainTextEdit* EdFieldRepl = nullptr;
    QLabel* StTextCarAutoWeb = nullptr;
    QPlainTextEdit* EdFieldCaractWeb = nullptr;
    QCheckBox* CheckBoxFermCalClic = nullptr;
    QCheckBox* CheckBoxHighCpu = nullptr;
    QCheckBox* CheckBoxAutoUpdt = nullptr;
    QLabel* StTextCryptHash = nullptr;
    QComboBox* PopMenuHash = nullptr;
    QLabel* LabelFontListBox = nullptr;
    QComboBox* PopupLstBxFontNom = nullptr;
    QComboBox* PopupLstBxFontTaille = nullptr;
    QComboBox* PopupLstBxFontHaut = nullptr;
    QLabel* StTextVolume = nullptr;
    QSlider* SliderVol = nullptr;
    QPushButton* PushButtReglDef = nullptr;
    QPushButton* PushButtAnnuler = nullptr;
    QPushButton* PushButtOk = nullptr;

    // The normal checksum type as chosen while the window is open.
    QString MemTnrmCryptHash;
    // False while the opening fills the controls: the pop-ups' handlers then do nothing.
    bool InitWinPref = false;

protected:
    void Opening() override;

private:
    void createControls();
    void fillFontPopups();
    // Rebuilds the font list, or joins the rebuild that runs: the pop-ups wait, disabled, for its end.
    void waitForFontList();
    void preview();
};

namespace Prefs {

// Plugs the window into the Preferences command.
void plugInPreferences();

} // namespace Prefs
