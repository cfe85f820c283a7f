#include "RowFileOps.h"

namespace Rename {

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
    return parent.endsWith('/') ? parent + name : parent + '/' + name;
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
