#pragma once
// Connects the checksum commands to the main window's "※" and "?" buttons, with the application's
// checksum settings.

namespace Checksums {

// Once the main window's file list is installed; a command already plugged in stays.
void plugInChecksums();

} // namespace Checksums
