#pragma once
// The drop worker's walk: it records each queued item and walks the queued folders down to the chosen
// depth into the hand-over, honouring the stop request. It runs on a worker thread over a snapshot of the
// queue and the options, so it touches no widget, no list and no shared property; beeps go through the
// caller's callback. Moving the hand-over into the list is HandOver's business.

#include "FileItem.h"
#include "RowFileOps.h"

#include <QList>
#include <QSet>

#include <functional>

namespace FileList {

using Platform::FileItem;

// The intake options as the main window's controls held them when the intake started.
struct WalkOptions
{
    bool aliasOrg = true;    // ThrPd1: an alias met in a walk is listed as itself, not replaced by its target
    bool contDoss = false;   // ThrPd2: the contents of a queued folder are walked
    bool listSsDoss = false; // ThrPd3: the sub-folders met in a walk become elements too
    bool listInvis = false;  // ThrPd4: a walk also lists invisible items
    int depth = 10;          // ThrPn2: 0 lists a queued folder's own children only
};

// One found element (LotThDrop).
struct HandOverEntry
{
    FileItem item;
    bool isAlias = false;
    bool isFolder = false; // a folder that is not a package
    // What the walk's status read told, so that the intake need not ask again (statusRead false: ask).
    // The flags side by side, before the record: a large tree holds many entries at once.
    bool statusRead = false;
    bool onDiskFolder = false; // a real folder, packages included, never through a link
    bool locked = false;
    // The walk met it in a folder whose hidden names it read and found it visible (false: ask).
    bool visible = false;
    Rename::ParentRecord parent; // its folder as the walk found it
    qint64 modifiedMs = 0;
    Platform::ItemId id; // the item's own identity, a link's own when isAlias
    // The colon path, with its trailing ":" for a folder, made by the walk from its status read (null: make
    // it from the item).
    QString colonPath;
    bool operator==(const HandOverEntry&) const = default;
};

// A folder as the walk listed it: every entry, sorted by bytes, on a file system that compares names byte
// for byte, so that a name not among them was free when the walk read them.
struct WalkedFolder
{
    FileItem folder;
    QList<FileItem> children;
};

struct WalkResult
{
    QList<HandOverEntry> entries;
    QList<WalkedFolder> folders; // the folders walked whose names tell what is taken, in no order
    bool errGen = false;         // ThErrGen: an empty queue entry, or a folder that could not be walked
    FileItem lastRecorded;       // the last queued item recorded (App.DerEltSelect)
    bool stopped = false;        // the stop request ended the walk early
};

// What the walk asks of the disk; tests override single answers (a refused folder, a vanished child). The
// intake walks sub-folders side by side, so an override must bear calls from several threads.
class WalkFileSystem
{
public:
    virtual ~WalkFileSystem() = default;
    // A folder's entries and, in step, each one's status read through the folder (the walk reads no date);
    // ECANCELED with the entries read so far once stop answers true.
    virtual QList<FileItem> children(const FileItem& folder, int* error,
                                     QList<Platform::FileStatus>* statuses,
                                     const std::function<bool()>& stop) const
    {
        return folder.children(error, statuses, stop);
    }
    // An item met otherwise: a queued one, a link's target, a folder above.
    virtual Platform::FileStatus status(const FileItem& item) const { return item.statusWithoutDates(); }
    // The item a link finally leads to, null when it leads nowhere.
    virtual FileItem resolved(const FileItem& link) const { return link.resolved(); }
    virtual QSet<QByteArray> hiddenNames(const FileItem& folder) const;
    // Whether the folder's file system compares names byte for byte (no case folding, no normalization).
    virtual bool namesMatchBytes(const FileItem& folder) const;
};

// Polled before each queued item and each child: true ends the walk (Fncts::ArretUrg, or the program
// going away).
using StopTest = std::function<bool()>;

// ThreadDropElts_Run: the queued items in order (a null entry is an item that could not be taken), each
// recorded and, when it is a folder and contDoss is set, walked with ContentDoss. A folder already on the
// path being walked (reached again through a link) is listed but not entered again. Safe on any thread.
// sideBySide: sub-folders are walked at once on the global thread pool, the entries in the same order; the
// file system, stop and beep must then bear calls from several threads.
WalkResult walkQueue(const QList<FileItem>& queue, const WalkOptions& options, const StopTest& stop,
                     const WalkFileSystem& fs, const std::function<void()>& beep, bool sideBySide = false);

} // namespace FileList

Q_DECLARE_TYPEINFO(FileList::HandOverEntry, Q_RELOCATABLE_TYPE);
