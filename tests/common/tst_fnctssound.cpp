/*
 * Checks the beeps, pauses and the rate-limited `SoundPlayer` against shared fakes, which stand
 * for a clock, a sound back end, a check for messages meant for the developers and the desktop
 * clipboard. `init` resets these fakes and sets the clock to 1000 before every test, so every time
 * here is read as an offset from 1000. The player lets a burst of 50 plays through, then frees one
 * play for every 12 quiet ticks. A waited play is only ever run on a worker thread, because the
 * user-interface thread returns at once, and each wait has an upper bound.
 */
#include "FnctsSound.h"
#include "TestMain.h"

#include <QThread>

#include <memory>

using Fncts::SoundPlayer;
using Platform::Sound;
using TestSupport::fakes;

class TestFnctsSound : public QObject
{
    Q_OBJECT

    static qint64 now() { return fakes().clock.now; }

    // n plays through the player with the clock standing still.
    static void burst(SoundPlayer& player, int n)
    {
        // The clock never moves inside this loop, so each call after the first 50 is refused by
        // the rate limit.
        for (int i = 0; i < n; ++i)
            player.play(Fncts::Bip(), false);
    }

private Q_SLOTS:
    // The times below are read from a clock set at 1000 for each test.
    void init()
    {
        fakes().reset();
        fakes().clock.now = 1000;
    }

