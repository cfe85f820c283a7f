/*
 * Plugs the two checksum commands into the main window's file list; each command reads the
 * application's checksum settings when it runs.
 */
#include "ChecksumsPlugIn.h"

#include "App.h"
#include "InfoHashWalk.h"
#include "WinMainFileList.h"

#include <QPointer>

namespace Checksums {

namespace {

ChecksumSettings appSettings()
{
    // The getters read App's settings at each call, so a change made in the preferences reaches
    // the next command.
    ChecksumSettings s;
    s.normalAlgo = [] { return App::get().KeptAppSettings.TnrmCryptHash; };
    s.specialAlgo = [] { return App::get().KeptAppSettings.TspcCryptHash; };
    s.folderPath = [] { return App::get().KeptAppSettings.DossHashPath; };
    s.setFolderPath = [](const QString& path) { App::get().KeptAppSettings.DossHashPath = path; };
    return s;
}

} // namespace

void plugInChecksums()
{
    // The QPointer turns null once the list is destroyed, so a command kept after that does
    // nothing.
    QPointer<FileList::WinMainFileList> list = FileList::WinMainFileList::instanceIfExists();
    if (!list)
        return;
    if (!list->InfoHash)
        list->InfoHash = [list](bool info) {
            if (list)
                InfoHashWalk::InfoHash(list->controller(), info, appSettings());
        };
    if (!list->CreerFichTxtHash)
        list->CreerFichTxtHash = [list] {
            if (list)
                ChecksumFilesRun::CreerFichTxtHash(list->controller(), appSettings());
        };
}

} // namespace Checksums
