#pragma once
// The checksum text files ("name-cs.txt") kept in one folder for the selected files of the list: the
// text the program writes, how a file found there is judged, and the run over a snapshot of the selected
// rows that compares and refreshes them. Runs on a worker: no widget, no dialog, no sound.

#include "ComposedTexts.h"
#include "FileItem.h"
#include "SameItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace Checksums {

enum class FileMark {
    Missing,       // no item of that name in the folder (never created)
    NotComputed,   // the listed file could not be digested
    Unreadable,    // the checksum file cannot be read (or is not a regular file)
    OtherHeader,   // it is headed for another file or algorithm: left alone
    Equal,         // it holds the expected text
    Rewritten,     // it differed and now holds the expected text
    WriteFailed,   // it differed and could not be rewritten
    SharedDiffers, // an earlier row of this run already settled this file, and this row's digest differs
};

// The mark opening a report line: a blank, two characters, a blank.
QString markText(FileMark mark);

// The header line, and the whole text the program writes: header, an empty line, the digest, no final
// line end.
QString headerLine(const QString& algo, const QString& newName);
QString expectedText(const QString& algo, const QString& newName, const QString& digest);

// A checksum file's bytes as they are compared: invalid UTF-8 dropped, every line end made LF.
QString readBackText(const QByteArray& bytes);

enum class Verdict { OtherHeader, Equal, Differs };
// The header is compared ignoring letter case; the whole text with letter case counting.
Verdict judge(const QString& fileText, const QString& algo, const QString& newName, const QString& digest);

// The file name on disk for a row's new name as the list shows it ("/" shown for ":"); nothing when it
// cannot be one folder entry.
std::optional<QByteArray> checksumFileName(const QString& shownNewName);

// One selected row as the run sees it.
struct RowSnapshot
{
    Platform::FileItem element; // null when the row has no element
    QString newName;            // ColNouvNom
    QString extension;          // ColExt
};

struct FilesRunResult
{
    qint64 agreed = 0;   // rows whose checksum file now holds the expected text
    qint64 selected = 0; // rows reached
    QList<Localisation::ChecksumFileResult> lines;
    bool stopped = false;     // a stop request ended the run
    bool substituted = false; // algo was not one of the nine; SHA-256 was used
};

// How a checksum file is rewritten, only while its name holds the item read (expected): 0 or an errno value.
// Tests stand in a refusing writer.
using FileWriter = std::function<int(const Platform::FileItem& folder, const QByteArray& name,
                                     const QByteArray& content, const Platform::ItemId& expected)>;

// Rewrites replace the file whole unless a writer is given.
FilesRunResult runChecksumFiles(const Platform::FileItem& folder, const QList<RowSnapshot>& rows,
                                const QString& algo, const std::atomic<bool>* stop = nullptr,
                                const FileWriter& writer = {});

} // namespace Checksums
