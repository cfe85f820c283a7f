#pragma once
// The folder clean-up window: its controls on the tool-window frame (drop zone, path label, Esc, close
// rule, blocking label), the editing of the names list, the start and stop button, and the job's display.
// The names-list rules, the walk and the job are the widget-free Cleanup library's; what outlives the
// window (folder, names, option, rectangle) lives in the application's kept settings.

#include "FileItem.h"
#include "NamesListBox.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class ProgressWheel;

namespace Fncts {
class DropHighlight;
class FolderDropZone;
class PathLabel;
} // namespace Fncts

namespace Cleanup {
class CleanupJob;
}

class WinClDoss final : public QWidget
{
    Q_OBJECT
public:
    static WinClDoss* get();
    static WinClDoss* instanceIfExists();
    // The window's hooks in the shell: shown from its switch and the Window menu, its busy flag.
    static void plugIn();
    // Shows the window, opening it first when it is not open.
    static void showWindow();

    bool NettoiEnCours() const;
    Cleanup::CleanupJob* job() const { return job_; }

    // The folder to clean (App.DossAnett); null for none.
    static Platform::FileItem DossAnett();
    static void setDossAnett(const Platform::FileItem& folder);

    void PushButtNettoyer_Pressed();
    void PushButtAdd_Pressed();
    void PushButtSupp_Pressed();

    NamesListBox* ListboxNoms = nullptr;
    QGroupBox* GroupBoxClDoss = nullptr;
    QPushButton* PushButtClDoss = nullptr;
    QLabel* StTextDossClDoss = nullptr;
    QPushButton* PushButtNettoyer = nullptr;
    QLabel* LabelNettFichs = nullptr;
    QPushButton* PushButtAdd = nullptr;
    QPushButton* PushButtSupp = nullptr;
    QWidget* CanvFocus = nullptr;
    ProgressWheel* ProgWheelNett = nullptr;
    QCheckBox* CheckBoxConfSuppElts = nullptr;
    Fncts::DropHighlight* CanvDrag = nullptr;
    QLabel* LabelPath = nullptr;
    QLabel* LabBlockUI = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WinClDoss();
    void Event_Opening();
    void FermFenetr();
    void L_ThreadNettoi();
    void ListboxNoms_CellAction(QTreeWidgetItem* item, int column);
    void applyIdleFlag();
    bool segmentSelected() const;
    void fillRows(const QList<Cleanup::NameRow>& rows);

    Fncts::PathLabel* path_ = nullptr;
    Fncts::FolderDropZone* zone_ = nullptr;
    Cleanup::CleanupJob* job_ = nullptr;
    bool launching_ = false;
};
