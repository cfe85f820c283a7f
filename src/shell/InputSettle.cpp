#include "InputSettle.h"

#include "App.h"
#include "ServerTime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Shell {

namespace {

// A timer that fires this much later than asked found the loop busy.
constexpr qint64 kLateMs = 15;

// Asks the server for the time of a change that no paint has shown by then.
const QEvent::Type kAskServerTime = QEvent::Type(QEvent::registerEventType());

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
    setServerTimeSource(makeServerTimeSource);
}

InputSettle::~InputSettle() = default;

void InputSettle::setServerTimeSource(const ServerTimeSourceMaker& make)
{
    controls_.clear();
    keys_.clear();
    unpainted_.clear();
    requested_ = 0;
    answeredUpTo_ = 0;
    requestPosted_ = false;
    serverTime_.reset();
    serverTime_ = make([this](quint32 time) { answered(time); });
}

bool InputSettle::drops(std::optional<quint32> pressed, std::optional<quint32> changed, bool settlingByClock,
                        qint64 sinceChangeMs)
{
    // Only the offscreen platform of the tests gives input without the server time of its press.
    if (!pressed)
        return settlingByClock;
    if (sinceChangeMs > kJudgesByServerTimeMs)
        return false;
    // The server answers in the order of its event stream: input read before the answer was pressed
    // before the change reached the screen.
    if (!changed)
        return true;
    return qint32(*pressed - *changed) < 0;
}

bool InputSettle::settling() const
{
    const auto waits = [this](const Change& c) { return serverTime_ ? !c.serverTime : !c.clockSettled; };
    return std::any_of(controls_.begin(), controls_.end(),
                       [&](const Control& c) { return waits(c.change); }) ||
           std::any_of(keys_.begin(), keys_.end(), [&](const Key& k) { return waits(k.change); });
}

InputSettle::Change InputSettle::changeNow(QWidget* control)
{
    Change change;
    change.at = clock_.elapsed();
    if (serverTime_) {
        change.request = requested_ + 1;
        if (control && !unpainted_.contains(control))
            unpainted_.append(control);
        if (!requestPosted_) {
            requestPosted_ = true;
            QCoreApplication::postEvent(this, new QEvent(kAskServerTime), Qt::LowEventPriority);
        }
    }
    return change;
}

void InputSettle::askServerTime()
{
    if (!requestPosted_)
        return;
    requestPosted_ = false;
    unpainted_.clear();
    ++requested_;
    serverTime_->request();
}

bool InputSettle::paintsPending(QObject* watched, QEvent* event)
{
    // The paint that shows the change goes to the server, then the request right behind it: the server
    // times it after the pixels, with nothing of the program's in between.
    QWidget* window = nullptr;
    for (const QPointer<QWidget>& control : std::as_const(unpainted_)) {
        if (control && (control->window() == watched || control->window()->windowHandle() == watched)) {
            window = control->window();
            break;
        }
    }
    if (!window)
        return false;
    watched->event(event);
    unpainted_.removeIf([window](const QPointer<QWidget>& c) { return !c || c->window() == window; });
    if (unpainted_.isEmpty())
        askServerTime();
    return true;
}

void InputSettle::customEvent(QEvent* event)
{
    if (event->type() != kAskServerTime || !serverTime_) {
        QObject::customEvent(event);
        return;
    }
    // No paint came first: painted here, so that the request still follows the pixels.
    const QList<QPointer<QWidget>> unpainted = unpainted_;
    for (const QPointer<QWidget>& control : unpainted) {
        if (control && control->isVisible() && unpainted_.contains(control))
            control->repaint();
    }
    askServerTime();
}

void InputSettle::answered(quint32 serverTime)
{
    ++answeredUpTo_;
    for (Control& c : controls_) {
        if (!c.change.serverTime && c.change.request <= answeredUpTo_)
            c.change.serverTime = serverTime;
    }
    for (Key& k : keys_) {
        if (!k.change.serverTime && k.change.request <= answeredUpTo_)
            k.change.serverTime = serverTime;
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
            // The latest change judges: input before an older one is before it too.
            keys_.removeIf([&key](const Key& k) { return k.key == key; });
            keys_.append(Key{key, changeNow(nullptr)});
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
    controls_.removeIf([control](const Control& c) { return !c.widget || c.widget == control; });
    controls_.append(Control{control, changeNow(control)});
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
    const auto settles = [late, due](Change& c) {
        if (c.clockSettled || c.at > due)
            return;
        if (late && !c.lateSeen) {
            c.lateSeen = true;
            return;
        }
        c.clockSettled = true;
    };
    for (Control& c : controls_)
        settles(c.change);
    for (Key& k : keys_)
        settles(k.change);
    // With server times a change stays, to judge input that the loop delivers later by its press time.
    const bool keep = serverTime_ != nullptr;
    controls_.removeIf([keep](const Control& c) { return !c.widget || (c.change.clockSettled && !keep); });
    keys_.removeIf([keep](const Key& k) { return k.change.clockSettled && !keep; });
    qint64 next = -1;
    const auto consider = [&next, now](const Change& c) {
        if (c.clockSettled)
            return;
        const qint64 in = c.lateSeen ? kSettleMs : c.at + kSettleMs - now;
        next = next < 0 ? in : qMin(next, in);
    };
    for (const Control& c : controls_)
        consider(c.change);
    for (const Key& k : keys_)
        consider(k.change);
    if (next >= 0)
        arm(qMax<qint64>(1, next));
}

bool InputSettle::judged(const Change& change, const QInputEvent* input) const
{
    std::optional<quint32> pressed;
    // A timestamp of 0 is input the program made itself, with no press behind it.
    if (serverTime_ && input->timestamp() != 0)
        pressed = quint32(input->timestamp());
    return drops(pressed, change.serverTime, !change.clockSettled, clock_.elapsed() - change.at);
}

bool InputSettle::dropsKey(const QKeySequence& key, const QInputEvent* input) const
{
    return std::any_of(keys_.begin(), keys_.end(),
                       [&](const Key& k) { return k.key == key && judged(k.change, input); });
}

bool InputSettle::dropsFor(QObject* receiver, const QInputEvent* input) const
{
    for (auto* w = qobject_cast<QWidget*>(receiver); w; w = w->parentWidget()) {
        for (const Control& c : controls_) {
            if (c.widget == w && judged(c.change, input))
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
    case QEvent::UpdateRequest:
        if (!unpainted_.isEmpty() && paintsPending(watched, event))
            return true;
        break;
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
        if (dropsFor(watched, static_cast<QInputEvent*>(event)))
            return true;
        break;
    case QEvent::ShortcutOverride:
        if (dropsKey(sequenceOf(static_cast<QKeyEvent*>(event)), static_cast<QInputEvent*>(event))) {
            // Taken here, so that no shortcut runs; the key itself is then dropped below.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (dropsKey(sequenceOf(key), key) || dropsFor(watched, key))
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Shell
