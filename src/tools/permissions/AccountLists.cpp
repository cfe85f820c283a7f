/*
 * Sorts the account database into popup rows: users split by uid range into people and others,
 * root and Guest set apart after the sorted people, then the other names with "_" ones last, and
 * the group names ordered the same way; popupRowOf maps a name back to its row.
 */
#include "AccountLists.h"

#include "DevCheck.h"

#include <algorithm>

namespace Perm {

namespace {

bool isPerson(const Platform::AccountEntry& account)
{
    // Both ends count: uid 1000 and uid 60000 are people, while 999 and 60001 go among the others.
    return account.id >= kFirstPersonUid && account.id <= kLastPersonUid;
}

void addApart(QStringList& tab, const QString& name, const QList<Platform::AccountEntry>& users,
              bool mustExist)
{
    // A name already among the rows gets no second row, so popupRowOf finds one row per name.
    if (tab.contains(name)) {
        Fncts::DevCheckMessage(QStringLiteral("CreerPopupM, '%1' is a normal user \?\?\?!!!").arg(name));
        return;
    }
    if (mustExist && std::none_of(users.begin(), users.end(), [&](const auto& a) { return a.name == name; }))
        return;
    // Each set-apart name comes after its own separator row.
    tab.append(kSeparatorEntry);
    tab.append(name);
}

// "_" names after the others, each part in ascending order.
QStringList underscoreLast(QStringList names)
{
    std::sort(names.begin(), names.end());
    // The partition is stable, so each part keeps its sort: {"_b", "z", "_a", "a"} becomes {"a",
    // "z", "_a", "_b"}.
    std::stable_partition(names.begin(), names.end(),
                          [](const QString& n) { return !n.startsWith(QLatin1Char('_')); });
    return names;
}

} // namespace

AccountLists buildAccountLists(const QList<Platform::AccountEntry>& users,
                               const QList<Platform::AccountEntry>& groups)
{
    AccountLists lists;
    QStringList people;
    QStringList others;
    for (const Platform::AccountEntry& account : users)
        (isPerson(account) ? people : others).append(account.name);
    std::sort(people.begin(), people.end());
    lists.tabUsers = people;
    addApart(lists.tabUsers, QStringLiteral("root"), users, false);
    addApart(lists.tabUsers, QStringLiteral("Guest"), users, true);
    for (const QString& name : underscoreLast(others)) {
        // This skips root and Guest when they have already been placed apart.
        if (!lists.tabUsers.contains(name))
            lists.tabUsers.append(name);
    }
    QStringList groupNames;
    for (const Platform::AccountEntry& group : groups)
        groupNames.append(group.name);
    lists.tabGroups = underscoreLast(groupNames);
    return lists;
}

int popupRowOf(const QStringList& tab, const QString& name)
{
    if (name.isEmpty() || name == kSeparatorEntry)
        return 0;
    // An absent name gives indexOf -1 and so row 0; the name at index 2 is row 3.
    return int(tab.indexOf(name)) + 1;
}

} // namespace Perm
