#include "FnctsFiles.h"

namespace Fncts {

FileItem GetItemMoT_f(const FileItem& item, bool resolve)
{
    if (item.isNull())
        return {};
    if (!item.hasParent())
        return item.exists() ? FileItem(item.path()) : FileItem();
    // A clean path rebuilt from its parent and name is the same path: the item itself shares it.
    if (!resolve)
        return item;
    const FileItem fresh = item.parent().child(item.nameBytes());
    if (resolve && fresh.isSymlink()) {
        // resolved() is null for a dangling link or a loop; a link that resolves to itself cannot happen.
        const FileItem target = fresh.resolved();
        return target.exists() && target != fresh ? target : FileItem();
    }
    return fresh;
}

FileItem ResolveGivenItem(const FileItem& item)
{
    return item.isAlias() ? GetItemMoT_f(item, true) : item;
}

bool PasNil_Existe_Alias(const FileItem& item, bool checkAlias)
{
    if (item.isNull() || !item.exists())
        return false;
    if (checkAlias && item.isSymlink())
        return !GetItemMoT_f(item, true).isNull();
    return true;
}

bool IsDoss_f(const FileItem& item)
{
    return item.isFolder() && !IsPackage_f(item);
}

bool IsPackage_f(const FileItem& item)
{
    return item.isPackage();
}

FileItem RetDefDoss(const FileItem& item, const FileItem& derEltSelect)
{
    const FileItem x = item.isNull() ? derEltSelect : item;
    if (x.isNull())
        return {};
    if (IsDoss_f(x) || !x.hasParent())
        return GetItemMoT_f(x, false);
    return x.parent();
}

QString ExtensionOfName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, a trailing dot, or a name made of a dot and the extension only.
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot);
}

QString Extension_f(const FileItem& item, bool foldersHaveNone)
{
    if (item.isNull())
        return {};
    if (foldersHaveNone && IsDoss_f(item))
        return {};
    return ExtensionOfName(item.name());
}

} // namespace Fncts
