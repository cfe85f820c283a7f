#pragma once
// Where the program may keep its data: the user's application-data and configuration folders, the
// machine-wide folder used by the administrator, and whether we run as the administrator (effective
// uid 0). The folders named inside them are the caller's business. Tests install their own set.

#include "FileItem.h"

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

} // namespace Platform
