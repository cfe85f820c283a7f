#pragma once
// The processing pass as a state machine: it walks a snapshot of the list's rows in time slices, previews
// each present row and, in an applied pass, applies each visible one on disk; it honours the stop request
// and always reaches its end. A timer of the window drives tick() and copies the changed rows back into
// the list; sounds, dialogs and the busy flags at the end stay with the window (planFinPasse says which).
// Within a slice, coming rows that change no other row's path may be worked side by side, each folder's
// rows in their order on one thread, as they would have been one after another.
// Whatever the rows' order, an applied pass unlocks the folders it is to unlock before any row, and dates
// and locks the folders it reached after every row, deepest first: a rename inside a folder needs the
// folder writable and changes its date. Cut short, it locks again the folders unlocked whose rows it did
// not reach; a row that fails gets back the lock the pass took off it, the same way.

#include "NewNamesAhead.h"
#include "OptionReset.h"
#include "Reglages.h"
#include "RowApply.h"
#include "RowFileOps.h"
#include "RowMarks.h"
#include "RowPreview.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

#include <functional>
#include <optional>

namespace Rename {

// One row of the list as the pass reads and writes it.
struct PassRow
{
    qint64 number = 0;         // ColNo: the element number
    QByteArray path;           // the element's item (its entry of TabEltsList); empty for none
    RowCells cells;            // as the last preview left them
    bool cheminItalic = false; // ColChemin shown in italics (the element was missing)
};

// What the intake recorded of each element, by element number - 1: the list's own arrays, shared with the
// pass rather than copied into every row. An element past the end of one has nothing recorded there.
struct IntakeRecords
{
    QList<ParentRecord> parents;              // its folder
    QList<std::optional<ItemIdentity>> items; // the item itself; none: nothing recorded
};

// What the pass did with one row.
struct RowOutcome
{
    enum State {
        NotReached, // the pass has not come to it yet
        Previewed,  // previewed without "∆"
        Applied,    // applied without failure
        LeftAlone,  // an invisible row in an applied pass: nothing done, cells included
        Failed,     // previewed with "∆", or its application failed
        Missing,    // the element was not found at its path
        Stopped     // a stopped preview marked it without computing it
    };
    State state = NotReached;
    bool pathChanged = false; // the row's path changed (renamed, or below a renamed folder)
    RowReport report;         // the application's steps, in an applied pass
};

class PasseTrait
{
public:
    enum Kind { PasseApercu, PasseAppli };

    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    PasseTrait(Kind kind, QList<PassRow> rows, Reglages options, RowFileOps& ops);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setFolderSettings(FolderSettingsHook hook) { folderSettings_ = std::move(hook); }
    // An applied pass acts on an item only through its folder as recorded, and only while the row's path
    // leads to the item recorded; where none was, to the item there when the pass comes to it, a link only
    // for an alias row.
    void setRecords(IntakeRecords records) { records_ = std::move(records); }

    // One firing of the pass's timer. While a dialog is up (Fncts::DrapDiagBox), and once when a stop is
    // first seen (Fncts::ArretUrg), it only asks to be called again after 500 ms; otherwise it acts on the
    // stop or runs one slice. finished: the end of the pass is reached; otherwise call again after delayMs.
    struct Tick
    {
        bool finished = false;
        int delayMs = 0;
    };
    Tick tick(qint64 budgetMs = 100);

    // One slice: rows until budgetMs have passed, at least one unless indexing the rows or following a
    // renamed folder takes the whole budget. Flags are not read.
    void step(qint64 budgetMs);
    // Ends the pass as stopped: a preview marks the rows it has not reached ("∆", no new name); an applied
    // pass leaves them as they were, locking again over the next ticks the folders it unlocked for them.
    void stop();
    // For a pass cut short otherwise: the rows below a folder already renamed take their new paths and
    // every row whose path moved is told.
    void settlePaths();
    // For a pass cut short otherwise, after settlePaths(): the folders reached get their date and lock now,
    // and those unlocked for rows not reached their lock back.
    void settleFolders();

