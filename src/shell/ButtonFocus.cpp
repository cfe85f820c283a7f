#include "ButtonFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace Shell {

namespace {

bool isButton(const QObject* o)
{
    return qobject_cast<const QPushButton*>(o) || qobject_cast<const QToolButton*>(o);
}

// Only the click is taken away: Tab and the wheel keep whatever the button had.
void tabOnly(QWidget* button)
{
    const int policy = button->focusPolicy();
    if (policy & Qt::ClickFocus)
        button->setFocusPolicy(Qt::FocusPolicy(policy & ~Qt::ClickFocus));
}

// Every widget is polished before it first shows, once its own constructor has run: a button's class and
// its own focus settings are known by then.
class PolishWatch final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && isButton(watched))
            tabOnly(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void ButtonFocus::install()
{
    static QPointer<PolishWatch> watch;
    if (watch || !qApp)
        return;
    watch = new PolishWatch(qApp);
    qApp->installEventFilter(watch);
    for (QWidget* w : QApplication::allWidgets()) {
        if (isButton(w))
            tabOnly(w);
    }
}

} // namespace Shell
