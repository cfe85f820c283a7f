#pragma once
// Keeps the system from slowing the program down during a slice of long work: begins and ends one process
// activity at a time, at most once every few ticks, and reads the Low Power Mode state. Deciding when a
// slice wants an activity (the high-energy option, Low Power Mode) is left to the slices' timers.

#include <QString>

namespace Fncts {

// What the platform offers for process activities. On Linux nothing naps the program, so the built-in
// backend only hands out tokens; Low Power Mode is power-profiles-daemon's "power-saver" profile.
class ProcessActivityBackend
{
public:
    virtual ~ProcessActivityBackend() = default;
    virtual quint64 beginActivity(quint64 options, const QString& reason) = 0;
    virtual void endActivity(quint64 token) = 0;
    virtual bool isLowPowerModeEnabled() = 0;
};

// Two states, no activity and activity held. A begin comes at least kMinTicksBetweenBegins + 1 ticks
// after the previous begin; an end goes to the backend that began the activity.
class HighCpuActivity
{
public:
    static constexpr quint64 kOptions = 0xFF;
    static constexpr qint64 kMinTicksBetweenBegins = 6;
    static const QString& reason();

    void apply(bool on, ProcessActivityBackend& backend);
    bool isHeld() const { return held_; }

private:
    bool held_ = false;
    quint64 token_ = 0;
    ProcessActivityBackend* procInfo_ = nullptr;
    qint64 lastBeginTicks_ = 0;
};

// Begins (true) or ends (false) the program's activity; a call that would not change the state does nothing.
void AppliHighCpu(bool on);

// True in Low Power Mode; false when the state cannot be read.
bool IsOrdiModeEco();

// The backend of AppliHighCpu and IsOrdiModeEco; null restores the built-in one.
void SetProcessActivityBackend(ProcessActivityBackend* backend);

} // namespace Fncts