    Kind kind() const { return kind_; }
    bool finished() const
    {
        return cursor_ >= rows_.size() && !follow_ && relockDone_ >= relock_.size() &&
               recheckDone_ >= recheckUpTo_ && laterDone_ >= later_.size();
    }
    bool stopped() const { return stopped_; }
    // Some row failed, was missing or showed "∆" (DrapThrAlerte).
    bool alert() const { return alert_; }
    int cursor() const { return int(cursor_); }
    int rowCount() const { return int(rows_.size()); }
    const QList<PassRow>& rows() const { return rows_; }
    const RowOutcome& outcome(int row) const { return outcomes_.at(row); }
    // Rows whose cells, italics or path changed since the last call, in increasing order.
    QList<int> takeChangedRows();
    qint64 longestSliceMs() const { return longestSliceMs_; }

private:
    using RowItems = QList<std::pair<qsizetype, ItemIdentity>>;
    // A renamed row whose new name is read back later: the row, the identity its rename started from, and
    // the path it had before.
    struct NameCheck
    {
        qsizetype row = 0;
        ItemIdentity item;
        QByteArray pathBefore;
    };
    using NameChecks = QList<NameCheck>;
    // Where a row leaves what concerns the pass as a whole: the pass's own lists, or those of a folder
    // worked side by side, taken in once its rows are done.
    struct Effects
    {
        NameChecks& checksLater; // the names read back at the end of the slice, or of the folder's rows
        RowItems& relock;        // the items to lock again once every row is done
        bool& alert;
    };
    // How a row is worked: through which operations, and, for the rows of a folder worked side by side,
    // that folder's path and the names given in it.
    struct RowWork
    {
        RowFileOps& ops;
        Effects effects;
        const QByteArray* folder = nullptr; // none: folderOfRow()
        QSet<QString>* names = nullptr;     // none: reserves_
    };
    RowWork ownWork() { return {ops_, {checksLater_, relock_, alert_}}; }

    void processRow(qsizetype r, const RowWork& work);
    void failRow(qsizetype r) { failRow(r, ownWork().effects); }
    void failRow(qsizetype r, const Effects& effects);
    // Row r's item is not on disk: the row shows it missing, nothing of it left to process.
    void showMissing(qsizetype r, const Effects& effects);
    // Whether row r's item, renamed from pathBefore, is at neither its new name nor its old one in the
    // folder it lies in now, read anew through that folder as the intake recorded it (a folder that cannot be
    // reached so tells nothing).
    bool goneAfterRename(RowFileOps& ops, qsizetype r, const QByteArray& pathBefore,
                         const ItemIdentity& listed) const;
    // Applied pass: the coming rows that change no other row's path (files), when they lie in several
    // folders, none reached by two paths nor sharing an item, worked folder by folder side by side, each
    // folder's rows in their order through operations of its own; as many as the rest of the slice is likely
    // to take. The rows done, 0 when there were too few to share out.
    qsizetype sideBySide(qint64 msLeft);
    void markChanged(qsizetype r);
    // mayHoldRows: the row is a folder or an alias; other rows are followed only where the index shows
    // rows below them. recheck: the rows done already are read again once every row is done
    // (recheckUpTo_).
    void followRenamedItem(qsizetype r, const QByteArray& oldPath, const QByteArray& newPath,
                           bool mayHoldRows, bool recheck = false);
    bool holdsRowsBelow(const QByteArray& path) const;
    // parentPath(path), kept for the next rows of the same folder.
    const QByteArray& folderOfRow(const QByteArray& path);
    bool bulkPending() const
    {
        return indexed_ < rows_.size() || earlyScanned_ < rows_.size() || follow_.has_value();
    }
    // The folder of row r as the intake recorded it; nothing recorded for a row it did not make.
    ParentRecord parentRecord(qsizetype r) const;
    // The identity the pass acts on for row r, given the one found at its path now.
    ItemIdentity listedIdentity(qsizetype r, const ItemIdentity& found) const;
    // Binds the folder of row r as recorded: the identity to act on, none when the row's item is not
    // there. With hold, the item is held for the changes that follow (RowFileOps::holdItem).
    std::optional<ItemIdentity> bindRow(qsizetype r, bool hold);
    // Whether an applied row changes its item now besides renaming it (a date, a lock, an unlock, the
    // extension's visibility).
    bool changesItemNow(bool isFolder, bool isLocked, bool isInvisible) const;
    // The folder rows' unlock, and the date a shift counts from, before any row changes their content.
    void earlyChunk();
    // A folder row's date, lock and date read-back, once every row has been processed.
    void processLater();
    // The folders unlocked early whose rows the pass has not reached, queued to be locked again.
    void queueRelocks();
    // Row r failed: when the pass unlocked its item (early for a folder, before a file's rename), the item
    // listed is queued to be locked again once every row is done (a folder's content may still change).
    void putBackLock(qsizetype r, const ItemIdentity& listed, const Effects& effects);
    // Locks again the next item queued, its row showing the lock on disk or "∆".
    void relockNext();
    // Reads the next row up to recheckUpTo_ again: one whose item is gone shows it missing, whatever its
    // outcome.
    void recheckNext();
    // The date cells of row r, set to a date read on disk in whole seconds.
    void showDate(qsizetype r, qint64 seconds);
    // The new names of the rows from the cursor up to upTo, made side by side.
    void makeNewNamesAhead(qsizetype upTo);
    void bulkChunk();
    // The names read back that the rows of this slice left for later: a row whose item is no longer the one
    // renamed fails.
    void settleChecksLater() { settleChecks(ops_, ownWork().effects); }
    void settleChecks(RowFileOps& ops, const Effects& effects);
    void followBelow(qsizetype maxRows);

