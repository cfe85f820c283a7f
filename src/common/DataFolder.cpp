#include "DataFolder.h"

#include "ComposedTexts.h"
#include "DataFolders.h"
#include "DevCheck.h"
#include "FnctsDelete.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FolderEntries.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    return ::mkdir(folder.path().constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

int makeFolderWithParents(const FileItem& folder)
{
    if (folder.exists() || !folder.hasParent())
        return 0;
    if (const int err = makeFolderWithParents(folder.parent()))
        return err;
    return makeFolder(folder);
}

int copyTree(int fromDir, int toDir, const QByteArray& name);

int copyContents(int from, int to)
{
    QList<QByteArray> names;
    if (const int err = Platform::folderEntryNames(from, &names))
        return err;
    for (const QByteArray& n : std::as_const(names)) {
        if (const int err = copyTree(from, to, n))
            return err;
    }
    return 0;
}

int copyFile(int fromDir, int toDir, const QByteArray& name, const struct stat& st)
{
    const int in = ::openat(fromDir, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::openat(toDir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             st.st_mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            break;
        }
        if (::write(out, buf, size_t(n)) != n) {
            err = errno ? errno : EIO;
            break;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    if (::close(out) != 0 && err == 0)
        err = errno;
    ::close(in);
    return err;
}

// Copies one entry, links as links, keeping modes and modification dates of files.
int copyTree(int fromDir, int toDir, const QByteArray& name)
{
    struct stat st;
    if (::fstatat(fromDir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlinkat(fromDir, name.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return errno;
        target.truncate(n);
        return ::symlinkat(target.constData(), toDir, name.constData()) == 0 ? 0 : errno;
    }
    if (S_ISREG(st.st_mode))
        return copyFile(fromDir, toDir, name, st);
    if (!S_ISDIR(st.st_mode))
        return 0;
    if (::mkdirat(toDir, name.constData(), st.st_mode & 0777) != 0)
        return errno;
    const int from = ::openat(fromDir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int to = ::openat(toDir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int err = from < 0 || to < 0 ? errno : copyContents(from, to);
    if (from >= 0)
        ::close(from);
    if (to >= 0)
        ::close(to);
    return err;
}

// Moves the item (a link as itself) into the folder under its own name, never replacing anything.
// Between two file systems the item is copied, then the original deleted.
int moveInto(const FileItem& item, const FileItem& folder)
{
    const int from = ::open(item.parent().path().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (from < 0)
        return errno;
    const int to = ::open(folder.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (to < 0) {
        const int err = errno;
        ::close(from);
        return err;
    }
    const QByteArray name = item.nameBytes();
    int err = ::renameat2(from, name.constData(), to, name.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (err == EXDEV) {
        err = copyTree(from, to, name);
        if (err == 0 && RemoveFileOrFolder(item, false))
            err = EIO;
    }
    ::close(from);
    ::close(to);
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
    QByteArray exe(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), size_t(exe.size()));
    if (n <= 0)
        return {};
    exe.truncate(n);
    return FileItem(exe).parent();
}

QString TypeCompil(const QString& middle)
{
    return Localisation::buildDescription(middle);
}

} // namespace Fncts
