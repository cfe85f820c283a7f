#include "DataFolder.h"

#include "Alias.h"
#include "ComposedTexts.h"
#include "DataFolders.h"
#include "DevCheck.h"
#include "FnctsDelete.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "ItemCopy.h"

#include <cerrno>

namespace Fncts {

namespace {

// An error that ends the set-up with its message.
struct SetupFailure
{
    int error;
};

void check(int rc)
{
    if (rc != 0)
        throw SetupFailure{rc};
}

// The child, through a link when it is one that leads somewhere.
FileItem resolvedChild(const FileItem& folder, const QByteArray& name)
{
    const FileItem child = folder.child(name);
    if (child.isSymlink()) {
        const FileItem target = child.resolved();
        if (!target.isNull())
            return target;
    }
    return child;
}

int makeFolder(const FileItem& folder)
{
    const int err = folder.createFolder(0700);
    return err == EEXIST ? 0 : err;
}

int makeFolderWithParents(const FileItem& folder)
{
    if (folder.exists() || !folder.hasParent())
        return 0;
    if (const int err = makeFolderWithParents(folder.parent()))
        return err;
    return makeFolder(folder);
}

// Moves the item (a link as itself) into the folder under its own name, never replacing anything.
// Between two file systems the item is copied, then the original deleted.
int moveInto(const FileItem& item, const FileItem& folder)
{
    int err = Platform::moveItemInto(item, folder);
    if (err == EXDEV) {
        // The copier refuses links above the source; the data folders are the user's own, so a linked
        // home is resolved first rather than refused.
        const QByteArray from = Platform::canonicalPath(item.parent().path());
        const QByteArray to = Platform::canonicalPath(folder.path());
        if (from.isEmpty() || to.isEmpty())
            return ENOENT;
        err = Platform::copyItem(FileItem(from).child(item.nameBytes()), FileItem(to));
        if (err == 0 && RemoveFileOrFolder(item, false))
            err = EIO;
    }
    return err;
}

void setUp(const FileItem& appData, const FileItem& prefs)
{
    const QByteArray dataName(DataFolderName);
    const QByteArray legacyName(LegacyFolderName);
    DossierPref = resolvedChild(appData, dataName);
    if (DossierPref.exists())
        return;

    // A move of an older data folder whose rename failed last time.
    const FileItem leftover = appData.child(legacyName);
    if (leftover.isFolder()) {
        check(leftover.renameTo(dataName));
        DossierPref = resolvedChild(appData, dataName);
        return;
    }

    if (PasNil_Existe_Alias(prefs, true)) {
        const FileItem legacy = prefs.child(legacyName);
        if (IsDoss_f(legacy.resolved())) {
            const int moved = moveInto(legacy, appData);
            if (moved != ENOENT)
                check(moved);
            const FileItem arrived = appData.child(legacyName);
            if (arrived.exists())
                check(arrived.renameTo(dataName));
            DossierPref = resolvedChild(appData, dataName);
            if (!DossierPref.exists())
                check(makeFolder(DossierPref));
        } else {
            check(makeFolder(DossierPref));
            const FileItem settings = prefs.child(QByteArray(LegacySettingsName));
            if (settings.exists() && !settings.isFolder() && DossierPref.isFolder())
                check(moveInto(settings, DossierPref));
        }
    } else {
        check(makeFolder(DossierPref));
    }
}

} // namespace

bool DefDossAppDataPref()
{
    const Platform::DataFolders folders = Platform::dataFolders();
    // A fresh account may not have its application-data folder yet.
    if (!folders.applicationData.isNull() && !folders.applicationData.exists())
        makeFolderWithParents(folders.applicationData);
    const FileItem appData = GetItemMoT_f(folders.applicationData, true);
    if (!PasNil_Existe_Alias(appData, true) || !appData.isFolder()) {
        DossierPref = FileItem();
        return false;
    }
    try {
        setUp(appData, GetItemMoT_f(folders.preferences, true));
    } catch (const SetupFailure&) {
        BeepNbT(3);
        DevCheckMessage(QStringLiteral("DefDossAppDataPref, problem while creating Preferences folder!"));
        return false;
    }
    if (!DossierPref.exists())
        DossierPref = FileItem();
    return PasNil_Existe_Alias(DossierPref, true) && GetItemMoT_f(DossierPref, true).isFolder();
}

FileItem RetDossCetApp()
{
    const QByteArray exe = FileItem(QByteArrayLiteral("/proc/self/exe")).linkTarget();
    return exe.isEmpty() ? FileItem() : FileItem(exe).parent();
}

QString TypeCompil(const QString& middle)
{
    return Localisation::buildDescription(middle);
}

} // namespace Fncts
