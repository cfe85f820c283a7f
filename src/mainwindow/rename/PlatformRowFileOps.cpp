#include "PlatformRowFileOps.h"

#include "FileItem.h"
#include "Lock.h"
#include "Xattrs.h"

#include <QTimeZone>

#include <cerrno>

namespace Rename {

std::optional<ItemIdentity> PlatformRowFileOps::identity(const QByteArray& path) const
{
    const Platform::FileStatus st = Platform::FileItem(path).status();
    if (!st.exists)
        return std::nullopt;
    return ItemIdentity{st.device, st.inode};
}

std::optional<qint64> PlatformRowFileOps::modifiedSeconds(const QByteArray& path) const
{
    const QDateTime when = Platform::FileItem(path).modified();
    if (!when.isValid())
        return std::nullopt;
    return when.toMSecsSinceEpoch() / 1000;
}

bool PlatformRowFileOps::isExtensionHidden(const QByteArray& path) const
{
    return Platform::isExtensionHidden(Platform::FileItem(path));
}

bool PlatformRowFileOps::linkTargetExists(const QByteArray& path) const
{
    return !Platform::FileItem(path).resolved().isNull();
}

int PlatformRowFileOps::rename(const QByteArray& path, const QByteArray& newName)
{
    return Platform::FileItem(path).renameTo(newName);
}

int PlatformRowFileOps::setModifiedSeconds(const QByteArray& path, qint64 seconds)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    if (!when.isValid())
        return EINVAL;
    return Platform::FileItem(path).setModified(when);
}

int PlatformRowFileOps::setLocked(const QByteArray& path, bool locked)
{
    return Platform::setLocked(Platform::FileItem(path), locked);
}

int PlatformRowFileOps::setExtensionHidden(const QByteArray& path, bool hidden)
{
    return Platform::setExtensionHidden(Platform::FileItem(path), hidden);
}

} // namespace Rename
