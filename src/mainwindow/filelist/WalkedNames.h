#pragma once
// The names of the folders an intake's walk listed (on file systems that compare names byte for byte),
// kept for the previews of its rows: whether a new name is taken there is answered from the walk's own
// reading; every other question goes to the row operations the previews use otherwise.

#include "FolderWalk.h"
#include "RowFileOps.h"

#include <QHash>

#include <optional>

namespace FileList {

class WalkedNames
{
public:
    void take(QList<WalkedFolder> folders);
    void clear();
    bool isEmpty() const { return folders_.isEmpty(); }
    // Whether the walk found an entry at path; none when it did not list the folder path lies in.
    std::optional<bool> holds(const QByteArray& path) const;
    // Whether the walk listed the folder path lies in.
    bool listsFolderOf(const QByteArray& path) const { return folderOf(path) != nullptr; }

private:
    const WalkedFolder* folderOf(const QByteArray& path) const;

    QList<WalkedFolder> folders_;
    QHash<QByteArray, qsizetype> index_; // folder path -> its place in folders_
};

// Row operations whose check of a new name is the walk's listing of its folder where there is one.
class WalkedNamesOps final : public Rename::RowFileOps
{
public:
    WalkedNamesOps(Rename::RowFileOps& inner, const WalkedNames& names) : inner_(inner), names_(names) {}

    bool exists(const QByteArray& path) const override;

    int enterFolder(const QByteArray& folder, const Rename::ParentRecord& record) override
    {
        return inner_.enterFolder(folder, record);
    }
    void leaveFolder() override { inner_.leaveFolder(); }
    void readAhead(const QList<QByteArray>& paths, bool statuses, bool names) const override
    {
        inner_.readAhead(paths, statuses, names);
    }
    std::optional<Rename::ItemIdentity> identity(const QByteArray& path) const override
    {
        return inner_.identity(path);
    }
    std::optional<Rename::ItemIdentity> identityAfresh(const QByteArray& path) const override
    {
        return inner_.identityAfresh(path);
    }
    std::optional<Rename::ItemIdentity> holdItem(const QByteArray& path) override
    {
        return inner_.holdItem(path);
    }
    std::optional<qint64> modifiedSeconds(const QByteArray& path) const override
    {
        return inner_.modifiedSeconds(path);
    }
    std::optional<bool> isLocked(const QByteArray& path) const override { return inner_.isLocked(path); }
    std::optional<bool> listsName(const QByteArray& path) const override { return inner_.listsName(path); }
    bool isExtensionHidden(const QByteArray& path) const override { return inner_.isExtensionHidden(path); }
    bool linkTargetExists(const QByteArray& path) const override { return inner_.linkTargetExists(path); }
    bool identityLater(const QByteArray& path) override { return inner_.identityLater(path); }
    bool listedLater(const QByteArray& path) override { return inner_.listedLater(path); }
    QList<std::optional<Rename::ItemIdentity>> identitiesAskedLater() override
    {
        return inner_.identitiesAskedLater();
    }
    int verify(const QByteArray& path, const Rename::ItemIdentity& expected) const override
    {
        return inner_.verify(path, expected);
    }
    int rename(const QByteArray& path, const QByteArray& newName,
               const Rename::ItemIdentity& expected) override
    {
        return inner_.rename(path, newName, expected);
    }
    int setModifiedSeconds(const QByteArray& path, qint64 seconds,
                           const Rename::ItemIdentity& expected) override
    {
        return inner_.setModifiedSeconds(path, seconds, expected);
    }
    int setLocked(const QByteArray& path, bool locked, const Rename::ItemIdentity& expected) override
    {
        return inner_.setLocked(path, locked, expected);
    }
    int setExtensionHidden(const QByteArray& path, bool hidden, const Rename::ItemIdentity& expected) override
    {
        return inner_.setExtensionHidden(path, hidden, expected);
    }

private:
    Rename::RowFileOps& inner_;
    const WalkedNames& names_;
};

} // namespace FileList
