#pragma once
// Feedback by sound: the five effects and their loaders, PlayT with its limit on floods of sounds, the
// spaced system beeps, the bounded tick wait and the clipboard writer. Playing, beeping, time and the
// clipboard go through the platform seams; which sound marks which event is the callers' business.

#include "Seams.h"

#include <QString>

#include <mutex>

namespace Fncts {

// One of the five effects. Each loader hands out the same object for the program's lifetime.
class SoundEffect
{
public:
    explicit constexpr SoundEffect(Platform::Sound sound) noexcept : sound_(sound) {}
    Platform::Sound sound() const { return sound_; }

private:
    Platform::Sound sound_;
};

const SoundEffect* Bip();
const SoundEffect* Bop();
const SoundEffect* Whit();
const SoundEffect* Zoum();
const SoundEffect* Poc();

// The one volume setting (0 to 100) of the five effects.
void SetSoundsVolume(int volume0to100);

// The flood rule of PlayT: a burst of kBurst plays, then one play per kCreditTicks of quiet; a failed play
// gives no credit back for kFailureTicks. A wait ends when the back end reports the end once the sound's
// length has passed, and in any case after the length plus kWaitMarginTicks. Only worker threads wait: on
// the user-interface thread a waited play returns at once, so that no sound holds the keyboard.
class SoundPlayer
{
public:
    static constexpr int kBurst = 50;
    static constexpr qint64 kCreditTicks = 12;
    static constexpr qint64 kFailureTicks = 120;
    static constexpr qint64 kWaitMarginTicks = 30;
    // Assumed length of a sound whose length the back end does not know.
    static constexpr qint64 kUnknownLengthTicks = 120;

    // snd may be null: the call counts and plays nothing.
    void play(const SoundEffect* snd, bool wait);

private:
    void waitForEnd(Platform::Sound sound);
    static bool onUserInterfaceThread();

    std::mutex mutex_;
    int recentPlays_ = 0;
    qint64 lastPlayTicks_ = 0;
};

// Plays the effect through the program's one SoundPlayer.
void PlayT(const SoundEffect* snd, bool wait);

// n system beeps, 10 ticks apart; nothing when n <= 0.
void BeepNbT(int n);

// Busy wait of `ticks` ticks that lets other threads run but handles no event. useDoEvents is a
// developer error: reported once, then pending events are handled while waiting.
void Pause(int ticks, bool useDoEvents);

// Replaces the clipboard's content with the text.
void PressPapTxt(const QString& text);

} // namespace Fncts
