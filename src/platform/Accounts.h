#pragma once
// The account database as the system keeps it (passwd and group, through NSS): every account and group
// by name, and the checks and look-ups by name or id. Ordering and presenting them is the callers' business.

#include <QList>
#include <QString>

namespace Platform {

struct AccountEntry
{
    QString name;
    quint32 id = 0;      // uid of an account, gid of a group
    quint32 groupId = 0; // an account's primary group; unused for a group
    bool operator==(const AccountEntry&) const = default;
};

// Every account (getpwent), in the database's order; a name given twice is listed twice.
QList<AccountEntry> userAccounts();
// Every group (getgrent), in the database's order.
QList<AccountEntry> groupAccounts();

// Whether the account or group exists now (getpwnam_r, getgrnam_r).
bool userExists(const QString& name);
bool groupExists(const QString& name);

// The name of an id, empty when the database has none.
QString userName(quint32 uid);
QString groupName(quint32 gid);

} // namespace Platform
