#pragma once
// The row file operations over the platform layer's file items: renames relative to the parent folder
// that never replace, dates set on the item itself, the lock as the owner's write bit, the extension flag
// as a user attribute. Deciding what to do to a row is the engine's business.

#include "RowFileOps.h"

namespace Rename {

class PlatformRowFileOps final : public RowFileOps
{
public:
    std::optional<ItemIdentity> identity(const QByteArray& path) const override;
    std::optional<qint64> modifiedSeconds(const QByteArray& path) const override;
    bool isExtensionHidden(const QByteArray& path) const override;
    bool linkTargetExists(const QByteArray& path) const override;
    int rename(const QByteArray& path, const QByteArray& newName) override;
    int setModifiedSeconds(const QByteArray& path, qint64 seconds) override;
    int setLocked(const QByteArray& path, bool locked) override;
    int setExtensionHidden(const QByteArray& path, bool hidden) override;
};

} // namespace Rename
