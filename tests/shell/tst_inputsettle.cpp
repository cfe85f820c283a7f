// The input filter on its own: its rule, by the X server time of each press against that of the change;
// real clicks on real buttons judged by a stand-in server's times, and the server's answer told from other
// windows' notifies; and without server times, each change settles on its own whatever changes follow it,
// and a change whose settling the busy loop held up still drops the input that loop delivers right after.

#include "InputSettle.h"
#include "ServerTime.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>
#include <xcb/xcb.h>

using Shell::InputSettle;

namespace {

bool settled()
{
    return QTest::qWaitFor([] { return !InputSettle::get().settling(); }, 20000);
}

// The X server as the filter meets it: requests counted, answered when the test says.
class FakeServerTime final : public Shell::ServerTimeSource
{
public:
    explicit FakeServerTime(std::function<void(quint32)> answered) : answered_(std::move(answered)) {}
    void request() override { ++requests; }
    void answer(quint32 serverTime) { answered_(serverTime); }

    int requests = 0;

private:
    std::function<void(quint32)> answered_;
};

// A press and release on the control, as the X server stamps them with the time of the press; 0 is
// input the program made itself.
void click(QWidget* control, quint32 pressedAt)
{
    const QPointF pos = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(pos);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, pos, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(pressedAt);
        QApplication::sendEvent(control, &event);
    }
}

} // namespace

class InputSettleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;