    void beeps_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<qint64>>("ticks");
        // A count of zero or less plays nothing; otherwise the beeps start at the current tick and
        // come 10 ticks apart, for example 1000, 1010, 1020 for three.
        QTest::newRow("none for 0") << 0 << QList<qint64>{};
        QTest::newRow("none for a negative count") << -3 << QList<qint64>{};
        QTest::newRow("one") << 1 << QList<qint64>{1000};
        QTest::newRow("three, 10 ticks apart") << 3 << QList<qint64>{1000, 1010, 1020};
    }
    void beeps()
    {
        QFETCH(int, n);
        QFETCH(QList<qint64>, ticks);
        Fncts::BeepNbT(n);
        QCOMPARE(fakes().sounds.beepTicks, ticks);
    }

    void pauseWaitsTheTicks()
    {
        Fncts::Pause(10, false);
        QCOMPARE(now(), 1010);
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }

    void pauseWithEventsIsReportedOnce()
    {
        // Asking for events to be handled still waits the same 10 ticks, but it also leaves
        // exactly one message in the developer check.
        Fncts::Pause(10, true);
        QCOMPARE(now(), 1010);
        QCOMPARE(
            fakes().devCheck.messages,
            QStringList{QStringLiteral(
                "Error ! Please contact the authors, Fncts - Pause should no longer use App.DoEvents !")});
    }

    void burstOfFiftyThenOnePerTwelveTicks()
    {
        SoundPlayer player;
        // The 51st play is refused; 11 ticks later one play is still refused, and at 12 ticks
        // after the 50th play a single play gets through while the second call is refused again.
        burst(player, 51);
        QCOMPARE(fakes().sounds.played.size(), 50);
        fakes().clock.advance(11);
        burst(player, 1);
        QCOMPARE(fakes().sounds.played.size(), 50);
        fakes().clock.advance(1); // 12 ticks after the 50th play
        burst(player, 2);
        QCOMPARE(fakes().sounds.played.size(), 51);
    }

    void skippedCallsDoNotMoveTheLastPlay()
    {
        SoundPlayer player;
        burst(player, 50);
        // These 11 refused calls, one tick apart, do not move the time of the last real play, so
        // the call at tick 12 succeeds.
        for (int i = 0; i < 11; ++i) {
            fakes().clock.advance(1);
            burst(player, 1);
        }
        QCOMPARE(fakes().sounds.played.size(), 50);
        fakes().clock.advance(1);
        burst(player, 1);
        QCOMPARE(fakes().sounds.played.size(), 51);
    }

    void quietGivesCreditBack()
    {
        SoundPlayer player;
        burst(player, 50);
        // Sixty quiet ticks free five plays at 12 ticks each, so of the next six calls five are
        // played, which gives 55.
        fakes().clock.advance(5 * 12);
        burst(player, 6);
        QCOMPARE(fakes().sounds.played.size(), 55);
    }

    void failedPlayDelaysCredit()
    {
        SoundPlayer player;
        burst(player, 49);
        fakes().sounds.failPlay = true;
        const qint64 failedAt = now();
        // The failed play still uses up the 50th place; a credit is not back at 131 ticks after
        // the failure but is back at 132.
        player.play(Fncts::Bop(), false); // counts as the 50th
        fakes().sounds.failPlay = false;
        fakes().clock.now = failedAt + 131;
        burst(player, 1);
        QCOMPARE(fakes().sounds.played.size(), 49);
        fakes().clock.now = failedAt + 132;
        burst(player, 1);
        QCOMPARE(fakes().sounds.played.size(), 50);
    }

    void nullSoundCountsAndReturnsAtOnce()
    {
        SoundPlayer player;
        // A null sound uses up one of the 50 places and returns without waiting even with wait
        // set, so a later burst of 50 plays only 49.
        player.play(nullptr, true);
        QCOMPARE(now(), 1000);
        QVERIFY(fakes().sounds.played.isEmpty());
        burst(player, 50);
        QCOMPARE(fakes().sounds.played.size(), 49);
    }

    void soundStillPlayingIsPlayedAgain()
    {
        SoundPlayer player;
        // The back end reports Zoum as still playing, and each call must play it again rather than
        // skip it.
        fakes().sounds.playing = {Sound::Zoum};
        player.play(Fncts::Zoum(), false);
        player.play(Fncts::Zoum(), false);
        QCOMPARE(fakes().sounds.played, (QList<Sound>{Sound::Zoum, Sound::Zoum}));
    }

    // How long a wait lasts (in ticks of the fake clock, which moves one tick per turn given away).
    void waitIsBounded_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("reportsEnd");
        QTest::addColumn<qint64>("waited");
        // When the back end reports the end, the wait lasts the sound's length; otherwise it stops
        // after the length plus `kWaitMarginTicks`; an unknown length of 0 uses
        // `kUnknownLengthTicks` in its place.
        QTest::newRow("back end reports the end") << qint64(20) << true << qint64(20);
        QTest::newRow("back end never reports the end")
            << qint64(20) << false << qint64(20 + SoundPlayer::kWaitMarginTicks);
        QTest::newRow("unknown length, never ends")
            << qint64(0) << false << qint64(SoundPlayer::kUnknownLengthTicks + SoundPlayer::kWaitMarginTicks);
        QTest::newRow("unknown length, reports the end") << qint64(0) << true << qint64(0);
    }
    // Waits are a worker thread's: the user-interface thread never waits.
    void waitIsBounded()
    {
        QFETCH(qint64, length);
        QFETCH(bool, reportsEnd);
        QFETCH(qint64, waited);
        fakes().sounds.length = length;
        // A sound left in the playing list never reports its end.
        if (!reportsEnd)
            fakes().sounds.playing = {Sound::Whit};
        SoundPlayer player;
        // The play runs on a worker thread because a waited play on the user-interface thread
        // returns at once; the ten-second limit on `wait` keeps a wait that never ends from
        // hanging the test.
        std::unique_ptr<QThread> worker(QThread::create([&player] { player.play(Fncts::Whit(), true); }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QCOMPARE(now() - 1000, waited);
    }

    // A waited sound played by the window's thread leaves its keys and clicks to it at once; the sound is
    // still played.
    void userInterfaceThreadDoesNotWait()
    {
        fakes().sounds.length = 40;
        fakes().sounds.playing = {Sound::Bop};
        SoundPlayer player;
        player.play(Fncts::Bop(), true);
        // The clock has not moved, yet the sound was still handed to the back end.
        QCOMPARE(now(), 1000);
        QCOMPARE(fakes().sounds.played, QList<Sound>{Sound::Bop});
    }

    void failedPlayDoesNotWait()
    {
        fakes().sounds.failPlay = true;
        fakes().sounds.playing = {Sound::Poc};
        SoundPlayer player;
        // Even on a worker thread, a play that fails returns without waiting, and the clock stays
        // at 1000.
        std::unique_ptr<QThread> worker(QThread::create([&player] { player.play(Fncts::Poc(), true); }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QCOMPARE(now(), 1000);
    }

    void loadersHandOutTheirOwnSound()
    {
        QCOMPARE(Fncts::Bip()->sound(), Sound::Bip);
        QCOMPARE(Fncts::Bop()->sound(), Sound::Bop);
        QCOMPARE(Fncts::Whit()->sound(), Sound::Whit);
        QCOMPARE(Fncts::Zoum()->sound(), Sound::Zoum);
        QCOMPARE(Fncts::Poc()->sound(), Sound::Poc);
    }

    void volumeIsKeptInRange()
    {
        // A volume above 100 is stored as 100, while a value inside the range is kept unchanged.
        Fncts::SetSoundsVolume(140);
        QCOMPARE(fakes().sounds.volume, 100);
        Fncts::SetSoundsVolume(35);
        QCOMPARE(fakes().sounds.volume, 35);
    }

    void programPlayerPlays()
    {
        Fncts::PlayT(Fncts::Zoum(), false);
        QCOMPARE(fakes().sounds.played, QList<Sound>{Sound::Zoum});
    }

    void clipboard()
    {
        Fncts::PressPapTxt(QStringLiteral("Macintosh HD:Users:"));
        QCOMPARE(fakes().desktop.clipboard, QStringLiteral("Macintosh HD:Users:"));
    }
};

VORTHANEL_TEST_MAIN(TestFnctsSound)
#include "tst_fnctssound.moc"
