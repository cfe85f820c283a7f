#include "FnctsSound.h"

#include <QCoreApplication>
#include <QThread>

namespace Fncts {

namespace {

constexpr SoundEffect kBip{Platform::Sound::Bip};
constexpr SoundEffect kBop{Platform::Sound::Bop};
constexpr SoundEffect kWhit{Platform::Sound::Whit};
constexpr SoundEffect kZoum{Platform::Sound::Zoum};
constexpr SoundEffect kPoc{Platform::Sound::Poc};

SoundPlayer& programPlayer()
{
    static SoundPlayer player;
    return player;
}

} // namespace

const SoundEffect* Bip()
{
    return &kBip;
}
const SoundEffect* Bop()
{
    return &kBop;
}
const SoundEffect* Whit()
{
    return &kWhit;
}
const SoundEffect* Zoum()
{
    return &kZoum;
}
const SoundEffect* Poc()
{
    return &kPoc;
}

void SetSoundsVolume(int volume0to100)
{
    Platform::sounds().setVolume(qBound(0, volume0to100, 100));
}

void SoundPlayer::play(const SoundEffect* snd, bool wait)
{
    Platform::TickClock& clock = Platform::clock();
    {
        // Worker threads play sounds too; the counting must not interleave.
        std::lock_guard lock(mutex_);
        const qint64 now = clock.ticks();
        const qint64 credits = now > lastPlayTicks_ ? (now - lastPlayTicks_) / kCreditTicks : 0;
        recentPlays_ = static_cast<int>(qMax<qint64>(0, recentPlays_ - credits));
        if (recentPlays_ >= kBurst)
            return;
        lastPlayTicks_ = now;
        ++recentPlays_;
        if (!snd)
            return;
        // A sound still playing is started again on top of itself; the back end overlaps the plays.
        if (!Platform::sounds().play(snd->sound())) {
            lastPlayTicks_ += kFailureTicks;
            return;
        }
    }
    // The user-interface thread never waits: keys and clicks given during the sound reach the window
    // as they come, and the back end plays a later sound beside this one rather than cutting it off.
    if (wait && !onUserInterfaceThread())
        waitForEnd(snd->sound());
}

bool SoundPlayer::onUserInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void SoundPlayer::waitForEnd(Platform::Sound sound)
{
    // Without an audio device the back end may never report the end: the wait is always bounded.
    Platform::TickClock& clock = Platform::clock();
    Platform::SoundOutput& out = Platform::sounds();
    const qint64 start = clock.ticks();
    const qint64 known = qMax<qint64>(0, out.lengthTicks(sound));
    const qint64 limit = start + (known > 0 ? known : kUnknownLengthTicks) + kWaitMarginTicks;
    const qint64 soonest = start + known;
    for (;;) {
        const qint64 now = clock.ticks();
        if (now >= limit || (now >= soonest && !out.isPlaying(sound)))
            return;
        clock.yield();
    }
}

void PlayT(const SoundEffect* snd, bool wait)
{
    programPlayer().play(snd, wait);
}

void BeepNbT(int n)
{
    if (n <= 0)
        return;
    Platform::sounds().beep();
    for (int i = 1; i < n; ++i) {
        Pause(10, false);
        Platform::sounds().beep();
    }
}

void Pause(int ticks, bool useDoEvents)
{
    if (useDoEvents) {
        Platform::devCheck().report(QStringLiteral(
            "Error ! Please contact the authors, Fncts - Pause should no longer use App.DoEvents !"));
    }
    Platform::TickClock& clock = Platform::clock();
    const qint64 end = clock.ticks() + ticks;
    while (clock.ticks() < end) {
        if (useDoEvents)
            QCoreApplication::processEvents();
        clock.yield();
    }
}

void PressPapTxt(const QString& text)
{
    Platform::desktop().setClipboardText(text);
}

} // namespace Fncts
