#pragma once
// The rows of the owner and group popups of the batch permissions window, built from the account
// database: people first, then root and Guest apart, then the other accounts ("_" names last); the
// groups in order, "_" names last. Finding an item's owner and group among the rows is here too.

#include "Accounts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Perm {

// A separator row of the owner popup, as TabUsers keeps it.
inline const QString kSeparatorEntry = QStringLiteral("\t");

// People are the accounts of this uid range (login.defs' UID_MIN and UID_MAX); nobody lies above it.
inline constexpr quint32 kFirstPersonUid = 1000;
inline constexpr quint32 kLastPersonUid = 60000;

struct AccountLists
{
    // The names behind the rows from row 1 on; a separator row is kSeparatorEntry.
    QStringList tabUsers;
    QStringList tabGroups;
};

// Root always gets its row; Guest only when that account exists. A person named root or Guest is
// reported as a self-check and keeps its place among the people.
AccountLists buildAccountLists(const QList<Platform::AccountEntry>& users,
                               const QList<Platform::AccountEntry>& groups);

// The popup row of a name: 1 + its first place in the list, 0 (the no-change row) when it is absent.
int popupRowOf(const QStringList& tab, const QString& name);

} // namespace Perm
