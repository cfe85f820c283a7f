#pragma once
// The modal date and time picker: shows the date of record of DatePickerModel through a calendar, a
// clock face, the month and year pop-ups, three time fields and a label, and hands every user action to
// the model. Movable-modal, made anew at each call of GetDate and discarded when it closes.

#include "DatePickerModel.h"
#include "MovableModalWindow.h"

#include <optional>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class UpDownArrows;

class WinCalend final : public Fncts::MovableModalWindow
{
    Q_OBJECT
public:
    explicit WinCalend(QWidget* parent = nullptr);
    ~WinCalend() override;

    // The picker run modally at that wished place: the chosen date, or none when cancelled.
    static std::optional<QDateTime> GetDate(const QDateTime& date, bool closeOnClick, int displayMode,
                                            int left, int top);
    static WinCalend* instanceIfExists();
    // The wall clock of "☼" and the live clock; tests set a fake one. Empty: the system's.
    static void setClock(DatePicker::DatePickerModel::Clock clock);

    // What GetDate does before it runs the window.
    void Setup(const QDateTime& date, bool closeOnClick, int displayMode, int left, int top);
    void EnabDisplMode();
    // Brings every view in line with the date of record (code as DatePickerModel::refresh) and releases
    // the guard, which the caller has set.
    void ActualisTout(int code);
    void FermeFentr();
    // "X" without its modifiers: no date, and the window closes.
    void Annuler();

    void PopupMonth_SelectionChanged();
    void PopupYear_SelectionChanged();
    void DateTimePickT_DateChanged();
    void PushBtnDateCour_Pressed();
    void PushBtnDateDef_Pressed();
    void PushBtnValid_Pressed();
    void PushBtnAnnul_Pressed();
    void UpDwnHrMnSc(bool up, bool larger);
    void TextFieldHrMnSc_FocusReceived(int index);
    void TextFieldHrMnSc_TextChanged(int index);
    void TimerHeurCourante_Action();

    const DatePicker::DatePickerModel& model() const { return model_; }
    int HrMnScFocus() const { return model_.HrMnScFocus; }

    // ---- Controls
    QWidget* DateTimePickT = nullptr;
    QCalendarWidget* calendar = nullptr;
    QWidget* clockFace = nullptr;
    QComboBox* PopupMonth = nullptr;
    QComboBox* PopupYear = nullptr;
    QLineEdit* TextFieldHrMnSc[3] = {};
    UpDownArrows* UpDwnArrHrMnSc = nullptr;
    QPushButton* PushBtnDateCour = nullptr;
    QPushButton* PushBtnDateDef = nullptr;
    QLabel* LabelDateChoisie = nullptr;
    QPushButton* PushBtnAnnul = nullptr;
    QPushButton* PushBtnValid = nullptr;
    QTimer* TimerHeurCourante = nullptr;
    QLabel* LabBlockHI1 = nullptr;

    bool ActualEnCours = false;
    bool FermeQdClicDate = false;
    int DisplMod = 0;

protected:
    void Opening() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // Shows a view of the date of record and releases the guard.
    void showView(const DatePicker::View& view);
    // Esc, Return and Enter pressed the window's buttons; false for any other key.
    bool pressKey(int key);
    // Refused while a change is being shown: one beep.
    bool busyBeep();

    DatePicker::DatePickerModel model_;
};

namespace DatePicker {
// Lets the main window's calendar button reach the picker.
void plugInDatePicker();
} // namespace DatePicker
