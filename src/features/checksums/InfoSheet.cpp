/*
 * Reads one element's facts from the disk and turns them into its information sheet. readFacts
 * gathers the dates, size, kind, a package's PkgInfo first line, the lock and visibility flags,
 * the mode bits and the owner and group names. sheetOf depends only on those facts and the row's
 * kind mark, and gives the localised lines, the refreshed lock cell and two flags that the walk
 * acts on. permissionsOf splits the mode into owner, group and other triplets for the text.
 */
#include "InfoSheet.h"

#include "ColonPath.h"
#include "Digests.h"
#include "FnctsFiles.h"
#include "FnctsText.h"
#include "RowMarks.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Checksums {

namespace {

// Uses the reentrant lookups with a 16 KiB buffer. Any failure, or an id with no entry, falls back
// to the number itself: uid 501 with no entry gives "501".
QString accountName(bool user, quint32 id)
{
    std::vector<char> buffer(16384);
    if (user) {
        passwd pw;
        passwd* found = nullptr;
        if (::getpwuid_r(id, &pw, buffer.data(), buffer.size(), &found) == 0 && found)
            return QString::fromUtf8(found->pw_name);
    } else {
        group gr;
        group* found = nullptr;
        if (::getgrgid_r(id, &gr, buffer.data(), buffer.size(), &found) == 0 && found)
            return QString::fromUtf8(found->gr_name);
    }
    return QString::number(id);
}

Localisation::AccessBits bitsAt(quint32 mode, int shift)
{
    // Read, write and execute bits of one triplet: shift 6 is the owner, 3 the group, 0 the
    // others. Example: mode 0754 with shift 3 gives read true, write false, execute true.
    return {bool(mode & (04u << shift)), bool(mode & (02u << shift)), bool(mode & (01u << shift))};
}

} // namespace

ItemFacts readFacts(const Platform::FileItem& item)
{
    ItemFacts f;
    const Platform::FileStatus st = item.status();
    f.displayedName = Fncts::visibleControls(Fncts::Naff(item.name(), true, true));
    f.created = st.created;
    f.modified = st.modified;
    f.size = st.size;
    f.isFolder = st.isFolder;
    // Only a folder can be a package.
    f.isPackage = st.isFolder && Fncts::IsPackage_f(item);
    if (f.isPackage) {
        // Contents, then PkgInfo, are each resolved through GetItemMoT_f; a null item stops the
        // chain. The line is read only when PkgInfo exists and is not a folder, and the expected
        // id makes the read fail if another item has taken the name since.
        const Platform::FileItem contents = Fncts::GetItemMoT_f(item.child(QByteArray("Contents")), true);
        const Platform::FileItem pkgInfo =
            contents.isNull() ? contents : Fncts::GetItemMoT_f(contents.child(QByteArray("PkgInfo")), true);
        const Platform::FileStatus pkgStatus = pkgInfo.isNull() ? Platform::FileStatus() : pkgInfo.status();
        if (Fncts::PasNil_Existe_Alias(pkgInfo, true) && pkgStatus.exists && !pkgStatus.isFolder) {
            // The file read is the one just found to be a file, not whatever holds its name by then.
            const Platform::ItemId id = pkgStatus.id();
            f.pkgInfoFirstLine = FichPkgInfo_Hash(pkgInfo, true, QString(), nullptr, &id);
        }
    }
    f.locked = item.isLocked();
    f.invisible = item.isInvisible();
    f.mode = st.mode;
    f.owner = accountName(true, st.uid);
    f.group = accountName(false, st.gid);
    return f;
}

QString permissionsOf(const ItemFacts& facts)
{
    return Localisation::permissionsText(facts.owner, bitsAt(facts.mode, 6), facts.group,
                                         bitsAt(facts.mode, 3), bitsAt(facts.mode, 0));
}

QString Perms_Txt(const Platform::FileItem& item)
{
    return permissionsOf(readFacts(item));
}

Sheet sheetOf(const ItemFacts& facts, const QString& colExt, bool aliasTargetFound, const QLocale& locale)
{
    Sheet out;
    Localisation::InfoSheetItem item;
    item.displayedName = facts.displayedName;
    item.created = facts.created;
    item.modified = facts.modified;
    // An invalid modification date turns into the single beep the walk plays.
    out.modifiedUnread = !facts.modified.isValid();
    item.size = facts.size;
    // Package is tested before folder because a package is also a folder. A folder whose row lacks
    // the folder mark is flagged for the self-check. An alias is known only by the row's mark, and
    // a plain file leaves the kind at its default.
    if (facts.isPackage) {
        item.kind = Localisation::ItemKind::Package;
        item.pkgInfoFirstLine = facts.pkgInfoFirstLine;
    } else if (facts.isFolder) {
        item.kind = Localisation::ItemKind::Folder;
        out.folderWithoutMark = colExt != Rename::MarqueDossier;
    } else if (colExt.startsWith(Rename::MarqueAlias)) {
        item.kind = Localisation::ItemKind::Alias;
        item.aliasTargetFound = aliasTargetFound;
    }
    item.locked = facts.locked;
    item.invisible = facts.invisible;
    item.permissions = permissionsOf(facts);
    out.lines = Localisation::infoSheetLines(item, locale);
    // Whatever the row showed, its marks now say what the item is.
    out.lockCell = Rename::lockCell(facts.locked, facts.invisible);
    return out;
}

} // namespace Checksums
