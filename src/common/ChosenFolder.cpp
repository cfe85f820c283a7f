/*
 * Holds a tool window's chosen folder item and colon path, and its identity separately. choose
 * sets all three together. item rebuilds the folder from a changed colon path and drops the
 * identity, which takeIdentityIfNone later reads from whatever folder is at that path.
 */
#include "ChosenFolder.h"

#include "ColonPath.h"

namespace Fncts {

Platform::FileItem ChosenFolder::item(const QString& keptColon)
{
    if (keptColon != colon_) {
        colon_ = keptColon;
        item_ = keptColon.isEmpty() ? Platform::FileItem() : GetFitemAbsPath(keptColon, false);
        id_.reset();
    }
    return item_;
}

QString ChosenFolder::choose(const Platform::FileItem& folder)
{
    item_ = folder;
    colon_ = folder.isNull() ? QString() : AbsPath_f(folder, true);
    id_.reset();
    if (!folder.isNull()) {
        // A folder gone before its identity could be read matches nothing: a job on it fails.
        Platform::ItemId id;
        id_ = Platform::itemIdAt(folder.path(), false, &id) == 0 ? id : Platform::ItemId{};
    }
    return colon_;
}

bool ChosenFolder::takeIdentityIfNone()
{
    if (id_)
        return true;
    Platform::ItemId id;
    if (item_.isNull() || Platform::itemIdAt(item_.path(), false, &id) != 0)
        return false;
    id_ = id;
    return true;
}

} // namespace Fncts
