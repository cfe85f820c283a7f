/*
 * Routes the program's high-CPU activity and the Low Power Mode query through one backend: the
 * installed one when set, else a built-in one whose activities only count tokens. One
 * function-local HighCpuActivity holds the state, so every AppliHighCpu call begins or ends that
 * same activity. Swapping the backend first ends any activity held on the old one.
 */
#include "AppNap.h"

#include "PowerProfile.h"
#include "Seams.h"

namespace Fncts {

namespace {

class LinuxProcessActivity final : public ProcessActivityBackend
{
public:
    quint64 beginActivity(quint64, const QString&) override { return ++lastToken_; }
    void endActivity(quint64) override {}
    bool isLowPowerModeEnabled() override { return Platform::isPowerSaverActive(); }

private:
    quint64 lastToken_ = 0;
};

ProcessActivityBackend* installedBackend = nullptr;

ProcessActivityBackend& backend()
{
    static LinuxProcessActivity builtIn;
    return installedBackend ? *installedBackend : builtIn;
}

HighCpuActivity& programActivity()
{
    static HighCpuActivity activity;
    return activity;
}

} // namespace

const QString& HighCpuActivity::reason()
{
    static const QString text = QStringLiteral("long process that we don't want delayed");
    return text;
}

void HighCpuActivity::apply(bool on, ProcessActivityBackend& backend)
{
    if (on) {
        if (held_)
            return;
        const qint64 now = Platform::clock().ticks();
        // Throttles begins. With lastBeginTicks_ at 100, a begin at tick 106 is skipped (100 + 6
        // >= 106) and one at 107 goes through; from the start value 0, the first begin needs a
        // tick above 6.
        if (lastBeginTicks_ + kMinTicksBetweenBegins >= now)
            return;
        procInfo_ = &backend;
        token_ = backend.beginActivity(kOptions, reason());
        held_ = true;
        lastBeginTicks_ = now;
        return;
    }
    if (!held_)
        return;
    procInfo_->endActivity(token_);
    procInfo_ = nullptr;
    token_ = 0;
    held_ = false;
}

void AppliHighCpu(bool on)
{
    programActivity().apply(on, backend());
}

bool IsOrdiModeEco()
{
    return backend().isLowPowerModeEnabled();
}

void SetProcessActivityBackend(ProcessActivityBackend* b)
{
    // An activity begun on the old backend is ended there before it goes.
    AppliHighCpu(false);
    installedBackend = b;
}

} // namespace Fncts
