#pragma once
// The folder-window panel: the icon-view choices that the rename pass applies to every folder it
// processes while the panel is open, kept beside the main window. A close only hides it, so its choices
// live as long as the program; they are kept in App.KeptWinIcDoss for the settings file. What the
// choices do to a folder is IconViewSettings' and ViewProperties'; where the panel goes is Docking's.

#include "Docking.h"
#include "IconViewSettings.h"
#include "SettingsModel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;
class RadioGroup;

class WinIcDoss final : public QWidget
{
    Q_OBJECT
public:
    // Made hidden on first use, with the kept choices and its place.
    static WinIcDoss* get();
    static WinIcDoss* instanceIfExists();

    // The choices as the controls hold them now.
    FinderWindows::IconViewSettings settings() const;
    // The controls take kept values (the slider before its radio group, as a reset wants it).
    void applyKept(const Settings::WinIcDossSettings& kept);

    void Show();
    // App.EnableMenuBoutons' share: the idle flag and each value control's radio item.
    void EnableControls();
    void RePosFenetr(bool followMain, bool besideMain);
    // True refuses the close; an ordinary close hides the panel and turns its switch off.
    bool Event_CancelClosing(bool quitting);

    // WinMain.Manage_Fenetr: the choices applied to one processed folder, only while the panel's switch
    // in the main window is on; 0, or the errno value that fails the folder's row.
    static int Manage_Fenetr(const QByteArray& folderPath);

    QGroupBox* GroupBoxWinTB = nullptr;
    RadioGroup* RadGrpBarOutilsF = nullptr;
    QGroupBox* GroupBoxPosTxt = nullptr;
    RadioGroup* RadGrpPosTxt = nullptr;
    QGroupBox* GroupBoxAffInfoF = nullptr;
    RadioGroup* RadGrpAffInfoF = nullptr;
    QGroupBox* GroupBoxApIcon = nullptr;
    RadioGroup* RadGrpApIcon = nullptr;
    QGroupBox* GroupBoxTaillTxt = nullptr;
    RadioGroup* RadGrpTaillTxt = nullptr;
    QComboBox* PopupTaillTxt = nullptr;
    QGroupBox* GroupBoxRang = nullptr;
    RadioGroup* RadGrpRang = nullptr;
    QComboBox* PopupRang = nullptr;
    QGroupBox* GroupBoxTaillicon = nullptr;
    RadioGroup* RadGrpTaillicon = nullptr;
    QSlider* SliderTaillicon = nullptr;
    QCheckBox* CheckBoxTicIgQDoss = nullptr;

    const FinderWindows::Docking& docking() const { return docking_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    WinIcDoss();
    void buildControls();
    void Event_Opening();
    void Event_Activated(bool noDialog);
    void Event_Moved();
    void SliderTaillicon_ValueChanged(int value);
    void applyKeyOrder();
    // The choices and the place into App.KeptWinIcDoss, which the settings file saves.
    void keep();

    FinderWindows::Docking docking_;
    bool applying_ = false;
};
