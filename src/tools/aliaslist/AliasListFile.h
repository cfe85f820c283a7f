#pragma once
// The alias list text file: one line per alias, the alias's path and its target's path relative to the
// processed folder, joined by a TAB. Reading and writing the lines and the relative paths; finding the
// items they name on disk is AliasLookup's, and the file's encoding and storage are the window's.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace AliasList {

// One line as it stands in the file: the text before the first TAB and the text between the first and
// the second TAB (a line without TAB has an empty target).
struct ListLine
{
    QString alias;
    QString target;
    bool operator==(const ListLine&) const = default;
};

// CR LF, CR and LF all become LF.
QString normaliseLineEnds(const QString& text);

// The lines of a list, in file order; lines whose two paths are both empty are left out.
QList<ListLine> parseAliasList(const QString& text);

// One line of the file, with its line end.
QString listLine(const QString& aliasPath, const QString& targetPath);

// Whether a name can stand in a line: it must decode as UTF-8 and hold no TAB, CR or LF.
bool nameFitsList(const QByteArray& name);

// The relative path of the item reached from the processed folder through these entry names: ":" before
// each name, a ":" inside a name written "/", and a final ":" for a folder.
QString relColonPath(const QList<QByteArray>& names, bool isFolder);

// The entry names a relative path goes through, or nothing when it cannot name an item below the
// processed folder: it must begin with ":", one final ":" is dropped, and every part must be a plain
// entry name ("/" standing for ":"): not empty, not "." or "..", no NUL.
std::optional<QList<QByteArray>> relPathNames(const QString& path);

} // namespace AliasList
