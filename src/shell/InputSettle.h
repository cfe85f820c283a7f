#pragma once
// A press means what the window showed when it was made. When the busy state opens a control, or a button
// changes what it means, the keys and clicks pressed before that change (while the program was busy with a
// slice, a list or a dialog) are dropped, never applied to the new state. On X11 each input carries the X
// server time of its press, compared with the server time of the change once it is on screen. The owners
// of the controls say what changed; this only filters.

#include <QElapsedTimer>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QInputEvent;
class QWidget;

namespace Shell {

class ServerTimeSource;

class InputSettle final : public QObject
{
    Q_OBJECT
public:
    // Made on first use; filters the application's events from then on.
    static InputSettle& get();

    // The button's caption changed while it stayed enabled: a press queued for it read the old one.
    void meaningChanged(QWidget* control);
    // These commands' entries were just enabled: their keys queued meanwhile were typed while they were off.
    void commandsOpened(const QList<QKeySequence>& keys);
    // Some change still waits for what judges the input queued for it: its server time, or without server
    // times the program's own settling period.
    bool settling() const;

    // Where the server times of changes come from: the X server's, made at first use. Tests put another
    // source there; the changes recorded so far go with the old one.
    using ServerTimeSourceMaker =
        std::function<std::unique_ptr<ServerTimeSource>(std::function<void(quint32)> answered)>;
    void setServerTimeSource(const ServerTimeSourceMaker& make);

    // The rule for one input and one change. pressed: the input's X server time, when it carries one;
    // changed: the change's server time, once the server has answered. Without a press time the program's
    // clock decides (settlingByClock). Server times are 32-bit milliseconds that wrap.
    // sinceChangeMs: how long ago, by the program's clock, the change was made.
    static bool drops(std::optional<quint32> pressed, std::optional<quint32> changed, bool settlingByClock,
                      qint64 sinceChangeMs);

    // How long after the last change input is dropped, when the loop was free to deliver it meanwhile, for
    // input that carries no server time.
    static constexpr int kSettleMs = 30;
    // How long a change judges input by server time. Input pressed before it was read long since, and
    // 32-bit server times tell before from after only within half their wrap (24 days).
    static constexpr qint64 kJudgesByServerTimeMs = 60000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

public:
    ~InputSettle() override;

private:
    InputSettle();
    struct Change
    {
        qint64 at = 0;       // in ms of clock_
        quint64 request = 0; // the server-time request that stamps it
        std::optional<quint32> serverTime;
        bool clockSettled = false; // kept past its period only to judge input by server time
        mutable bool lateSeen = false;
    };
    Change changeNow(QWidget* control);
    void askServerTime();
    bool paintsPending(QObject* watched, QEvent* event);
    void settle(QWidget* control);
    void arm(qint64 inMs);
    void timeout();
    void answered(quint32 serverTime);
    bool dropsFor(QObject* receiver, const QInputEvent* input) const;
    bool dropsKey(const QKeySequence& key, const QInputEvent* input) const;
    bool judged(const Change& change, const QInputEvent* input) const;

    struct Control
    {
        QPointer<QWidget> widget;
        Change change;
    };
    struct Key
    {
        QKeySequence key;
        Change change;
    };
    QList<Control> controls_;
    QList<Key> keys_;
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 dueAt_ = 0;
    std::unique_ptr<ServerTimeSource> serverTime_;
    quint64 requested_ = 0; // requests sent to the server
    quint64 answeredUpTo_ = 0;
    bool requestPosted_ = false;
    // Controls whose change is not yet known to be on screen: the next request waits for their paint.
    QList<QPointer<QWidget>> unpainted_;
};

} // namespace Shell
