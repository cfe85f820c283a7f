#include "InputSettle.h"

#include "App.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace Shell {

namespace {

// A timer that fires this much later than asked found the loop busy.
constexpr qint64 kLateMs = 15;

QKeySequence sequenceOf(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(event->key())));
}

} // namespace

InputSettle& InputSettle::get()
{
    static InputSettle* settle = new InputSettle;
    return *settle;
}

InputSettle::InputSettle()
{
    clock_.start();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &InputSettle::timeout);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

void InputSettle::meaningChanged(QWidget* control)
{
    settle(control);
}

void InputSettle::commandsOpened(const QList<QKeySequence>& keys)
{
    bool any = false;
    for (const QKeySequence& key : keys) {
        if (!key.isEmpty()) {
            keys_.append({key, clock_.elapsed()});
            any = true;
        }
    }
    if (any)
        arm(kSettleMs);
}

void InputSettle::settle(QWidget* control)
{
    if (!control)
        return;
    controls_.append({control, clock_.elapsed()});
    arm(kSettleMs);
}

void InputSettle::arm(qint64 inMs)
{
    // An earlier deadline stands, so that changes coming one after another never starve the older ones.
    const qint64 due = clock_.elapsed() + inMs;
    if (timer_.isActive() && dueAt_ <= due)
        return;
    dueAt_ = due;
    timer_.start(int(inMs));
}

void InputSettle::timeout()
{
    const qint64 now = clock_.elapsed();
    // A late timer found the loop busy: what was queued meanwhile may be delivered right after it, so a
    // change that is due settles one period later, once only.
    const bool late = now > dueAt_ + kLateMs;
    const qint64 due = now - kSettleMs;
    const auto settles = [late, due](qint64 at, bool& lateSeen) {
        if (at > due)
            return false;
        if (late && !lateSeen) {
            lateSeen = true;
            return false;
        }
        return true;
    };
    controls_.removeIf([&](const Control& c) { return !c.widget || settles(c.at, c.lateSeen); });
    keys_.removeIf([&](const Key& k) { return settles(k.at, k.lateSeen); });
    qint64 next = -1;
    const auto consider = [&next, now](qint64 at, bool lateSeen) {
        const qint64 in = lateSeen ? kSettleMs : at + kSettleMs - now;
        next = next < 0 ? in : qMin(next, in);
    };
    for (const Control& c : controls_)
        consider(c.at, c.lateSeen);
    for (const Key& k : keys_)
        consider(k.at, k.lateSeen);
    if (next >= 0)
        arm(qMax<qint64>(1, next));
}

bool InputSettle::hasKey(const QKeySequence& key) const
{
    return std::any_of(keys_.begin(), keys_.end(), [&key](const Key& k) { return k.key == key; });
}

bool InputSettle::dropsFor(QObject* receiver) const
{
    for (auto* w = qobject_cast<QWidget*>(receiver); w; w = w->parentWidget()) {
        for (const Control& c : controls_) {
            if (c.widget == w)
                return true;
        }
        if (w->isWindow())
            break;
    }
    return false;
}

bool InputSettle::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Only the busy state's own changes: a control opened by the user's own action is meant at once.
        if (App::get().Enabling()) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isEnabled())
                settle(w);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (settling() && dropsFor(watched))
            return true;
        break;
    case QEvent::ShortcutOverride:
        if (settling() && hasKey(sequenceOf(static_cast<QKeyEvent*>(event)))) {
            // Taken here, so that no shortcut runs; the key itself is then dropped below.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (settling() &&
            (hasKey(sequenceOf(static_cast<QKeyEvent*>(event))) || dropsFor(watched)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Shell
