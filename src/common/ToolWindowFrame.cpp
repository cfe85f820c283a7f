/*
 * Gives the tool windows their shared frame behaviour. Windows are shown with an optional opening
 * step, and an event filter hands keys that reach the window to EscKeyDown. Keyboard order is
 * linked in a given sequence. Close requests are judged by toolWindowCloseVerdict, and the
 * window's own parts run only when the close goes through.
 */
#include "ToolWindowFrame.h"

#include "FnctsSound.h"
#include "FnctsState.h"
#include "FrameRules.h"
#include "FrameUi.h"
#include "WindowUtilities.h"

#include <QEvent>
#include <QKeyEvent>

namespace Fncts {

namespace {

// Parented to the window, so Qt deletes it with the window. The value its filter returns decides
// whether the key is consumed.
class EscStop final : public QObject
{
public:
    EscStop(QWidget* window, std::function<bool()> busy) : QObject(window), busy_(std::move(busy)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc and Tab are passed on as their control characters, and every other key as the text
        // Qt gives it.
        QString text = key->text();
        if (key->key() == Qt::Key_Escape)
            text = QStringLiteral("\x1b");
        else if (key->key() == Qt::Key_Tab)
            text = QStringLiteral("\t");
        // The busy test runs only for Esc and only when one was given; any other key goes on as
        // not busy.
        const bool busy = key->key() == Qt::Key_Escape && busy_ && busy_();
        return EscKeyDown(text, busy);
    }

private:
    std::function<bool()> busy_;
};

} // namespace

void ShowToolWindow(QWidget* window, bool opening, const std::function<void()>& open)
{
    // open runs before show, so the window's opening work is done before it appears.
    if (opening && open)
        open();
    window->show();
    window->raise();
    window->activateWindow();
}

void InstallEscStop(QWidget* window, std::function<bool()> busy)
{
    window->installEventFilter(new EscStop(window, std::move(busy)));
    KeepOnFreeArea(window);
}

void SetKeyOrder(const QList<QWidget*>& order)
{
    // Qt links only controls that take the focus: one that takes none is lent a policy for the linking.
    QList<QWidget*> lent;
    for (QWidget* w : order) {
        if (w->focusPolicy() == Qt::NoFocus) {
            lent.append(w);
            w->setFocusPolicy(Qt::TabFocus);
        }
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    // The lent policies are put back after the linking, so those controls again take no focus.
    for (QWidget* w : lent)
        w->setFocusPolicy(Qt::NoFocus);
}

bool ToolWindowCancelClosing(QWidget* window, bool quitting, const ToolWindowClosing& parts)
{
    const bool okQuit = parts.drapOkQuit && parts.drapOkQuit();
    // Both refusing verdicts return true at once, before any part of the window is touched.
    switch (toolWindowCloseVerdict(quitting, okQuit, DrapMenu)) {
    case CloseVerdict::RefuseAndArmQuitTimer:
        if (parts.armQuitTimer)
            parts.armQuitTimer();
        return true;
    case CloseVerdict::RefuseWithBeep:
        BeepNbT(1);
        return true;
    case CloseVerdict::CloseAndSave:
    case CloseVerdict::CloseWithoutSaving:
        break;
    }
    // From here the close goes through. Focus moves to the canvas and the segment is deselected.
    // The state is saved only when the application is not quitting.
    if (parts.focusCanvas)
        parts.focusCanvas->setFocus();
    if (parts.deselectSegment)
        parts.deselectSegment();
    if (!quitting && parts.saveState)
        parts.saveState();
    WAcrashWinClose(window);
    return false;
}

} // namespace Fncts
