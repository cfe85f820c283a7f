#pragma once
// The font list rebuilt on request without freezing the windows: the installed fonts are measured on a
// worker thread, then the list is taken over on the GUI thread and the stored list font is found again
// by its name. The pop-ups that show the list are the window's to refill.

#include <QObject>

#include <functional>

namespace Prefs {

// Starts a rebuild unless one runs. When it is taken over, App.IndLstBxFont(0) points at the font that it
// designated just before (System when that font is gone) and done runs, unless context is gone by then.
// Answers false when a rebuild was already running (done then runs at that one's end instead).
bool rebuildFontList(QObject* context, std::function<void()> done);

// A rebuild is running.
bool fontListRebuilding();

} // namespace Prefs
