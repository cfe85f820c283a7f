#pragma once
// The preview of one row: the new name and extension, the lock and kind marks, the date the item will
// have and the status mark telling whether the change can be made. It reads the item through RowFileOps
// and never changes the disk; putting the cells into the list is the window's business.

#include "Reglages.h"
#include "RowFileOps.h"
#include "RowMarks.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <optional>

namespace Rename {

// A listed item as the preview needs it.
struct ElementLigne
{
    QByteArray path;       // native path of the item
    qint64 number = 0;     // element number (the row's "No" cell)
    bool isFolder = false; // a folder that is not a package
    bool isAlias = false;  // an alias listed as itself
    bool isLocked = false;
    bool isInvisible = false;
    // The item's date as the caller has just read it (RowFileOps::modifiedSeconds); none: read it.
    std::optional<qint64> modifiedSeconds;
};

// The complete new names given so far in one pass, folder by folder (names compared case-sensitively).
class NomsReserves
{
public:
    NomsReserves() = default;
    NomsReserves(const NomsReserves&) = delete;
    NomsReserves& operator=(const NomsReserves&) = delete;
    NomsReserves(NomsReserves&& other) noexcept : names_(std::move(other.names_)) { other.clear(); }
    NomsReserves& operator=(NomsReserves&& other) noexcept
    {
        names_ = std::move(other.names_);
        current_ = nullptr;
        currentFolder_.clear();
        other.clear();
        return *this;
    }

    // Records the name in the folder; false when an earlier row already has it.
    bool reserve(const QByteArray& folder, const QString& completeName)
    {
        if (!current_ || folder != currentFolder_) {
            current_ = &names_[folder];
            currentFolder_ = folder;
        }
        return reserveIn(*current_, completeName);
    }
    // The names taken in each folder, made where there are none yet: each set stays where it is until the
    // next call, so that the rows of each folder may record theirs on their own thread (reserveIn).
    QList<QSet<QString>*> namesIn(const QList<QByteArray>& folders);
    static bool reserveIn(QSet<QString>& names, const QString& completeName);
    void clear()
    {
        names_.clear();
        current_ = nullptr;
        currentFolder_.clear();
    }

private:
    QHash<QByteArray, QSet<QString>> names_; // folder -> complete names taken in it
    // The rows of a folder come together: its set is kept at hand until another folder's is made.
    QSet<QString>* current_ = nullptr;
    QByteArray currentFolder_;
};

struct ApercuLigne
{
    bool probleme = false;      // "∆" was written
    bool doublon = false;       // an earlier row of the pass gets the same new name in the same folder
    bool extNonTrouvee = false; // the automatic extension found no row
};

// What the preview of a row makes of the item's path and the options alone. It reads nothing, so it can be
// made ahead, on another thread.
struct NomsLigne
{
    // Made for this item, element number, kind and visibility.
    QByteArray path;
    qint64 number = 0;
    bool folderOrAlias = false;
    bool invisible = false;

    QString current; // the current name in NFC
    QString name;    // the new name and extension (the extension empty when none was found)
    QString ext;
    bool extNonTrouvee = false;
    QString complete; // the complete new name, as the file system is given it
    // The complete new name's path, when it differs from the current name and can be given.
    QByteArray target;
};

NomsLigne nomsLigne(const QByteArray& path, qint64 number, bool folderOrAlias, bool invisible,
                    const Reglages& r);

// Writes ColNomComplet, ColNouvNom, ColExt, ColVerr, ColModif, ColDateSec and ColEtat of the row (ColEtat
// stays as it was for an invisible item whose date can be read). reserves, when given, makes every row
// after the first that gets one complete new name in one folder a problem. made, when it was made under
// these options, is used when it was made for this very element, number, kind and visibility.
ApercuLigne TraiterLigne(const ElementLigne& element, RowCells& cells, const Reglages& r,
                         const RowFileOps& ops, NomsReserves* reserves = nullptr,
                         const NomsLigne* made = nullptr);

// True when a name can be given to a folder entry: not empty, ".", "..", no "/" or NUL, and no longer than
// any file system takes (Platform::NameMax UTF-16 units). Whether a shorter one is too long in bytes is the
// file system's answer.
bool nomValide(const QString& completeName);

// True when the current name (its bytes on disk) is not valid UTF-8 and the new name still holds the
// replacement character that stands for its undecodable bytes: giving that name would lose those bytes.
bool losesUndecodableBytes(const QByteArray& currentName, const QString& completeName);

} // namespace Rename
