// The input filter on its own, with real clicks on real buttons: each change settles on its own whatever
// changes follow it, and a change whose settling the busy loop held up still drops the input that loop
// delivers right after.

#include "InputSettle.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

using Shell::InputSettle;

namespace {

bool settled()
{
    return QTest::qWaitFor([] { return !InputSettle::get().settling(); }, 2000);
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

    void aControlSettlesWhileAnotherKeepsChanging()
    {
        QSignalSpy firstClicked(first, &QPushButton::clicked);
        QSignalSpy secondClicked(second, &QPushButton::clicked);
        InputSettle& settle = InputSettle::get();
        QElapsedTimer clock;
        clock.start();
        settle.meaningChanged(first);
        settle.meaningChanged(second);
        // Five periods of steady changes to the other control, far more than the first one needs.
        while (clock.elapsed() < 5 * InputSettle::kSettleMs) {
            QTest::qWait(10);
            settle.meaningChanged(second);
        }
        QTest::mouseClick(second, Qt::LeftButton);
        QTest::mouseClick(first, Qt::LeftButton);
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
        // One period more, with room to spare, and the button is meant as shown.
        QTest::qWait(2 * InputSettle::kSettleMs);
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