    Kind kind_;
    QList<PassRow> rows_;
    QList<RowOutcome> outcomes_;
    Reglages options_;
    RowFileOps& ops_;
    Clock clock_;
    FolderSettingsHook folderSettings_;
    IntakeRecords records_;
    NomsReserves reserves_;
    NewNamesAhead newNames_; // a preview's coming rows
    // Applied pass: the rows whose name is read back later, with the identity their rename started from.
    NameChecks checksLater_;
    // Applied pass: whether rows may be worked side by side (the operations can be shared out), and how
    // many rows a millisecond the last rows worked so took, all and of one folder.
    std::optional<bool> sideBySide_;
    double sideRowsPerMs_ = 0;
    double sideFolderRowsPerMs_ = 0;
    qsizetype notSideBySide_ = 0; // the rows before it go one by one
    // Applied pass: rows by the path of their folder, to follow renamed folders. A renamed file keeps its
    // folder, so only a folder's rename moves entries.
    QMap<QByteArray, QList<qsizetype>> byFolder_;
    // The index is built and renamed folders are followed in chunks, between rows, so that no slice pays
    // for a whole list; no row is processed while either is under way, so each row starts from its
    // current path and nested renames follow one another in order.
    qsizetype indexed_ = 0;
    struct Follow
    {
        QByteArray oldPath;
        QByteArray newPath;
    };
    std::optional<Follow> follow_;
    QByteArray rowFolder_; // folderOfRow's last answer
    // Applied pass: what was done to a folder row, or read of it, before the pass came to it.
    struct Early
    {
        ItemIdentity listed; // the folder acted on
        std::optional<StepResult> unlock;
        std::optional<qint64> dateBefore;
        bool wasLocked = false; // the row's recorded lock state, its cell showing the disk's since
    };
    QHash<qsizetype, Early> early_;
    qsizetype earlyScanned_ = 0;
    // Applied pass: the rows whose items are to be locked again, with the identity acted on, and how many
    // are done.
    RowItems relock_;
    qsizetype relockDone_ = 0;
    // Applied pass: the rows before it were done before a folder was renamed where inode numbers do not
    // last, and are read again once every row is done, in the list's order, each once. A FUSE driver may
    // empty a folder it renames, and a row reached through another path to the folder (a link, another
    // case of its name) is no longer where it shows.
    qsizetype recheckUpTo_ = 0;
    qsizetype recheckDone_ = 0;
    bool relockQueued_ = false;
    // Applied pass: the folder rows reached, with the identity acted on, for their steps after the rows.
    QList<std::pair<qsizetype, ItemIdentity>> later_;
    qsizetype laterDone_ = 0;
    bool laterSorted_ = false;
    QList<bool> changed_;
    QList<int> changedOrder_;
    qsizetype cursor_ = 0;
    int period_ = 10;
    bool stopped_ = false;
    bool alert_ = false;
    qint64 longestSliceMs_ = 0;
};

// What the window does at the end of a pass, in the order it does it.
struct FinPasse
{
    enum Message { AucunMessage, ProcessAnnule, CertainsFichPasTraites };
    bool bip = false;                // one beep
    bool bop = false;                // the sound Bop, waited for
    Message message = AucunMessage;  // ProcessAnnule: reset the options when the answer is 2
    bool rafraichirFenetres = false; // show the refresh window
    bool videListe = false;          // ResetListe(true)
    bool reInitReg = false;          // ResetReglages between AinitProg false and true
    bool abandonFileDrop = false;    // stopped: clear ArretUrg and empty the intake queue
    bool lancerDrop = false;         // items are queued: stay busy and start the drop worker
};

FinPasse planFinPasse(PasseTrait::Kind kind, bool stopped, bool alert, const ChoixFinPasse& choix,
                      bool majIcFinder, bool dropQueued);

} // namespace Rename
