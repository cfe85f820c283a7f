/*
 * Maps the modifier keys to a clipboard form and builds one row's text in that form. The path
 * forms use the path cell or the element's path; the name forms use the new-name and extension
 * cells.
 */
#include "ClipboardForms.h"

#include "FileListModel.h"
#include "RowMarks.h"

namespace FileList {

FormePressPap formeOfKeys(const Platform::Modifiers& keys)
{
    // Option wins over Control, and Control over Command. Within Option, Shift is tested first, so
    // Option, Control and Shift together give NouvNom.
    if (keys.option) {
        if (keys.shift)
            return FormePressPap::NouvNom;
        return keys.control ? FormePressPap::NouvNomExt : FormePressPap::ShellPath;
    }
    if (keys.control)
        return keys.shift ? FormePressPap::NouvExt : FormePressPap::UrlPath;
    return keys.command ? FormePressPap::NativePath : FormePressPap::Chemin;
}

QString shellQuoted(const QString& path)
{
    QString quoted = path;
    // For example, it's becomes 'it'\''s', which a shell reads back as the original text.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString extensionOfCell(const QString& colExt)
{
    // The folder mark, or any cell starting with the alias mark, gives no extension. NouvNomExt
    // then yields the new name alone, and NouvExt yields nothing.
    if (colExt == Rename::MarqueDossier || colExt.startsWith(Rename::MarqueAlias))
        return {};
    return colExt;
}

QString rowText(FormePressPap forme, const Platform::FileItem& element, const QString& colChemin,
                const QString& colNouvNom, const QString& colExt)
{
    switch (forme) {
    case FormePressPap::Chemin:
        return colChemin;
    case FormePressPap::NativePath:
        return element.displayPath();
    case FormePressPap::ShellPath:
        return shellQuoted(element.displayPath());
    case FormePressPap::UrlPath:
        return urlPathOf(element);
    case FormePressPap::NouvNom:
        return colNouvNom;
    case FormePressPap::NouvNomExt:
        return colNouvNom + extensionOfCell(colExt);
    case FormePressPap::NouvExt:
        return extensionOfCell(colExt);
    }
    return {};
}

} // namespace FileList
