#include "FocusKeeper.h"

#include "App.h"
#include "FnctsState.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace Shell {

namespace {

struct Kept
{
    QPointer<QWidget> before;  // had the keys when the enabling began
    QPointer<QWidget> control; // lost them to a job, and waits for them
    QPointer<QWidget> waiting; // where the keys wait meanwhile
};

Kept& kept()
{
    static Kept k;
    return k;
}

void keep(QWidget* control, QWidget* waiting)
{
    Kept& k = kept();
    k.control = control;
    k.waiting = waiting;
    if (QApplication::focusWidget() != waiting)
        waiting->setFocus(Qt::OtherFocusReason);
}

void beforeEnabling()
{
    kept().before = QApplication::focusWidget();
}

void afterEnabling()
{
    Kept& k = kept();
    QWidget* const before = k.before;
    k.before.clear();
    if (before && !before->isEnabled() && before != before->window())
        keep(before, before->window());
    QWidget* const control = k.control;
    if (!control || !Fncts::DrapMenu || !control->isEnabled())
        return;
    k.control.clear();
    // Given back only where the keys still wait: a control the person chose meanwhile keeps them.
    QWidget* const window = control->window();
    QWidget* const now = window->focusWidget();
    if (control->isVisible() && (!now || now == window || now == k.waiting))
        control->setFocus(Qt::OtherFocusReason);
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
        QWidget* const focus = QApplication::focusWidget();
        QWidget* const window = control->window();
        if (focus && focus != window && (focus == control || control->isAncestorOf(focus)))
            window->setFocus(Qt::OtherFocusReason);
    }
    control->setEnabled(open);
}

void FocusKeeper::park(QWidget* canvas)
{
    QWidget* const focus = QApplication::focusWidget();
    if (focus && focus != canvas && focus != canvas->window() && focus->window() == canvas->window())
        keep(focus, canvas);
    else
        canvas->setFocus(Qt::OtherFocusReason);
}

} // namespace Shell
