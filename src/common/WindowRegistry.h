#pragma once
// The program's own list of its windows, shown or hidden, frontmost first: Qt keeps no front-to-back
// order, so windows are moved to the front here when they are activated. Windows that are destroyed
// drop out by themselves. Telling windows when to register is FrameUi's business.

#include <QList>
#include <QObject>
#include <QPointer>

namespace Fncts {

class WindowRegistry
{
public:
    static WindowRegistry& instance();

    // A new window comes in front, as a window that is shown for the first time does.
    void add(QObject* window);
    void activated(QObject* window);
    void remove(QObject* window);
    bool contains(QObject* window) const;
    // Live windows, frontmost first.
    QList<QObject*> frontToBack() const;

private:
    QList<QPointer<QObject>> windows_;
};

} // namespace Fncts
