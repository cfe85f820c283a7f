/*
 * Sets up where this run keeps its data. Outside administrator mode the choice is handed to
 * Fncts::DefDossAppDataPref. In administrator mode the window is tinted first. The data folder is
 * then opened inside the machine-wide data location and stored in Fncts::DossierPref. A notice
 * offering to open that folder appears once per DataFolderSetup object. If the folder cannot be
 * obtained, DossierPref is cleared and a one-button failure dialog is shown.
 */
#include "DataFolderSetup.h"

#include "App.h"
#include "DataFolder.h"
#include "DataFolders.h"
#include "DevCheck.h"
#include "Dialogs.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FolderHandle.h"
#include "Seams.h"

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

} // namespace

bool DataFolderSetup::DefDossPref(bool normal, const std::function<void()>& tint)
{
    if (!normal) {
        Fncts::DevCheckMessage(
            QStringLiteral("LaunchModAdmin should not be allowed on notarized Mac application."));
        return false;
    }
    const Platform::DataFolders folders = Platform::dataFolders();
    // Set before branching, so the flag is right on every path, including a failed one.
    App::get().LaunchedAdmin = folders.administrator;
    if (!folders.administrator)
        return Fncts::DefDossAppDataPref();

    if (tint)
        tint();
    if (!adminFolder(folders.machineData)) {
        // Cleared so that no earlier folder stays in use after a failure.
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
        // DiagCancel answers the second button, "Open Pref folder". A failed open beeps three
        // times but still returns true.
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
    // Returns false when there is no machine data location or it is not a folder.
    if (machineData.isNull() || !machineData.isFolder())
        return false;
    const Platform::FileItem folder = machineData.child(QByteArray(Fncts::DataFolderName));
    Platform::FolderHandle opened;
    // Any nonzero result counts as failure. The handle is local and is released when the function
    // returns.
    if (Platform::openDataFolder(folder, true, &opened) != 0)
        return false;
    Fncts::DossierPref = folder;
    return true;
}

} // namespace MainWindow
