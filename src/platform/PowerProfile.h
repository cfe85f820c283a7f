#pragma once
// Low Power Mode on Linux: power-profiles-daemon's active profile read over the system D-Bus.
// What the program does in that mode is its callers' business.

#include <QString>

namespace Platform {

// True when the active profile is "power-saver"; false when the daemon, the bus or the answer is missing.
bool isPowerSaverActive();

} // namespace Platform
