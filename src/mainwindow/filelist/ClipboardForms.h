#pragma once
// The seven forms in which the copy button puts the selected rows on the clipboard, chosen by the
// modifier keys, and the text one row gives in each. Which rows are copied and the clipboard itself are
// the list commands' business.

#include "FileItem.h"
#include "Seams.h"

#include <QString>

namespace FileList {

// FormePressPap, numbered as MemKey.
enum class FormePressPap {
    Chemin = 0,     // the path cell as shown
    NativePath = 1, // Command
    ShellPath = 2,  // Option
    UrlPath = 3,    // Control
    NouvNom = 4,    // Option and Shift
    NouvNomExt = 5, // Option and Control
    NouvExt = 6,    // Control and Shift
};

FormePressPap formeOfKeys(const Platform::Modifiers& keys);

// A path for a shell: single-quoted as a whole, each "'" written '\'', so that blanks, line ends, "$(…)",
// back-quotes and quotes paste as themselves.
QString shellQuoted(const QString& path);

// The extension cell as the name forms use it: a kind mark (folder, alias) counts as no extension.
QString extensionOfCell(const QString& colExt);

// The text of one present row; element is the row's item (an alias gives its own path).
QString rowText(FormePressPap forme, const Platform::FileItem& element, const QString& colChemin,
                const QString& colNouvNom, const QString& colExt);

} // namespace FileList
