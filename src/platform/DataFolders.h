#pragma once
// Where the program may keep its data: the user's application-data and configuration folders, the
// machine-wide folder used by the administrator, and whether we run as the administrator (effective
// uid 0). The folders named inside them are the caller's business. Tests install their own set.

#include "FileItem.h"

namespace Platform {
class FolderHandle;
}

namespace Platform {

struct DataFolders
{
    FileItem applicationData; // QStandardPaths::GenericDataLocation
    FileItem preferences;     // QStandardPaths::GenericConfigLocation, where older versions kept their data
    FileItem machineData;     // /var/lib
    bool administrator = false;
};

// The installed set, else the real one.
DataFolders dataFolders();
// Copied; a null pointer puts the real set back.
void setDataFolders(const DataFolders* folders);

// The administrator's rule for a data folder, on the status read from the opened folder: a real folder,
// not a link, owned by the effective user and writable by nobody else, so that no one else can put a
// file or a link of their own in it.
bool adminFolderSafe(const FileStatus& status, quint32 effectiveUid);

// Opens a data folder, making it first when it is missing (its missing parents too, as mkdir -p does).
// In administrator mode a link in the folder's own place is not followed, a folder made here gets mode
// 0755 whatever the umask, and the folder must pass adminFolderSafe (EPERM otherwise). The status comes
// from the opened descriptor, so the folder checked is the folder the caller then works in; after a
// failure it tells what stands in the folder's place. 0 or an errno value; the handle is open on 0 only.
int openDataFolder(const FileItem& folder, bool administrator, FolderHandle* handle,
                   FileStatus* status = nullptr);

} // namespace Platform
