#pragma once
// The alias list tool window: the folder drop zone, the mode (memorise or restore) with its option, and
// the start button that is also the stop button. It launches the alias job on a worker over a snapshot
// of its input, answers the job's questions, ends the job with its report and saves the recorded list.
// The walk and the list format are AliasWalk's and AliasListFile's; what outlives the window lives in App.

#include "AliasWalk.h"
#include "FileItem.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class ProgressWheel;
class RadioGroup;

namespace Fncts {
class DropHighlight;
class FolderDropZone;
class PathLabel;
} // namespace Fncts

class WinAlDoss final : public QWidget
{
    Q_OBJECT
public:
    // The single instance: get() makes it hidden, instanceIfExists() never does. Closing discards it.
    static WinAlDoss* get();
    static WinAlDoss* instanceIfExists();
    // App.MngFenetr with true: made when needed, opened, shown in front.
    static void showWindow();
    ~WinAlDoss() override;

    // The job's busy flag.
    bool AliasEnCours = false;

    QLabel* LabBlockUI = nullptr;
    QGroupBox* GroupBoxAlDoss = nullptr;
    QPushButton* PushButtAlDoss = nullptr;
    QLabel* StTextDossAlDoss = nullptr;
    QPushButton* PushButtTraitAlias = nullptr;
    QWidget* CanvFocus = nullptr;
    ProgressWheel* ProgWheelAlias = nullptr;
    QTimer* TimerFinAlias = nullptr;
    QCheckBox* CheckBoxVrifExtLnk = nullptr;
    RadioGroup* RadGrpAlias = nullptr;
    QCheckBox* CheckBoxConfAlias = nullptr;
    Fncts::DropHighlight* CanvDrag = nullptr;

    void PushButtTraitAlias_Pressed();
    void RadGrpAlias_SelectionChanged(int index);
    void StTextEcrire(const QString& text);
    // Records the window's place and options in App.
    void FermFenetr();

    // The processed folder and the list file last read or written, kept in App (null for none).
    static Platform::FileItem DossTalias();
    static void setDossTalias(const Platform::FileItem& folder);
    static Platform::FileItem FichTalias();
    static void setFichTalias(const Platform::FileItem& file);

Q_SIGNALS:
    // The job has ended and its report and save are done.
    void jobFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WinAlDoss();
    void Event_Opening();
    void L_ThreadAlias();
    void TimerFinAlias_Action();
    void endJob();
    void saveList(const QString& text);
    void applyIdleState();
    void applyKeyOrder();
    bool busyForStart() const;
    static AliasList::Answer askFromWorker(const QString& detail);
    AliasList::Answer TimerConfAlias_Action(const QString& detail);

    Fncts::PathLabel* pathLabel_ = nullptr;
    Fncts::FolderDropZone* dropZone_ = nullptr;
    QFutureWatcher<AliasList::JobResult> watcher_;
    bool memorising_ = true; // DrapMemRefAl
};

namespace Shell {
// Plugs the alias window into the shell's hooks and the application's busy flag.
void plugInAliasList();
} // namespace Shell
