#pragma once
// Writes the program's data files whole and safely: a temporary file beside the old one renamed over
// it, never through a symbolic link, in a data folder made again when it is missing and opened once, so
// that the folder checked is the folder written in. What the files hold, and telling the user about a
// failure, is the caller's business.

#include "FolderHandle.h"

#include <QByteArray>
#include <QString>

namespace Settings {

struct WriteOutcome
{
    bool ok = false;
    QString errorString;
};

class DataFolderWriter
{
public:
    // Makes the data folder when it is missing and opens it. In administrator mode the folder must be a
    // folder of its own (not a link), owned by the effective user and writable by nobody else, so that
    // no one else can put a link in it.
    WriteOutcome open(const QString& folder, bool administrator);

    // Writes bytes as the file `name` of the folder. A crash, a kill or a full disk leaves the old file.
    // A symbolic link in the file's place is replaced by the new file; what it pointed to is left alone.
    WriteOutcome writeFileWhole(const QString& name, const QByteArray& bytes) const;

    // Keeps the file `name` as `name` + ".bak", replacing an older one; nothing to do when the file is
    // missing. The old file itself stays in place.
    WriteOutcome keepBackup(const QString& name) const;

private:
    QString folder_;
    Platform::FolderHandle handle_;
};

} // namespace Settings
