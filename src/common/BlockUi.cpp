/*
 * Keeps one program-wide record of the window holding the dialog and the tick of the last command.
 * It acts on windows only through the installed WindowFrameHooks, and nothing visible happens when
 * none is installed. CtrlDsFenetrDiag records or clears the dialog window through CmLabBlockUI and
 * covers or uncovers the registered windows; each later activation goes through command 2.
 */
#include "BlockUi.h"

#include "FnctsSound.h"
#include "FrameDevCheck.h"
#include "Seams.h"
#include "WindowRegistry.h"

#include <QPointer>

#include <algorithm>

namespace Fncts {

namespace {

WindowFrameHooks* installedHooks = nullptr;

struct BlockRecord
{
    // A QPointer, so a destroyed dialog window reads as null and CmLabBlockUI then reports that no
    // dialog is held.
    QPointer<QObject> dialogWindow; // MemFenetr
    qint64 lastTicks = 0;           // TpDerTicks
};

BlockRecord& record()
{
    static BlockRecord r;
    return r;
}

// Windows that may be covered or uncovered, taken before any of them is touched, backmost first.
QList<QObject*> snapshotBackToFront()
{
    QList<QObject*> list = WindowRegistry::instance().frontToBack();
    std::reverse(list.begin(), list.end());
    return list;
}

} // namespace

void setWindowFrameHooks(WindowFrameHooks* hooks)
{
    installedHooks = hooks;
}

WindowFrameHooks* windowFrameHooks()
{
    return installedHooks;
}

bool CmLabBlockUI(int command, QObject* window, QObject* label0, QObject* clone)
{
    BlockRecord& r = record();
    switch (command) {
    case 0:
        if (installedHooks && window && label0 && clone)
            installedHooks->setUpLabelPair(window, label0, clone);
        break;
    case 1:
        r.dialogWindow = window;
        break;
    case 2:
        if (r.dialogWindow && r.dialogWindow != window) {
            // Beeps only when the previous command came more than 12 ticks ago: with lastTicks at
            // 50, a command at tick 62 is silent and one at 63 beeps. The stamp is refreshed after
            // every command, the default case included.
            if (r.lastTicks + 12 < Platform::clock().ticks())
                BeepNbT(1);
            if (installedHooks)
                installedHooks->bringToFront(r.dialogWindow);
        }
        break;
    default:
        DevCheckLines(QStringLiteral("CmLabBlockUI, Which case ? TampNbre = ") + QString::number(command));
        break;
    }
    r.lastTicks = Platform::clock().ticks();
    return r.dialogWindow.isNull();
}

QObject* DialogWindow()
{
    return record().dialogWindow;
}

bool CtrlDsFenetrDiag(QObject* parent, bool block)
{
    if (block) {
        if (!parent || !installedHooks || !installedHooks->isVisible(parent))
            return false;
        CmLabBlockUI(1, parent);
        // Covers from the backmost window forward; the parent itself stays uncovered.
        for (QObject* w : snapshotBackToFront()) {
            if (w != parent && installedHooks->isVisible(w))
                installedHooks->cover(w);
        }
        return true;
    }
    CmLabBlockUI(1, nullptr);
    if (installedHooks) {
        // Every cover goes, hidden windows' too: a window hidden during the dialog must not come back
        // covered.
        for (QObject* w : snapshotBackToFront())
            installedHooks->uncover(w);
    }
    return false;
}

void WrkArrSegButBugF(QObject* w)
{
    if (w && installedHooks)
        installedHooks->repairFocus(w);
}

} // namespace Fncts
