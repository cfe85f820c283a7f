#include "RowFileOps.h"

#include <QRandomGenerator>
#include <QString>

#include <cerrno>

namespace Rename {

bool isOtherSpelling(const RowFileOps& ops, const QByteArray& path, const QByteArray& target)
{
    if (QString::compare(QString::fromUtf8(lastName(path)), QString::fromUtf8(lastName(target)),
                         Qt::CaseInsensitive) != 0)
        return false;
    const std::optional<ItemIdentity> there = ops.identity(target);
    const std::optional<ItemIdentity> self = there ? ops.identity(path) : std::nullopt;
    if (!self)
        return false;
    if (self->item.inodesLast || there->item.inodesLast)
        return sameItemNow(*there, *self);
    return *there == *self && ops.listsName(target) == false && ops.listsName(path) == true;
}

int renameItem(RowFileOps& ops, const QByteArray& path, const QByteArray& newName,
               const ItemIdentity& expected, bool* spellingToConfirm)
{
    const int e = ops.rename(path, newName, expected);
    if (e != EEXIST)
        return e;
    const QByteArray folder = parentPath(path);
    const QByteArray target = childPath(folder, newName);
    // A case change on a file system that ignores case: the new name leads to the item itself.
    const std::optional<ItemIdentity> self = ops.identity(path);
    if (!self || *self != expected || !isOtherSpelling(ops, path, target))
        return EEXIST;
    // Each step refuses to replace: a name taken meanwhile only makes another temporary name be tried.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temporary =
            ".vorthanel-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int first = ops.rename(path, temporary, expected);
        if (first == EEXIST)
            continue;
        if (first != 0)
            return first;
        const QByteArray moved = childPath(folder, temporary);
        const int second = ops.rename(moved, newName, expected);
        if (second != 0) {
            ops.rename(moved, lastName(path), expected);
            return second;
        }
        // Where the listing told the spellings apart, it tells whether the new one is what the file system
        // keeps; the item answers to either spelling there, so the row fails without a rename back.
        if (self->item.inodesLast)
            return 0;
        if (spellingToConfirm) {
            *spellingToConfirm = true;
            return 0;
        }
        return ops.listsName(target) == true ? 0 : EIO;
    }
    return EEXIST;
}

QByteArray parentPath(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || path == "/")
        return {};
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray lastName(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QByteArray childPath(const QByteArray& parent, const QByteArray& name)
{
    // One allocation: the preview and the pass make a path per row.
    QByteArray out;
    out.reserve(parent.size() + 1 + name.size());
    out.append(parent);
    if (!parent.endsWith('/'))
        out.append('/');
    return out.append(name);
}

std::optional<QByteArray> followRename(const QByteArray& path, const QByteArray& oldPath,
                                       const QByteArray& newPath)
{
    if (path == oldPath)
        return newPath;
    if (path.size() > oldPath.size() && path.startsWith(oldPath) && path.at(oldPath.size()) == '/')
        return newPath + path.mid(oldPath.size());
    return std::nullopt;
}

} // namespace Rename
