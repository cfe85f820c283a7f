/*
 * Works over the registry's order and the platform seams: window moves go through the frame hooks,
 * which may be absent, while the self-check report and the key state go through Platform.
 */
#include "WindowUtilities.h"

#include "BlockUi.h"
#include "Seams.h"
#include "WindowRegistry.h"

#include <algorithm>

namespace Fncts {

void TteFenPplan()
{
    QList<QObject*> windows = WindowRegistry::instance().frontToBack();
    // Reversed so the frontmost window is raised last and ends on top; with no frame hooks nothing
    // is raised.
    std::reverse(windows.begin(), windows.end());
    WindowFrameHooks* hooks = windowFrameHooks();
    if (!hooks)
        return;
    for (QObject* w : windows) {
        if (hooks->isVisible(w))
            hooks->bringToFront(w);
    }
}

void CtrlFenetrOuv(const QList<QObject*>& expected)
{
    WindowFrameHooks* hooks = windowFrameHooks();
    QString report;
    for (QObject* w : WindowRegistry::instance().frontToBack()) {
        // Without frame hooks each unexpected window is still listed, with an empty title.
        if (!expected.contains(w))
            report +=
                QStringLiteral("\n \u2022 '") + (hooks ? hooks->title(w) : QString()) + QLatin1Char('\'');
    }
    if (!report.isEmpty())
        Platform::devCheck().report(
            QStringLiteral(
                "Error ! Please contact the authors, CtrlFenetrOuv, Those windows shouldn't be already "
                "opened:") +
            report);
}

bool KbAsyncShCutKey()
{
    return Platform::modifiers().current().command;
}

void WAcrashWinClose(QObject*) {}

} // namespace Fncts
