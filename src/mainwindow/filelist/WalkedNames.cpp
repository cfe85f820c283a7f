#include "WalkedNames.h"

#include <algorithm>

namespace FileList {

void WalkedNames::take(QList<WalkedFolder> folders)
{
    clear();
    folders_ = std::move(folders);
    index_.reserve(folders_.size());
    for (qsizetype i = 0; i < folders_.size(); ++i)
        index_.insert(folders_.at(i).folder.path(), i);
}

void WalkedNames::clear()
{
    folders_.clear();
    index_.clear();
}

const WalkedFolder* WalkedNames::folderOf(const QByteArray& path) const
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0 || index_.isEmpty())
        return nullptr;
    const auto at = index_.constFind(QByteArray::fromRawData(path.constData(), slash));
    return at == index_.cend() ? nullptr : &folders_.at(*at);
}

std::optional<bool> WalkedNames::holds(const QByteArray& path) const
{
    const WalkedFolder* folder = folderOf(path);
    if (!folder)
        return std::nullopt;
    // The entries of one folder share its path: sorted by name, they are sorted by path.
    const QList<FileItem>& children = folder->children;
    const auto found = std::lower_bound(children.cbegin(), children.cend(), path,
                                        [](const FileItem& c, const QByteArray& p) { return c.path() < p; });
    return found != children.cend() && found->path() == path;
}

bool WalkedNamesOps::exists(const QByteArray& path) const
{
    // The names walked tell which are taken, not whether the file system takes one so long.
    if (path.size() - path.lastIndexOf('/') - 1 > Platform::NameMax)
        return inner_.exists(path);
    if (const std::optional<bool> held = names_.holds(path))
        return *held;
    return inner_.exists(path);
}

} // namespace FileList
