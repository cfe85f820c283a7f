#include "FocusKeeper.h"

#include "App.h"
#include "FnctsState.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace Shell {

namespace {

// A window keeps its own focus control while another window, a dialog or another program is active: that
// control, not the application's, is the one that has the keys whenever the window is active again.
struct Holder
{
    QPointer<QWidget> window;
    QPointer<QWidget> control;
};

struct Kept
{
    QPointer<QWidget> control; // lost the keys to a job, and waits for them
    QPointer<QWidget> waiting; // where the keys wait meanwhile
};

struct State
{
    QList<Holder> before; // each window's focus control when the enabling began
    QList<Kept> kept;     // one per window
};

State& state()
{
    static State s;
    return s;
}

QWidget* holderOf(QWidget* window)
{
    QWidget* const focus = window->focusWidget();
    return focus && focus != window ? focus : nullptr;
}

void keep(QWidget* control, QWidget* waiting)
{
    QList<Kept>& kept = state().kept;
    QWidget* const window = control->window();
    kept.removeIf([window](const Kept& k) { return !k.control || k.control->window() == window; });
    kept.append(Kept{control, waiting});
    if (window->focusWidget() != waiting)
        waiting->setFocus(Qt::OtherFocusReason);
}

void beforeEnabling()
{
    QList<Holder>& before = state().before;
    before.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isHidden() && window->windowType() != Qt::Popup) {
            if (QWidget* control = holderOf(window))
                before.append(Holder{window, control});
        }
    }
}

void giveBack(const Kept& k)
{
    // Given back only where the keys still wait: a control the person chose meanwhile keeps them. On a
    // window that is not active this only makes the control its focus: it has the keys once the window
    // is active again.
    QWidget* const window = k.control->window();
    QWidget* const now = window->focusWidget();
    if (k.control->isVisible() && (!now || now == window || now == k.waiting))
        k.control->setFocus(Qt::OtherFocusReason);
}

void afterEnabling()
{
    State& s = state();
    const QList<Holder> before = std::exchange(s.before, {});
    for (const Holder& h : before) {
        if (h.window && h.control && !h.control->isEnabled())
            keep(h.control, h.window);
    }
    if (!Fncts::DrapMenu)
        return;
    const QList<Kept> kept = s.kept;
    for (const Kept& k : kept) {
        if (k.control && !k.control->isEnabled())
            continue;
        s.kept.removeIf([&k](const Kept& other) { return other.control == k.control; });
        if (k.control && k.waiting)
            giveBack(k);
    }
}

} // namespace

void FocusKeeper::install()
{
    App& app = App::get();
    if (app.BeforeEnabling)
        return;
    app.BeforeEnabling = beforeEnabling;
    app.AfterEnabling = afterEnabling;
}

void FocusKeeper::setOpen(QWidget* control, bool open)
{
    if (!open && control->isEnabled()) {
        QWidget* const window = control->window();
        QWidget* const focus = window->focusWidget();
        if (focus && focus != window && (focus == control || control->isAncestorOf(focus)))
            window->setFocus(Qt::OtherFocusReason);
    }
    control->setEnabled(open);
}

void FocusKeeper::park(QWidget* canvas)
{
    QWidget* const window = canvas->window();
    QWidget* const focus = window->focusWidget();
    if (focus && focus != canvas && focus != window)
        keep(focus, canvas);
    else
        canvas->setFocus(Qt::OtherFocusReason);
}

} // namespace Shell
