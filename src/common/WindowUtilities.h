#pragma once
// Small routines over the program's windows and the keyboard: bringing every shown window to the front
// in its order, the self-check of windows open when they should not be, the Command key, and the hook
// that every accepted close calls last. The window order is WindowRegistry's.

#include <QList>
#include <QObject>

namespace Fncts {

// Shows every visible window again, backmost first, so they end in front in the order they had.
void TteFenPplan();

// Self-check: lists, frontmost first, every window (shown or hidden) that is not in expected.
void CtrlFenetrOuv(const QList<QObject*>& expected);

// True while the Command key is held.
bool KbAsyncShCutKey();

// Called last by every close handler that lets its window close; it has nothing to do.
void WAcrashWinClose(QObject* window);

} // namespace Fncts
