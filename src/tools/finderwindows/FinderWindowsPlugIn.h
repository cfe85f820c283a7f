#pragma once
// Plugs the folder-window subsystem into the program: the view-properties writer behind the settings
// script, the panel behind its switch, the menus and the main window's moves, and the panel's choices and
// the refresh window into the rename pass.

namespace FinderWindows {

// Once, after the main window exists and before its opening reads the settings.
void plugInFinderWindows();

} // namespace FinderWindows
