/*
 * Walks a relative list path down from the processed folder's open handle one name at a time. A
 * parallel FileItem is built alongside, and it is returned only once the final entry is found.
 */
#include "AliasLookup.h"

#include "AliasListFile.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace AliasList {

Platform::FileItem GetSsElt(const Platform::FolderHandle& root, const Platform::FileItem& rootItem,
                            const QString& path)
{
    const std::optional<QList<QByteArray>> names = relPathNames(path);
    if (!names || !root.isOpen() || rootItem.isNull())
        return {};
    // Two handles take turns, so the parent stays open while its child opens through it; folder
    // points at whichever one was filled last.
    Platform::FolderHandle levels[2];
    const Platform::FolderHandle* folder = &root;
    Platform::FileItem item = rootItem;
    for (qsizetype i = 0; i + 1 < names->size(); ++i) {
        Platform::FolderHandle& next = levels[i % 2];
        if (next.openChild(*folder, names->at(i)) != 0)
            return {};
        folder = &next;
        item = item.child(names->at(i));
    }
    struct stat st;
    // The stat only checks that the last entry exists; its result is not used.
    if (folder->statEntry(names->constLast(), &st) != 0)
        return {};
    return item.child(names->constLast());
}

} // namespace AliasList
