#pragma once
// The new name and extension of one item from the rename options: extension rule, search and replace,
// prefix and suffix numbering, web purification, letter case and the empty-name rule. Pure functions of
// their arguments; reading the item, the row and the disk is the preview's business.

#include "Reglages.h"

#include <QString>
#include <QStringList>

namespace Rename {

struct NouveauNom
{
    QString nom; // display form, never empty
    QString ext; // with its ".", empty, or exactly MarqueNonTraite when the automatic extension found none
    bool operator==(const NouveauNom&) const = default;
};

// The new name of an item whose base name (display form) and extension are given. skipExtRule leaves the
// extension rule out (folders and aliases); type and creat are the codes the automatic extension looks up;
// n is the element number that the prefix and suffix count with.
NouveauNom TraiterNom(const QString& base, const QString& ext, bool skipExtRule, const QString& type,
                      const QString& creat, qint64 n, const Reglages& r);

// The row of the extension table the automatic extension takes, or -1.
int CherchExt(const ExtTable& table, const QString& type, const QString& creat);

// Search and replace by the search text s: ":" alone replaces the whole name, a leading ":" every
// occurrence of the rest, anything else the first occurrence; an empty search changes nothing.
QString RechRempl(const QString& name, const QString& s, const QString& replacement, bool caseSensitive);

// Every find text replaced by its replacement, pair by pair, case-sensitive.
QString EpurCherchRempl(const QString& name, const QStringList& find, const QStringList& replace);

// The name without the characters that allowed lacks. An ASCII letter is allowed in either case; any
// other character only as it stands. The name comes back unchanged exactly when it holds only allowed
// characters.
QString EpureNom(const QString& name, const QString& allowed);

// Title case: the first letter of every word up, the others down; also the character after each "(".
QString TitrCase(const QString& text);

// The display form of a name: each ":" written "/" and the text in NFC.
QString displayForm(const QString& name);
// The form a name is given to the file system in: each "/" turned back into ":".
QString fileSystemForm(const QString& displayName);

// A name split as the preview splits it (name in NFC): base and extension, both in display form. Folders
// and aliases have no extension; neither has a dot-file such as ".profile" nor a name ending in ".".
struct NomDecoupe
{
    QString base;
    QString ext;
    bool operator==(const NomDecoupe&) const = default;
};
NomDecoupe splitName(const QString& nfcName, bool folderOrAlias);

} // namespace Rename
