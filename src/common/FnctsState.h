#pragma once
// The program-wide flags of the busy protocol and the other shared properties of the Fncts module.
// One instance each for the whole program; readers and writers use them directly.

#include "FileItem.h"

#include <QLocale>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <atomic>
#include <optional>

namespace Fncts {

// Idle flag: true when no job runs and no dialog or modal window of the program is up.
inline bool DrapMenu = false;
// Stop request polled by every long loop, workers included.
inline std::atomic<bool> ArretUrg{false};
// True while one of the program's dialogs is up; timers wait while it is set.
inline bool DrapDiagBox = false;
// True once the main window has finished opening; option handlers react only then.
inline bool AinitProg = false;
// Read from the hand-edited settings key "Afficher HelpTag"; nothing depends on it.
inline bool AffHelpTag = false;
// False for the silent automatic update check made at start-up; true when every outcome is reported.
inline bool AlertVerAjour = false;
// The update check's answer waiting to be read.
inline QString TexteVerMaJ;
// The data folder holding the settings file and the font list cache; null until it is set up, and
// again when that set-up failed.
inline Platform::FileItem DossierPref;
// The encoding of every text file the program reads or writes: UTF-8 once the application has opened.
inline std::optional<QStringConverter::Encoding> DefAppEncod;
// The locale of the program's text searches; it stays empty, so they do not depend on the user's locale.
inline std::optional<QLocale> AlocaleProg;
// Font tables of the list boxes.
inline QStringList TabFontNoms;
inline QStringList TabFontTailles;
inline QStringList TabFontHauts;

} // namespace Fncts
