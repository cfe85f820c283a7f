/*
 * Tests HighCpuActivity against a recording backend. An activity begins once per hold with fixed
 * options and reason, and ends with its own token on the backend that began it. A new begin is
 * allowed only after enough fake-clock ticks since the last one. Also checks that the program-wide
 * calls use an installed backend, and that the low-power query answers quickly.
 */
#include "AppNap.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QFile>

using Fncts::HighCpuActivity;
using TestSupport::fakes;

namespace {

// Records each begin as its options and reason, and each end by token. Tokens count up from 100,
// so the first begin in any test returns 101.
class RecordingActivities final : public Fncts::ProcessActivityBackend
{
public:
    quint64 beginActivity(quint64 options, const QString& reason) override
    {
        begins.append({options, reason});
        return ++lastToken;
    }
    void endActivity(quint64 token) override { ends.append(token); }
    bool isLowPowerModeEnabled() override { return lowPower; }

    QList<QPair<quint64, QString>> begins;
    QList<quint64> ends;
    quint64 lastToken = 100;
    bool lowPower = false;
};

} // namespace

class TestAppNap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { fakes().reset(); }

    void beginsOnceAndEndsWithItsToken()
    {
        RecordingActivities backend;
        HighCpuActivity activity;
        activity.apply(true, backend);
        QVERIFY(activity.isHeld());
        QCOMPARE(backend.begins.size(), 1);
        QCOMPARE(backend.begins.first().first, quint64(0xFF));
        QCOMPARE(backend.begins.first().second, QStringLiteral("long process that we don't want delayed"));

        fakes().clock.advance(50);
        activity.apply(true, backend); // already held
        QCOMPARE(backend.begins.size(), 1);

        activity.apply(false, backend);
        QVERIFY(!activity.isHeld());
        // The end carries the token its begin returned, the first one counted after 100.
        QCOMPARE(backend.ends, QList<quint64>{101});
        activity.apply(false, backend); // none held
        QCOMPARE(backend.ends.size(), 1);
    }

    // A slice ends at once; the next slice starts `gap` ticks after the first began.
    void beginsAreSpaced_data()
    {
        QTest::addColumn<qint64>("gap");
        QTest::addColumn<int>("begins");
        QTest::newRow("3 ticks: no second activity") << qint64(3) << 1;
        QTest::newRow("6 ticks: still none") << qint64(6) << 1;
        QTest::newRow("7 ticks: a second one") << qint64(7) << 2;
    }
    // Traced for gap 7: begin at tick 0, end at tick 2, then 5 more ticks reach tick 7. The new
    // hold is 7 ticks after the first begin, so it starts a second activity; with gap 6 it is held
    // back and nothing is held.
    void beginsAreSpaced()
    {
        QFETCH(qint64, gap);
        QFETCH(int, begins);
        RecordingActivities backend;
        HighCpuActivity activity;
        activity.apply(true, backend);
        fakes().clock.advance(2);
        activity.apply(false, backend);
        fakes().clock.advance(gap - 2);
        activity.apply(true, backend);
        QCOMPARE(backend.begins.size(), begins);
        QCOMPARE(activity.isHeld(), begins == 2);
    }

    void endGoesToTheBackendThatBegan()
    {
        RecordingActivities first;
        RecordingActivities second;
        HighCpuActivity activity;
        activity.apply(true, first);
        // The end goes to the first backend even though the call names the second, because the
        // activity keeps the backend it began on.
        activity.apply(false, second);
        QCOMPARE(first.ends, QList<quint64>{101});
        QVERIFY(second.ends.isEmpty());
    }

    void programActivityUsesTheInstalledBackend()
    {
        RecordingActivities backend;
        backend.lowPower = true;
        fakes().clock.advance(1000);
        Fncts::SetProcessActivityBackend(&backend);
        // Because lowPower is set, the installed backend's answer makes the eco-mode query true.
        QVERIFY(Fncts::IsOrdiModeEco());
        Fncts::AppliHighCpu(true);
        Fncts::SetProcessActivityBackend(nullptr); // ends the held activity on its own backend
        QCOMPARE(backend.begins.size(), 1);
        QCOMPARE(backend.ends, QList<quint64>{101});
    }

    void lowPowerModeWithoutDaemonIsOff()
    {
        // Whatever the machine offers, the answer comes quickly; without a system bus it is "off".
        QElapsedTimer timer;
        timer.start();
        const bool eco = Fncts::IsOrdiModeEco();
        QVERIFY(timer.elapsed() < 2000);
        // The answer is pinned to off only when there is neither a system bus socket nor a bus
        // address; otherwise either value passes.
        if (!QFile::exists(QStringLiteral("/run/dbus/system_bus_socket")) &&
            qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"))
            QVERIFY(!eco);
    }
};

VORTHANEL_TEST_MAIN(TestAppNap)
#include "tst_appnap.moc"
