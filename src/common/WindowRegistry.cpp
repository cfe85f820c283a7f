/*
 * Keeps the windows as guarded pointers with the newest or last activated at index 0. A destroyed
 * window's pointer turns null: contains and frontToBack skip it, and the next remove prunes it.
 */
#include "WindowRegistry.h"

namespace Fncts {

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(QObject* window)
{
    if (window && !contains(window))
        windows_.prepend(window);
}

void WindowRegistry::activated(QObject* window)
{
    if (!window)
        return;
    remove(window);
    windows_.prepend(window);
}

void WindowRegistry::remove(QObject* window)
{
    // Also drops every entry whose window has been destroyed.
    windows_.removeIf([window](const QPointer<QObject>& p) { return p.isNull() || p.data() == window; });
}

bool WindowRegistry::contains(QObject* window) const
{
    for (const auto& p : windows_) {
        if (p.data() == window && window)
            return true;
    }
    return false;
}

QList<QObject*> WindowRegistry::frontToBack() const
{
    QList<QObject*> out;
    for (const auto& p : windows_) {
        if (p)
            out.append(p.data());
    }
    return out;
}

} // namespace Fncts
