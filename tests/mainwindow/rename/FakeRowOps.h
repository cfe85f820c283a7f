#pragma once
// An in-memory stand-in for the row file operations: items by path with an identity, a date, a lock and
// an extension flag; any step can be made to fail, and every call can advance a test clock.

#include "RowFileOps.h"

#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <QString>

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace RenameTests {

class FakeRowOps final : public Rename::RowFileOps
{
public:
    struct Item
    {
        Rename::ItemIdentity id;
        qint64 mtime = 0;
        bool locked = false;
        bool hidden = false;
        bool linkOk = true;
    };

    // Adds an item (its folders are not needed).
    void add(const QByteArray& path, qint64 mtime = 1000, bool locked = false)
    {
        Item it;
        it.id = {Platform::ItemId(1, quint64(++lastInode), 0), false};
        it.mtime = mtime;
        it.locked = locked;
        items[path] = it;
    }

    std::optional<Rename::ItemIdentity> identity(const QByteArray& path) const override
    {
        tick();
        if (failIdentityAfterRename && renamedOnce)
            return Rename::ItemIdentity{Platform::ItemId(9, 9, 0), false};
        const auto it = items.find(stored(path));
        return it == items.end() ? std::nullopt : std::optional(it->id);
    }
    std::optional<qint64> modifiedSeconds(const QByteArray& path) const override
    {
        tick();
        const auto it = items.find(path);
        if (it == items.end() || unreadableDates)
            return std::nullopt;
        return it->mtime + dateSkew;
    }
    std::optional<bool> isLocked(const QByteArray& path) const override
    {
        const auto it = items.find(stored(path));
        return it == items.end() ? std::nullopt : std::optional(it->locked);
    }
    std::optional<bool> listsName(const QByteArray& path) const override { return items.contains(path); }
    bool isExtensionHidden(const QByteArray& path) const override { return items.value(path).hidden; }
    bool linkTargetExists(const QByteArray& path) const override { return items.value(path).linkOk; }

    int enterFolder(const QByteArray& folder, const Rename::ParentRecord&) override
    {
        entered << folder;
        return staleFolders.contains(folder) ? ESTALE : 0;
    }
    void leaveFolder() override {}

    int verify(const QByteArray& path, const Rename::ItemIdentity& expected) const override
    {
        const auto it = items.find(stored(path));
        return it == items.end() ? ENOENT : it->id == expected ? 0 : ESTALE;
    }

    int rename(const QByteArray& path, const QByteArray& newName,
               const Rename::ItemIdentity& expected) override
    {
        const auto others = qScopeGuard([this] {
            for (const QByteArray& taken : std::exchange(takenAfterRename, {}))
                add(taken, 5000);
        });
        calls << QStringLiteral("rename");
        if (throwOnRename.contains(path))
            throw std::runtime_error("rename");
        const bool refused = fail.contains(QStringLiteral("rename"));
        if (refused && !failureMade) {
            if (failureLoses)
                items.remove(path);
            return EIO;
        }
        const auto it = items.find(path);
        if (it == items.end())
            return ENOENT;
        if (it->id != expected)
            return ESTALE;
        if (it->locked)
            return EPERM;
        const QByteArray target = Rename::childPath(Rename::parentPath(path), newName);
        if (items.contains(stored(target)))
            return EEXIST;
        if (refuseNames.contains(newName))
            return EIO;
        // The item and everything below it move.
        QMap<QByteArray, Item> moved;
        for (auto i = items.begin(); i != items.end();) {
            if (const auto to = Rename::followRename(i.key(), path, target)) {
                moved[*to] = i.value();
                i = items.erase(i);
            } else {
                ++i;
            }
        }
        items.insert(moved);
        renamedOnce = true;
        return refused ? EIO : 0;
    }
    int setModifiedSeconds(const QByteArray& path, qint64 seconds,
                           const Rename::ItemIdentity& expected) override
    {
        calls << QStringLiteral("date");
        if (fail.contains(QStringLiteral("date")))
            return EIO;
        auto it = items.find(path);
        if (it == items.end())
            return ENOENT;
        if (it->id != expected)
            return ESTALE;
        if (it->locked)
            return EPERM;
        it->mtime = seconds;
        return 0;
    }
    int setLocked(const QByteArray& path, bool locked, const Rename::ItemIdentity& expected) override
    {
        tick();
        calls << (locked ? QStringLiteral("lock") : QStringLiteral("unlock"));
        if (fail.contains(locked ? QStringLiteral("lock") : QStringLiteral("unlock")))
            return EPERM;
        auto it = items.find(path);
        if (it == items.end())
            return ENOENT;
        if (it->id != expected)
            return ESTALE;
        it->locked = locked;
        return 0;
    }
    int setExtensionHidden(const QByteArray& path, bool hidden, const Rename::ItemIdentity& expected) override
    {
        calls << QStringLiteral("visibility");
        if (fail.contains(QStringLiteral("visibility"))) {
            if (failureLoses)
                items.remove(path);
            return ENOTSUP;
        }
        auto it = items.find(path);
        if (it == items.end())
            return ENOENT;
        if (it->id != expected)
            return ESTALE;
        if (it->locked)
            return EPERM;
        it->hidden = hidden;
        return 0;
    }

    QMap<QByteArray, Item> items;
    QSet<QString> fail;             // "rename", "date", "lock", "unlock", "visibility"
    QSet<QByteArray> throwOnRename; // items whose rename throws
    QSet<QByteArray> staleFolders;  // folders that are no longer the ones recorded
    QSet<QByteArray> refuseNames;   // renames to these names fail with EIO
    bool ignoreCase = false;        // names compare as on a file system that ignores case
    QList<QByteArray> entered;      // the folders entered, in order
    bool unreadableDates = false;
    qint64 dateSkew = 0; // dates read back this far from what was set
    bool failIdentityAfterRename = false;
    bool failureLoses = false; // a refused rename or flag change deletes the item, as some drivers do
    bool failureMade = false;  // a refused rename is made all the same, the error answered after it
    // Names another program gives to items of its own (dated 5000) once the next rename has answered,
    // in place of whatever holds them.
    QList<QByteArray> takenAfterRename;
    mutable QStringList calls;
    // Advanced on every identity or date read and every lock change, to drive the pass's time budget.
    qint64* clock = nullptr;
    qint64 msPerRead = 0;

private:
    // The stored path a path leads to: itself, or with ignoreCase the one that differs only in case.
    QByteArray stored(const QByteArray& path) const
    {
        if (!ignoreCase || items.contains(path))
            return path;
        const QString wanted = QString::fromUtf8(path);
        for (auto i = items.cbegin(); i != items.cend(); ++i) {
            if (QString::fromUtf8(i.key()).compare(wanted, Qt::CaseInsensitive) == 0)
                return i.key();
        }
        return path;
    }
    void tick() const
    {
        if (clock)
            *clock += msPerRead;
    }
    int lastInode = 0;
    bool renamedOnce = false;
};

} // namespace RenameTests
