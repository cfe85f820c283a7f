#pragma once
// The batch permissions tool window: one chosen file or folder, its new owner, group and permission bits,
// and the options that add the unlock, extended-attribute and access-list commands; it copies the
// composed commands to the clipboard or runs them after a confirmation. Composing is PermCommand's,
// running PermRunner's, the popups' rows AccountLists'; the frame's rules come from src/common.

#include "FileItem.h"
#include "PermCommand.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace Fncts {
class BlockLabelSet;
class DropHighlight;
class PathLabel;
} // namespace Fncts

namespace Perm {
class PermRunner;
}

class WinBtmod final : public QWidget
{
    Q_OBJECT
public:
    // Plugs the window into the shell's tool-window hooks: its switch, its Window menu entry and MngFenetr.
    static void plugIn();

    // Made (and opened) on first use after each close.
    static WinBtmod* get();
    static WinBtmod* instanceIfExists();

    // Controls, by their names.
    QGroupBox* GroupBoxDirUdavi = nullptr;
    QLabel* StTextDossDirUdavi = nullptr;
    QPushButton* PushButtBmFich = nullptr;
    QPushButton* PushButtBmDoss = nullptr;
    QWidget* CanvFocus = nullptr;
    QLabel* LabelUser = nullptr;
    QLabel* LabelGroup = nullptr;
    QLabel* LabelTous = nullptr;
    QComboBox* PopMenuUser = nullptr;
    QComboBox* PopMenuGroup = nullptr;
    QPushButton* PushButtPasUGrwx = nullptr;
    QCheckBox* CheckBoxInclElts = nullptr;
    QCheckBox* CheckBoxDeVerr = nullptr;
    QCheckBox* CheckBoxUseSudo = nullptr;
    QCheckBox* CheckBoxEffACL = nullptr;
    QCheckBox* CheckBoxEffXattrs = nullptr;
    QCheckBox* CheckBoxPressPap = nullptr;
    QPushButton* PushButtTrait = nullptr;
    Fncts::DropHighlight* CanvDrag = nullptr;
    // Members 0 (owner), 1 (group) and 2 (others) of the three permission arrays.
    QCheckBox* ChBoxRd(qint64 index) const;
    QCheckBox* ChBoxWr(qint64 index) const;
    QCheckBox* ChBoxXc(qint64 index) const;
    QLabel* LabBlockUI(qint64 index) const;

    Platform::FileItem EltPerm;
    bool DpEltPermDoss = false;
    QStringList TabUsers;
    QStringList TabGroups;

    // The program that removes user extended attributes, found from the application's folder unless a
    // test says.
    static QString& xattrProgram();

    void StTextEcrire(const QString& text);
    // Takes the item (a folder when folderWanted) as the window's item; a null item asks with a chooser.
    // A link is taken as the item it leads to.
    void ActButtEltBm(const Platform::FileItem& item, bool folderWanted);
    void InitChBoxRWX();
    void CreerPopupM();
    void LireUsrGrpPerm();
    QString RetCodePerm(int classIndex) const;
    void ChgtUsrGrpPerm(const Platform::FileItem& item, bool isFolder);
    void FermFenetr();
    // Whether the window's own commands are still running.
    bool running() const;

public Q_SLOTS:
    void PushButtTrait_Pressed();
    void PushButtBmFich_Pressed();
    void PushButtBmDoss_Pressed();
    void PushButtPasUGrwx_Pressed();
    void CheckBoxInclElts_ValueChanged();
    void CheckBoxEffXattrs_ValueChanged();
    void CheckBoxPressPap_ValueChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinBtmod();
    void Event_Opening();
    void applyEnabling();
    void runEnded(const QString& outcome);
    bool otherJobRunning() const;
    void dragEntered(QDragEnterEvent* event);
    void dropped(QDropEvent* event);
    // One beep and the reason: only an existing file or folder can be taken.
    void refuseItem();
    // One beep and the message naming a program that cannot be run; with the clipboard, nothing copied.
    void reportMissingProgram(const QString& program, bool clipboard);
    // One beep and the message that the run failed, with what the program found when it knows it.
    void reportFailure(const QString& explanation);

    std::array<QCheckBox*, 3> rd_{};
    std::array<QCheckBox*, 3> wr_{};
    std::array<QCheckBox*, 3> xc_{};
    Fncts::BlockLabelSet* blocking_ = nullptr;
    Fncts::PathLabel* pathLabel_ = nullptr;
    Perm::PermRunner* runner_ = nullptr;
    // The identity of the item whose owner, group and permissions the controls were filled from.
    Platform::ItemId eltId_;
};
