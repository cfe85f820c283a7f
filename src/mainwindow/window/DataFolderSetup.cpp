#include "DataFolderSetup.h"

#include "App.h"
#include "DataFolder.h"
#include "DataFolders.h"
#include "DevCheck.h"
#include "Dialogs.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "Seams.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MainWindow {

namespace {

const QString kExplanation =
    QStringLiteral("You may have to remove some settings in order to keep Admin privileges.");

QString noticeMessage()
{
    return QStringLiteral(
        "You launched the application in admin mode.\n \nDo you want to open the Admin Preferences "
        "folder? Useful if you want to copy yours preferences files from your normal user "
        "preferences folder (qui the application before copy) and relaunch the application "
        "again in Admin mode.");
}

QString failureMessage()
{
    return QStringLiteral(
        "You launched the application in admin mode.\nThere was a problem while creating the Admin "
        "Preferences folder.");
}

// Opens the folder without following a link in its place and brings its rights to 0755 when it was just
// made (the umask may have taken some away). The status read through the open descriptor, so the folder
// checked is the folder opened.
Platform::FileStatus openedFolderStatus(const QByteArray& path, bool justMade)
{
    Platform::FileStatus st;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        st.error = errno;
        // A link in the folder's place: report it as the link it is.
        struct stat lst;
        if (::lstat(path.constData(), &lst) == 0) {
            st.exists = true;
            st.isSymlink = S_ISLNK(lst.st_mode);
        }
        return st;
    }
    if (justMade)
        ::fchmod(fd, 0755);
    struct stat fst;
    if (::fstat(fd, &fst) == 0) {
        st.exists = true;
        st.isFolder = S_ISDIR(fst.st_mode);
        st.mode = fst.st_mode & 07777;
        st.uid = fst.st_uid;
        st.gid = fst.st_gid;
    } else {
        st.error = errno;
    }
    ::close(fd);
    return st;
}

} // namespace

bool machineFolderSafe(const Platform::FileStatus& status, quint32 effectiveUid)
{
    return status.exists && status.isFolder && !status.isSymlink && status.uid == effectiveUid &&
           (status.mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool DataFolderSetup::DefDossPref(bool normal, const std::function<void()>& tint)
{
    if (!normal) {
        Fncts::DevCheckMessage(
            QStringLiteral("LaunchModAdmin should not be allowed on notarized Mac application."));
        return false;
    }
    const Platform::DataFolders folders = Platform::dataFolders();
    App::get().LaunchedAdmin = folders.administrator;
    if (!folders.administrator)
        return Fncts::DefDossAppDataPref();

    if (tint)
        tint();
    if (!adminFolder(folders.machineData)) {
        Fncts::DossierPref = Platform::FileItem();
        Fncts::MyDialogBox(failureMessage(), kExplanation, QStringLiteral("Continue"), QString(), QString(),
                           Fncts::IconNote, nullptr, true);
        return false;
    }
    // One notice a run, whoever asks again.
    if (!noticeShown_) {
        noticeShown_ = true;
        const int answer =
            Fncts::MyDialogBox(noticeMessage(), kExplanation, QStringLiteral("Continue"),
                               QStringLiteral("Open Pref folder"), QString(), Fncts::IconNote, nullptr, true);
        if (answer == Platform::DiagCancel && !Platform::desktop().openUrl(Fncts::DossierPref.url())) {
            // The folder is ready even if no file manager could show it: the start goes on.
            Fncts::BeepNbT(3);
            Fncts::DevCheckMessage(QStringLiteral("DefDossPref, problem while (re)Launching!"));
        }
    }
    return true;
}

bool DataFolderSetup::adminFolder(const Platform::FileItem& machineData)
{
    if (machineData.isNull() || !machineData.isFolder())
        return false;
    const Platform::FileItem folder = machineData.child(QByteArray(Fncts::DataFolderName));
    bool justMade = false;
    if (!folder.exists())
        justMade = ::mkdir(folder.path().constData(), 0755) == 0;
    const Platform::FileStatus st = openedFolderStatus(folder.path(), justMade);
    if (!machineFolderSafe(st, ::geteuid()))
        return false;
    Fncts::DossierPref = folder;
    return true;
}

} // namespace MainWindow
