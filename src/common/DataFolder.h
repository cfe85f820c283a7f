#pragma once
// Where the program keeps its data and where it is installed: sets up the data folder Fncts::DossierPref
// in the user's application-data folder (adopting the data of older versions), gives the program's own
// folder, and composes the build description. The machine-wide folder of the administrator is the main
// window's business; the folders themselves come from Platform::dataFolders().

#include "FileItem.h"

#include <QString>

namespace Fncts {

using Platform::FileItem;

// The data folder, in the application-data folder (and in the machine-wide folder for the administrator).
inline constexpr char DataFolderName[] = "fr.Halvetry.Vorthanel Datas";
// What older versions kept in the Preferences folder.
inline constexpr char LegacyFolderName[] = "Vorthanel";
inline constexpr char LegacySettingsName[] = "Vorthanel Prefs.txt";

// Sets DossierPref to the data folder, creating it when needed; an older data folder is moved there
// with all its contents, else an older settings file is moved into the new folder. A leftover of a move
// whose rename failed is adopted. True when DossierPref is an existing, usable folder. On a failure:
// three beeps, the self-check message, false, and DossierPref keeps the value it had reached.
bool DefDossAppDataPref();

// The folder that holds the program's executable.
FileItem RetDossCetApp();

// The build description: the platform and architecture, then middle, then the build tool and release.
QString TypeCompil(const QString& middle);

} // namespace Fncts
