#pragma once
// A press means what the window showed when it was made. When the busy state opens a control, or a button
// changes what it means, the keys and clicks already queued for it were given to the old state (while the
// program was busy with a slice, a list or a dialog): they are dropped until the event loop has delivered
// them, never applied to the new state. The owners of the controls say what changed; this only filters.

#include <QElapsedTimer>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace Shell {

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
    // Queued input is still being dropped for some control or key.
    bool settling() const { return !controls_.isEmpty() || !keys_.isEmpty(); }

    // How long after the last change input is dropped, when the loop was free to deliver it meanwhile.
    static constexpr int kSettleMs = 30;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputSettle();
    void settle(QWidget* control);
    void arm(qint64 inMs);
    void timeout();
    bool dropsFor(QObject* receiver) const;
    bool hasKey(const QKeySequence& key) const;

    // Each with the moment of its change, in ms of clock_: it settles on its own.
    struct Control
    {
        QPointer<QWidget> widget;
        qint64 at = 0;
        mutable bool lateSeen = false;
    };
    struct Key
    {
        QKeySequence key;
        qint64 at = 0;
        mutable bool lateSeen = false;
    };
    QList<Control> controls_;
    QList<Key> keys_;
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 dueAt_ = 0;
};

} // namespace Shell
