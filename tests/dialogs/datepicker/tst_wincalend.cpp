// The picker window over its model: set-up and modes, keys mapped to its buttons, the live clock switched
// by "X" with Option and Shift, typing in the fields, and GetDate's answer.

#include "FnctsState.h"
#include "UpDownArrows.h"
#include "WidgetTestMain.h"
#include "WinCalend.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWindow>

using TestSupport::fakes;

namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

class TstWinCalend : public QObject
{
    Q_OBJECT

    QDateTime clock_;
    // Owns the window under test. cleanup cancels it if it is still shown and then destroys it, so
    // each test starts with no window.
    std::unique_ptr<WinCalend> w;

    // The window is shown and made active before Setup, so key clicks in the tests reach a focused
    // window. Setup places its top-left at 500,300. When no date is given it opens on 4 March 2021
    // 05:06:07.
    void open(int mode, const QDateTime& date = at(2021, 3, 4, 5, 6, 7))
    {
        w = std::make_unique<WinCalend>();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->Setup(date, false, mode, 500, 300);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The lambda reads clock_ on every call, so a value set in init or by a test is what the
        // window sees at its next read.
        WinCalend::setClock([this] { return clock_; });
    }
    void init()
    {
        // The recorded beeps, dialogs and self-check messages start from zero. DrapMenu is set so
        // that opening can show the window clearing it and cleanup can show it restored.
        fakes().reset();
        clock_ = QDateTime(QDate(2022, 6, 1), QTime(12, 0, 0, 250));
        Fncts::DrapMenu = true;
    }
    void cleanup()
    {
        // Annuler closes a window that a test left open; the check below needs DrapMenu set again
        // by then.
        if (w && w->isVisible())
            w->Annuler();
        w.reset();
        QVERIFY(Fncts::DrapMenu);
        // Any self-check message that a test did not clear fails the test, with the messages
        // joined by '|' in the failure text.
        QVERIFY2(fakes().devCheck.messages.isEmpty(), qPrintable(fakes().devCheck.messages.join('|')));
    }

    void opening()
    {
        open(0);
        // The flag stays cleared for as long as the window is open.
        QVERIFY(!Fncts::DrapMenu);
        // The year pop-up holds 136 rows, and its first row is 1904, as refreshSelfChecks shows.
        QCOMPARE(w->PopupYear->count(), 136);
        QCOMPARE(w->PopupYear->currentText(), QStringLiteral("2021"));
        QCOMPARE(w->PopupMonth->currentText(), QStringLiteral("Mars"));
        QCOMPARE(w->TextFieldHrMnSc[0]->text(), QStringLiteral("05"));
        QCOMPARE(w->LabelDateChoisie->text(), QStringLiteral("4 mars 2021 05:06:07"));
        QCOMPARE(w->calendar->selectedDate(), QDate(2021, 3, 4));
        QCOMPARE(w->geometry().topLeft(), QPoint(500, 300));
        // Focus starts on the hour field, index 0, and mode 0 keeps the half-window cover hidden.
        QCOMPARE(w->HrMnScFocus(), 0);
        QVERIFY(!w->LabBlockHI1->isVisible());
        QVERIFY(!w->ActualEnCours);
    }

