#pragma once
// The rename engine wired into the main window: the process button and command, the preview restarted by
// every option change, the timer that drives a pass over the file list's rows and writes each changed
// row back, the end of a pass, and the handlers of the name, extension, date, lock and reset controls.
// What a row becomes is the engine's (PasseTrait and the rules); the rows are the file list's.

#include "PasseTrait.h"
#include "PlatformRowFileOps.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QElapsedTimer;
class QLineEdit;
class WinMain;

namespace Rename {

class WinMainRename final : public QObject
{
    Q_OBJECT
public:
    // Once, after the window's controls and its file list exist; the object lives as long as the window.
    static WinMainRename* installInto(WinMain* window);
    static WinMainRename* instanceIfExists();
    ~WinMainRename() override;

    // WinMain.ActButtTraiter: what the process button reads now, "Arrêter" or "Traiter".
    void ActButtTraiter();
    // "Traiter" (the button while it reads so, the File menu's entry and its key): an applied pass of the
    // list as previewed with the options shown. A preview still running, or stopped before its end, is
    // completed over every row first. While the window shows another job, nothing.
    void Traiter();
    // "Arrêter" (the button while it reads so, the File menu's entry, Esc): the stop request of the job that
    // runs; nothing when none runs or a stop is already asked.
    void Arreter();
    // WinMain.ChangeReglage: a new preview of the whole list after an option change.
    void ChangeReglage();
    // The extension table window, modal; the "☰" segment follows it while it is open.
    static void showExtTable(WinMain* window);

    // A pass runs (its timer is armed or its tick is running).
    bool passRunning() const { return running_; }
    // A preview pass runs.
    bool previewRunning() const { return running_ && kind_ == PasseTrait::PasseApercu; }
    // Only a preview runs, not yet asked to be applied: the options stay open, a change starts the preview
    // again, and the process button reads "Traiter".
    bool previewOnly() const { return previewRunning() && !applyAfter_; }
    // The running pass, or the last one once it has ended; null before the first.
    const PasseTrait* pass() const { return pass_.get(); }
    // Tests slice passes their own way.
    void setSliceClock(PasseTrait::Clock clock) { sliceClock_ = std::move(clock); }

    // Services of windows built elsewhere; unset, each stands as noted.
    // The date picker (WinCalend.GetDate): none when cancelled. Unset: one beep, no date.
    std::function<std::optional<QDateTime>(const QDateTime& date, bool closeOnClick, int mode, int left,
                                           int top)>
        GetDate;
    // Closes the date picker when it is open. Unset: nothing.
    std::function<void()> CloseDatePicker;
    // The folder-window settings applied to a processed folder (WinMain.Manage_Fenetr), used while the
    // folder-window panel's switch is on. Unset: folders get none.
    FolderSettingsHook Manage_Fenetr;
    // The Finder refresh window after a pass (dormant: its check box is never shown). Unset: nothing.
    std::function<void()> ShowWinRafr;

Q_SIGNALS:
    // The end of a pass has run: the program is idle again, or the intake it started is running.
    void passEnded();

private:
    explicit WinMainRename(WinMain* window);

    void connectControls();
    void L_TimerTrait();
    // The pass of kind_ from its first row, whatever an earlier one of the same run had done.
    void startPass();
    void TimerTrait_Action();
    // The list's rows copied for the pass, as far as the tick's budget allows; true once the pass is built.
    bool takeSnapshot(const QElapsedTimer& clock);
    // Changed rows into the list, as far as the tick's budget allows; true once none is left.
    bool writeBack(const QElapsedTimer& clock);
    void finPasse(bool failedInside);
    bool jobRunning() const;
    // The choices of the end of an applied pass, with the modifier keys held now.
    void takeEndChoices();

    // Option handlers.
    void simpleOption();
    void textOption(QLineEdit* field, QString& kept, const QString& kind, bool repreview);
    void templateOption(QLineEdit* field, GabaritNum& store, bool checked);
    void numberOption(QLineEdit* field, bool multiplier);
    // The text an arrow press writes into its field (OptionFields' flecheAjPSfix …).
    using ArrowStep = QString (*)(const QString& fieldText, bool up, bool option);
    void arrows(QLineEdit* field, bool up, ArrowStep step);
    void TextFieldSec_TextChanged();
    void RadGrpModifDate_SelectionChanged(int index);
    void SegButtCalend_Pressed();
    void SegButtListExt_Pressed();
    void CheckBoxContDoss_ValueChanged();
    void TextFieldNivSsDoss_TextChanged();
    void PushButtResetReg_Pressed();
    void PushButtResetReg_ContextualMenu(const QPoint& pos);

    // A tick works about this long; the rows themselves get the first part, showing them the rest. Writing
    // back a slice's rows takes about a tenth of the engine's time, and one row may overrun: the margin of
    // 20 ms keeps a whole tick under 100 ms on a busy machine, and fewer ticks wait less between them.
    static constexpr qint64 kTickBudgetMs = 80;
    static constexpr qint64 kEngineBudgetMs = 72;

    WinMain* w_;
    PlatformRowFileOps ops_;
    std::unique_ptr<PasseTrait> pass_;
    PasseTrait::Clock sliceClock_;
    bool running_ = false;
    PasseTrait::Kind kind_ = PasseTrait::PasseApercu;
    QList<PassRow> snapshot_;    // the rows read so far, before the pass is built
    bool snapshotStale_ = false; // the list moved while it was being read
    bool snapshotConnected_ = false;
    QList<int> pending_; // pass rows changed but not yet written back, from pendingHead_
    qsizetype pendingHead_ = 0;
    bool engineFinished_ = false;
    QHash<qint64, int> rowOfNumber_; // element number -> list row, rebuilt when the list moved
    bool previewAgain_ = false;   // an option changed while a stop of the preview was pending
    bool applyAfter_ = false;     // "Traiter" was given: the running preview is applied once complete
    bool previewComplete_ = true; // the last preview reached every row
    bool pressReadStop_ = false;  // the process button read "Arrêter" when it was pressed
};

} // namespace Rename
