#include "PowerProfile.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace Platform {

namespace {

struct DaemonName
{
    const char* service;
    const char* path;
    const char* interface;
};

// Newer daemons use the first name, Debian 12's the second.
constexpr DaemonName kNames[] = {
    {"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles",
     "org.freedesktop.UPower.PowerProfiles"},
    {"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles", "net.hadess.PowerProfiles"},
};

// Slices of long work ask before each start: an unanswering bus must not hold them up for long.
constexpr int kCallTimeoutMs = 250;

} // namespace

bool isPowerSaverActive()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    for (const DaemonName& name : kNames) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(name.service), QLatin1String(name.path),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << QLatin1String(name.interface) << QStringLiteral("ActiveProfile");
        // Asking must not start a daemon that is not running.
        call.setAutoStartService(false);
        const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            continue;
        const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
        return value.toString() == QLatin1String("power-saver");
    }
    return false;
}

} // namespace Platform
