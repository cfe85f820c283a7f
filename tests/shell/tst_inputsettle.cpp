// The input filter on its own: its rule, by the X server time of each press against that of the change,
// and without server times, with real clicks on real buttons: each change settles on its own whatever
// changes follow it, and a change whose settling the busy loop held up still drops the input that loop
// delivers right after.

#include "InputSettle.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

using Shell::InputSettle;

namespace {

bool settled()
{
    return QTest::qWaitFor([] { return !InputSettle::get().settling(); }, 20000);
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