private Q_SLOTS:
    void init()
    {
        InputSettle::get();
        window = std::make_unique<QWidget>();
        window->resize(240, 80);
        first = new QPushButton(QStringLiteral("un"), window.get());
        first->setGeometry(10, 10, 100, 30);
        second = new QPushButton(QStringLiteral("deux"), window.get());
        second->setGeometry(120, 10, 100, 30);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(settled());
    }
    void cleanup()
    {
        InputSettle::get().setServerTimeSource(Shell::makeServerTimeSource);
        QVERIFY(settled());
        window.reset();
    }

    void anInputIsJudgedByWhenItWasPressed_data()
    {
        QTest::addColumn<bool>("hasPressTime");
        QTest::addColumn<quint32>("pressed");
        QTest::addColumn<bool>("changeAnswered");
        QTest::addColumn<quint32>("changed");
        QTest::addColumn<bool>("settlingByClock");
        QTest::addColumn<qint64>("sinceChange"); // ms by the program's clock
        QTest::addColumn<bool>("dropped");
        // Server times: the clock of the program has no say.
        QTest::newRow("pressed before the change")
            << true << 1000u << true << 1001u << false << qint64(0) << true;
        QTest::newRow("pressed at the change")
            << true << 1000u << true << 1000u << true << qint64(0) << false;
        QTest::newRow("pressed just after the change, the program still settling")
            << true << 1050u << true << 1000u << true << qint64(0) << false;
        QTest::newRow("pressed during a pass, read long after")
            << true << 1000u << true << 90000u << false << qint64(0) << true;
        QTest::newRow("pressed before the server's clock wrapped, the change after")
            << true << 0xfffffff0u << true << 0x10u << false << qint64(0) << true;
        QTest::newRow("pressed after the wrap, the change before it")
            << true << 0x10u << true << 0xfffffff0u << true << qint64(0) << false;
        QTest::newRow("read before the server has answered for the change")
            << true << 5000u << false << 0u << false << qint64(0) << true;
        QTest::newRow("pressed over half the wrap after a change long past")
            << true << 0x80000100u << true << 0x10u << false << qint64(25) * 86400 * 1000 << false;
        QTest::newRow("the server's answer still missing a while after the change")
            << true << 5000u << false << 0u << false << InputSettle::kJudgesByServerTimeMs + 1 << false;
        // No server time: the program's clock.
        QTest::newRow("no press time, the change settling")
            << false << 0u << true << 1000u << true << qint64(0) << true;
        QTest::newRow("no press time, the change settled")
            << false << 0u << false << 0u << false << qint64(0) << false;
    }

    void anInputIsJudgedByWhenItWasPressed()
    {
        QFETCH(bool, hasPressTime);
        QFETCH(quint32, pressed);
        QFETCH(bool, changeAnswered);
        QFETCH(quint32, changed);
        QFETCH(bool, settlingByClock);
        QFETCH(qint64, sinceChange);
        QFETCH(bool, dropped);
        const auto time = [](bool known, quint32 t) {
            return known ? std::optional<quint32>(t) : std::nullopt;
        };
        QCOMPARE(InputSettle::drops(time(hasPressTime, pressed), time(changeAnswered, changed),
                                    settlingByClock, sinceChange),
                 dropped);
    }

    // The filter with server times, as on X11: a click on a control that changed is judged by the
    // server time of its press against that of the change, however late the loop reads it.
    void aClickIsJudgedByTheServerTimeOfItsPress_data()
    {
        QTest::addColumn<bool>("clockSettled"); // read once the program's own settling is over
        QTest::addColumn<quint32>("pressed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("pressed after the change") << false << 1001u << true;
        QTest::newRow("pressed before the change") << false << 999u << false;
        QTest::newRow("pressed before the change, read once the program settled") << true << 999u << false;
    }
    void aClickIsJudgedByTheServerTimeOfItsPress()
    {
        QFETCH(bool, clockSettled);
        QFETCH(quint32, pressed);
        QFETCH(bool, taken);
        FakeServerTime* server = nullptr;
        InputSettle& settle = InputSettle::get();
        settle.setServerTimeSource([&server](std::function<void(quint32)> answered) {
            auto source = std::make_unique<FakeServerTime>(std::move(answered));
            server = source.get();
            return source;
        });
        QVERIFY(server);
        QSignalSpy clicked(first, &QPushButton::clicked);
        settle.meaningChanged(first);
        // Asked once the change is on screen.
        QTRY_COMPARE(server->requests, 1);
        QVERIFY(settle.settling());
        server->answer(1000);
        QVERIFY(!settle.settling());
        if (clockSettled) {
            // Input with no press time goes by the program's clock: taken once its settling is over.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    click(first, 0);
                    return clicked.count() > 0;
                },
                20000));
            clicked.clear();
        }
        click(first, pressed);
        QCOMPARE(clicked.count(), taken ? 1 : 0);
    }

    // Only the property notify of the source's own window is the server's answer, and only it is taken
    // from Qt: another window's goes on, and stamps nothing.
    void onlyTheSourcesOwnNotifyAnswers()
    {
        QList<quint32> answers;
        Shell::ServerTimeAnswers filter(42, [&answers](quint32 time) { answers.append(time); });
        xcb_property_notify_event_t notify = {};
        notify.response_type = XCB_PROPERTY_NOTIFY;
        notify.window = 43;
        notify.time = 500;
        QVERIFY(!filter.nativeEventFilter("xcb_generic_event_t", &notify, nullptr));
        notify.window = 42;
        notify.time = 600;
        QVERIFY(filter.nativeEventFilter("xcb_generic_event_t", &notify, nullptr));
        QCOMPARE(answers, QList<quint32>{600});
    }

    void aControlSettlesWhileAnotherKeepsChanging()
    {
        QSignalSpy firstClicked(first, &QPushButton::clicked);
        QSignalSpy secondClicked(second, &QPushButton::clicked);
        InputSettle& settle = InputSettle::get();
        settle.meaningChanged(first);
        // The other control keeps changing, and the first one's clicks are taken all the same.
        QVERIFY(QTest::qWaitFor(
            [&] {
                settle.meaningChanged(second);
                QTest::mouseClick(first, Qt::LeftButton);
                return firstClicked.count() > 0;
            },
            20000));
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(secondClicked.count(), 0);
        QCOMPARE(firstClicked.count(), 1);
    }

    void aLateSettlingStillDropsWhatTheBusyLoopDelivers()
    {
        QSignalSpy clicked(first, &QPushButton::clicked);
        InputSettle::get().meaningChanged(first);
        // A slice holds the loop well past the deadline; the late timer runs first, then the input
        // queued meanwhile comes in.
        QThread::msleep(3 * InputSettle::kSettleMs);
        QCoreApplication::processEvents();
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        // Once settled, the button is meant as shown.
        QVERIFY(settled());
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }
};

int runInputSettleTests(int argc, char** argv)
{
    InputSettleTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_inputsettle.moc"
