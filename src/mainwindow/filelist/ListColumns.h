#pragma once
// The ten cells of a file-list row by column; the last three are never shown. What each cell holds is
// written by the file list (number, path) and by the rename engine (the rest).

namespace FileList {

enum Column {
    ColNo = 0,         // the element number
    ColChemin = 1,     // the element's colon path, ":" after a folder
    ColVerr = 2,       // lock and visibility marks
    ColNouvNom = 3,    // the new name without extension, as shown
    ColExt = 4,        // the new extension with its dot, or a kind mark
    ColModif = 5,      // the date the element will have, as shown
    ColEtat = 6,       // the status mark
    ColNomComplet = 7, // hidden: the complete new name as given to the file system
    ColDateSec = 8,    // hidden: the new date in whole seconds, the sort key of ColModif
    ColVide9 = 9,      // hidden: stays empty
    ColumnCount = 10
};

} // namespace FileList