    // The close box and Ctrl+W, through the real window, are "X": no date, and the window closes.
    void closeBoxAndCtrlWCancel_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("close box") << QStringLiteral("close box");
        QTest::newRow("Ctrl+W") << QStringLiteral("Ctrl+W");
        QTest::newRow("Ctrl+W in the hour field") << QStringLiteral("Ctrl+W in a field");
        QTest::newRow("Ctrl+W in the calendar") << QStringLiteral("Ctrl+W in the calendar");
    }
    void closeBoxAndCtrlWCancel()
    {
        QFETCH(QString, way);
        open(0);
        // The hour goes from 5 to 6 first, so the check that no date is returned is about the
        // cancel and not about an unchanged date.
        w->UpDwnHrMnSc(true, false);
        if (way == QLatin1String("close box")) {
            QVERIFY(w->windowHandle()->close());
        } else {
            QWidget* target = w.get();
            if (way.endsWith(QLatin1String("field")))
                target = w->TextFieldHrMnSc[0];
            else if (way.endsWith(QLatin1String("calendar")))
                target = w->calendar->focusProxy();
            target->setFocus();
            QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
        }
        QVERIFY(!w->isVisible());
        QVERIFY(!w->model().DateRet().isValid());
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    // Placed by the calendar button near the bottom of a small screen, it is brought, frame included,
    // within the free area above the panel.
    void opensWithinTheFreeArea()
    {
        // The available area is 596 high inside a 620 screen. Asked for at 900,600, the window
        // would run past both edges, so it is moved until its frame's bottom-right corner meets
        // the area's corner at 1023,595.
        const QRect available(0, 0, 1024, 596);
        fakes().screens.list = {{QRect(0, 0, 1024, 620), available}};
        w = std::make_unique<WinCalend>();
        w->show();
        w->Setup(at(2021, 3, 4, 5, 6, 7), false, 0, 900, 600);
        const QRect frame = w->windowHandle()->frameGeometry();
        QVERIFY(available.contains(frame));
        QCOMPARE(frame.bottom(), available.bottom());
        QCOMPARE(frame.right(), available.right());
    }

    void wholeCalendarShown()
    {
        open(0);
        // A null result here means the day view behind the calendar is not a QTableView, and the
        // checks below could not run.
        auto* days = qobject_cast<QTableView*>(w->calendar->focusProxy());
        QVERIFY(days);
        // Seven day columns (Sunday last) and the day names over six weeks, within the calendar's half.
        QCOMPARE(w->calendar->geometry().right() + 1, w->clockFace->x());
        // Column 6 and row 6 are the last column and last row of the day table, so both must end
        // inside the visible viewport for nothing to be clipped.
        QVERIFY(days->columnViewportPosition(6) + days->columnWidth(6) <= days->viewport()->width());
        QVERIFY(days->rowViewportPosition(6) + days->rowHeight(6) <= days->viewport()->height());
        // The viewport's right edge, in window coordinates, stays at or left of x 160, where the
        // date-only cover begins.
        QVERIFY(days->viewport()->mapTo(w.get(), QPoint(days->viewport()->width(), 0)).x() <= 160);
        QCOMPARE(days->model()->index(0, 6).data().toString(), QStringLiteral("D"));
    }

    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRect>("cover");
        QTest::addColumn<bool>("timeEnabled");
        QTest::addColumn<bool>("popupsEnabled");
        QTest::addColumn<QString>("label");
        // Mode 1 covers the time half from x 160, disables the time controls and shows only the
        // date. Mode 2 covers the calendar half from x 0, disables the month and year pop-ups and
        // shows only the time.
        QTest::newRow("date only") << 1 << QRect(160, 0, 144, 166) << false << true << "4 mars 2021";
        QTest::newRow("time only") << 2 << QRect(0, 0, 160, 166) << true << false << "05:06:07";
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QRect, cover);
        QFETCH(bool, timeEnabled);
        QFETCH(bool, popupsEnabled);
        QFETCH(QString, label);
        open(mode);
        QVERIFY(w->LabBlockHI1->isVisible());
        QCOMPARE(w->LabBlockHI1->geometry(), cover);
        // The last of the three time fields and the arrows follow the mode, as does the month
        // pop-up.
        QCOMPARE(w->TextFieldHrMnSc[2]->isEnabled(), timeEnabled);
        QCOMPARE(w->UpDwnArrHrMnSc->isEnabled(), timeEnabled);
        QCOMPARE(w->PopupMonth->isEnabled(), popupsEnabled);
        QCOMPARE(w->LabelDateChoisie->text(), label);
    }

    void unknownModeIsReportedThenZero()
    {
        // A mode outside those handled raises one dialog that names the value. The window then
        // carries on as mode 0, with no cover.
        open(7);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QVERIFY(fakes().dialogs.messages.constFirst().message.endsWith(QStringLiteral("DisplMod = 7")));
        QCOMPARE(w->DisplMod, 0);
        QVERIFY(!w->LabBlockHI1->isVisible());
    }

    // Keys and modifiers: whether the window closes, and what it answers.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inCalendar");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("dated");
        // Esc closes without a date, Return and Enter close with one, and any other key leaves the
        // window open. The inCalendar rows send the same keys to the calendar's inner focus
        // widget.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false << true << false;
        QTest::newRow("Return") << int(Qt::Key_Return) << false << true << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << false << true << true;
        QTest::newRow("other") << int(Qt::Key_A) << false << false << false;
        QTest::newRow("Esc in the calendar") << int(Qt::Key_Escape) << true << true << false;
        QTest::newRow("Return in the calendar") << int(Qt::Key_Return) << true << true << true;
        QTest::newRow("Enter in the calendar") << int(Qt::Key_Enter) << true << true << true;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, inCalendar);
        QFETCH(bool, closed);
        QFETCH(bool, dated);
        open(0);
        // The hour goes from 5 to 6, which is why a returned date reads 06:06:07.
        w->UpDwnHrMnSc(true, false);
        QWidget* target = w.get();
        if (inCalendar) {
            w->calendar->setFocus();
            // Focus reaches the calendar asynchronously, so the test waits for it before reading
            // the focused widget. That widget is the calendar's inner view, not the
            // QCalendarWidget itself.
            QTRY_VERIFY(w->calendar->hasFocus());
            target = QApplication::focusWidget();
        }
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(!w->isVisible(), closed);
        if (closed)
            QCOMPARE(w->model().DateRet().isValid(), dated);
        if (dated)
            QCOMPARE(w->model().DateRet(), at(2021, 3, 4, 6, 6, 7));
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    void refreshSelfChecks()
    {
        open(0);
        // Found without its guard: reported, then the refresh goes on and releases it.
        w->ActualisTout(0);
        QCOMPARE(fakes().devCheck.messages,
                 QStringList{
                     "Error ! Please contact the authors.\nActualisTout, ActualEnCours  should be True !"});
        QVERIFY(!w->ActualEnCours);
        fakes().devCheck.messages.clear();

        // A year refresh whose pop-up does not show the date's year: reported, the pop-up left as it is.
        w->ActualEnCours = true;
        // With the guard set, moving the year pop-up to 1904 does not reach the date, which stays
        // in 2021, as the label below shows.
        w->PopupYear->setCurrentIndex(0);
        // A refresh of kind 2 finds that the pop-up's year differs from the date's year. It
        // reports this, leaves both as they are and still releases the guard.
        w->ActualisTout(2);
        QCOMPARE(fakes().devCheck.messages,
                 QStringList{"Error ! Please contact the authors.\nActualisTout, which Year ?"});
        QCOMPARE(w->PopupYear->currentText(), QStringLiteral("1904"));
        QCOMPARE(w->LabelDateChoisie->text(), QStringLiteral("4 mars 2021 05:06:07"));
        QVERIFY(!w->ActualEnCours);
        fakes().devCheck.messages.clear();

        // A year chosen by the user is the date's year: nothing to report.
        w->PopupYear->setCurrentIndex(1);
        QCOMPARE(w->model().date(), at(1905, 3, 4, 5, 6, 7));
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }

    void liveClockByOptionShiftX()
    {
        open(0);
        // With Option and Shift held, the cancel button starts the live clock instead of closing
        // the window.
        fakes().modifiers.held.option = true;
        fakes().modifiers.held.shift = true;
        w->PushBtnAnnul->click();
        QVERIFY(w->isVisible());
        QVERIFY(w->TimerHeurCourante->isActive());
        // The tick is called directly instead of waiting. The label shows clock_ to the second,
        // and the new interval of 750 is the time left from 12:00:00.250 to the next whole second.
        w->TimerHeurCourante_Action();
        QCOMPARE(w->LabelDateChoisie->text(), QStringLiteral("1 juin 2022 12:00:00"));
        QCOMPARE(w->TimerHeurCourante->interval(), 750);
        // A second click, with the keys still held, stops the clock. The model's date stays as it
        // was opened, so the clock only changed what was shown.
        w->PushBtnAnnul->click();
        QVERIFY(!w->TimerHeurCourante->isActive());
        QCOMPARE(w->model().date(), at(2021, 3, 4, 5, 6, 7));
        // The keys are released so that the Valid click is a plain one, which closes the window.
        fakes().modifiers.held = {};
        w->PushBtnValid->click();
        QVERIFY(!w->isVisible());
    }

    void typingKeepsTheFieldAsTyped()
    {
        open(0);
        QLineEdit* minute = w->TextFieldHrMnSc[1];
        minute->setFocus();
        // Giving the minute field focus makes it the tracked field, index 1.
        QCOMPARE(w->HrMnScFocus(), 1);
        minute->selectAll();
        // Typing over the selection updates the date label at once, while the field keeps "7" as
        // typed, without padding.
        QTest::keyClick(minute, Qt::Key_7);
        QCOMPARE(minute->text(), QStringLiteral("7"));
        QCOMPARE(w->LabelDateChoisie->text(), QStringLiteral("4 mars 2021 05:07:07"));
        // The next digit would make "70". The test expects it refused with one beep, and the field
        // then reads "07".
        QTest::keyClick(minute, Qt::Key_0);
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(minute->text(), QStringLiteral("07"));
        // The arrows follow the field last used.
        w->UpDwnArrHrMnSc->setFocus();
        // The arrows now hold the focus, yet they act on the minute field: this call takes it from
        // 7 to 12.
        w->UpDwnHrMnSc(true, true);
        QCOMPARE(w->model().date(), at(2021, 3, 4, 5, 12, 7));
    }

    void monthPopupAndCalendar()
    {
        open(0);
        // Row 0 of the month pop-up is January. The date moves to 4 January and the calendar
        // follows.
        w->PopupMonth->setCurrentIndex(0);
        QCOMPARE(w->model().date(), at(2021, 1, 4, 5, 6, 7));
        QCOMPARE(w->calendar->selectedDate(), QDate(2021, 1, 4));
        // A day picked in the calendar changes only the day, and the month pop-up stays on
        // January.
        w->calendar->setSelectedDate(QDate(2021, 1, 20));
        QCOMPARE(w->model().date(), at(2021, 1, 20, 5, 6, 7));
        QCOMPARE(w->PopupMonth->currentIndex(), 0);
    }

    void getDateAnswers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("dated");
        QTest::newRow("Return gives the date") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc gives none") << int(Qt::Key_Escape) << false;
    }
    void getDateAnswers()
    {
        QFETCH(int, key);
        QFETCH(bool, dated);
        // The key is queued before GetDate, so it is sent once the event loop runs while GetDate
        // waits. It goes to the window if one exists at that moment.
        QTimer::singleShot(0, [key] {
            if (WinCalend* p = WinCalend::instanceIfExists())
                QTest::keyClick(p, Qt::Key(key));
        });
        // The date passed in carries 890 ms. The Return answer comes back as 05:06:07 with no
        // milliseconds. The window's position is given as -50,10.
        const std::optional<QDateTime> answer =
            WinCalend::GetDate(at(2021, 3, 4, 5, 6, 7).addMSecs(890), true, 0, -50, 10);
        QCOMPARE(answer.has_value(), dated);
        if (dated)
            QCOMPARE(*answer, at(2021, 3, 4, 5, 6, 7));
        // After GetDate returns, no window instance is left, whichever key answered.
        QVERIFY(!WinCalend::instanceIfExists());
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TstWinCalend)
#include "tst_wincalend.moc"
