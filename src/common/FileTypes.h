#pragma once
// The four file types the program hands to its file dialogs and drop targets, built once and shared for
// the whole run. A type's text form is its name; the name filter of a Qt file dialog is derived from its
// extensions. What the dialogs and drop targets do with them is theirs.

#include <QString>
#include <QStringList>

namespace FileTypes {

struct FileType
{
    QString Name;
    QString Extensions; // ";"-separated, each with its dot; ".*" for any
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    bool Imported = false;
    QString ConformsTo;

    // The type's text form: its name.
    QString toString() const { return Name; }
    // The filter of a Qt file dialog: "any (*)", "text (*.txt)"; a type without extensions takes everything.
    QString nameFilter() const;
};

// Builds the four types; the accessors build them on first use too, so calling this is optional.
void Initialize();

const FileType& Any();
const FileType& Folder();
const FileType& QueText();
const FileType& AcceptDrop();

} // namespace FileTypes
