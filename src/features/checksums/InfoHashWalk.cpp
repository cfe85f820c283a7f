/*
 * Drives the two checksum commands over the file list. InfoHashWalk takes the selected rows by
 * element number at its start, then resume loops over them: visitRow checks that each element is
 * still where its row says, marks it missing or previews it again, and either shows the
 * information sheet at once or starts a digest on a worker and returns Wait. When the worker ends,
 * digestDone shows that row's dialog and then resumes or finishes. ChecksumFilesRun asks for a
 * folder, copies the selected rows and runs runChecksumFiles on a worker before reporting. The
 * file-scope pointer current holds whichever one is under way, and BusyScope brackets each worker.
 */
#include "InfoHashWalk.h"

#include "ColonPath.h"
#include "ComposedTexts.h"
#include "Dialogs.h"
#include "FileListController.h"
#include "FnctsDelete.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FnctsText.h"
#include "InfoSheet.h"
#include "ListColumns.h"
#include "Localisation.h"
#include "ProgramThreads.h"
#include "RowMarks.h"
#include "SameItem.h"
#include "Seams.h"

namespace Checksums {

using Platform::FileItem;

namespace {

// The one walk or run under way: the buttons are disabled while a digest runs, but a dialog of the walk
// lets events through, and a second walk must not start under it.
QPointer<QObject> current;

// Rewrites the row of an element no longer found. The italic path is the mark that visitRow later
// reads as "was missing". The new-name and full-name columns get the untreated mark, extension and
// modification are emptied, the state shows a problem, and ColDateSec gets "0".
void markMissing(FileList::FileListModel& model, int row)
{
    using namespace FileList;
    model.setItalic(row, ColChemin, true);
    model.setCell(row, ColVerr, Rename::MarqueManquant);
    model.setCell(row, ColNouvNom, Rename::MarqueNonTraite);
    model.setCell(row, ColExt, QString());
    model.setCell(row, ColModif, QString());
    model.setCell(row, ColEtat, Rename::EtatProbleme);
    model.setCell(row, ColNomComplet, Rename::MarqueNonTraite);
    model.setCell(row, ColDateSec, QStringLiteral("0"));
}

// The dialog shown for each row: next and cancel buttons plus an optional alternate button. It
// returns the button code, which callers compare with DiagCancel or DiagAlternate.
int rowDialog(const QString& message, const QString& explanation, const QString& alternate, int icon)
{
    return Fncts::MyDialogBox(message, explanation, Localisation::Btn_Suiv(), Localisation::Btn_Annuler(),
                              alternate, icon, nullptr, true);
}

// NoChecksum becomes the clipboard-specific text. NotComputed, and any value the switch does not
// return for, ends at the final return.
Localisation::ChecksumOutcome textOutcome(CheckOutcome o)
{
    switch (o) {
    case CheckOutcome::Match:
        return Localisation::ChecksumOutcome::Match;
    case CheckOutcome::NoMatch:
        return Localisation::ChecksumOutcome::NoMatch;
    case CheckOutcome::NoChecksum:
        return Localisation::ChecksumOutcome::NoChecksumOnClipboard;
    case CheckOutcome::NotComputed:
        break;
    }
    return Localisation::ChecksumOutcome::NotComputed;
}

} // namespace

// DrapMenu is saved so that the destructor restores it rather than forcing a value. ArretUrg is
// cleared first so that a stop left over from earlier does not end the new worker at its first
// poll. enableMenuBoutons runs after the flags change, so it sees the busy state.
BusyScope::BusyScope(FileList::FileListController& list) : list_(list), savedMenu_(Fncts::DrapMenu)
{
    Fncts::ArretUrg = false;
    Fncts::DrapMenu = false;
    list_.host().setTraitEnCours(true);
    list_.host().enableMenuBoutons();
    list_.host().setProgressWheelVisible(true);
}

// ArretUrg is cleared again so that an Esc that stopped this worker does not carry over to the
// next one. The menu flag returns to what it was before the scope.
BusyScope::~BusyScope()
{
    Fncts::ArretUrg = false;
    list_.host().setTraitEnCours(false);
    Fncts::DrapMenu = savedMenu_;
    list_.host().enableMenuBoutons();
    list_.host().setProgressWheelVisible(false);
}

// ---- The walk over the selected rows

bool InfoHashWalk::running()
{
    // The QPointer also becomes null once the walk or run is deleted, but finish and done clear it
    // themselves before deleteLater.
    return !current.isNull();
}

// Returns nullptr and starts nothing while a walk or run is under way. current is set before
// resume because resume may finish at once. For example, with no selected rows, finish beeps once,
// clears current and only schedules deletion, so the returned pointer stays valid until the event
// loop runs again.
InfoHashWalk* InfoHashWalk::InfoHash(FileList::FileListController& list, bool info,
                                     const ChecksumSettings& settings)
{
    if (running())
        return nullptr;
    auto* walk = new InfoHashWalk(list, info, info ? QString() : settings.normalAlgo());
    current = walk;
    walk->takeSelectedRows();
    walk->resume();
    return walk;
}

InfoHashWalk::InfoHashWalk(FileList::FileListController& list, bool info, const QString& normalAlgo)
    : list_(list), info_(info)
{
    // AfterDialogs defers digestDone until any open dialog has closed, so a digest that ends under
    // another dialog waits for it. An info walk never reads the clipboard, so clipboard_ and
    // order_ stay empty.
    connect(&watcher_, &QFutureWatcherBase::finished, this,
            [this] { Fncts::AfterDialogs(this, [this] { digestDone(); }); });
    if (!info)
        readClipboard(normalAlgo);
}

void InfoHashWalk::readClipboard(const QString& normalAlgo)
{
    // The clipboard is read once per walk. Every row is checked against the same text and the same
    // candidate order.
    const ClipboardChecksum clip = AlgoHashParLong(Platform::desktop().clipboardText());
    clipboard_ = clip.checksum;
    order_ = orderCandidates(clip, normalAlgo);
    if (!order_.devCheck.isEmpty())
        Platform::devCheck().report(order_.devCheck);
}

void InfoHashWalk::takeSelectedRows()
{
    // Records each selected row's element number and position, in display order. Later steps
    // follow the numbers, not the positions.
    const FileList::FileListModel& model = list_.model();
    for (int r = 0; r < model.rows(); ++r)
        if (list_.selection().isRowSelected(r))
            taken_.append({model.rowNumber(r), r});
}

int InfoHashWalk::currentRowOf(const TakenRow& taken)
{
    // A heading click while a digest runs sorts the list again; a row is found anew by its number.
    const FileList::FileListModel& model = list_.model();
    // Three tries, cheapest first: the row where the element stood at the start, then the row
    // cached by the last rebuild, then a rebuild of the whole number-to-row map. Example: taken
    // {number 42, row 3} after a sort puts 17 at row 3 and the cache misses, so the map is
    // rebuilt, 42 is found at row 8 and 8 is returned. The result is -1 when the element is no
    // longer listed.
    if (taken.row < model.rows() && model.rowNumber(taken.row) == taken.number)
        return taken.row;
    const int seen = rowOfNumber_.value(taken.number, -1);
    if (seen >= 0 && seen < model.rows() && model.rowNumber(seen) == taken.number)
        return seen;
    rowOfNumber_.clear();
    for (int r = 0; r < model.rows(); ++r)
        rowOfNumber_.insert(model.rowNumber(r), r);
    return rowOfNumber_.value(taken.number, -1);
}

void InfoHashWalk::resume()
{
    // next_ is advanced before the row is visited, so that when visitRow returns Wait, the resume
    // called from digestDone starts with the following row. Rows no longer listed are skipped
    // without a beep.
    while (next_ < taken_.size()) {
        const int row = currentRowOf(taken_.at(next_++));
        if (row < 0)
            continue;
        switch (visitRow(row)) {
        case Next::Row:
            continue;
        case Next::Wait:
            return;
        case Next::End:
            finish();
            return;
        }
    }
    finish();
}

InfoHashWalk::Next InfoHashWalk::visitRow(int row)
{
    using namespace FileList;
    FileListModel& model = list_.model();
    // Set for any row that is still listed, whether or not it turns out to be present, so finish
    // beeps only when no taken row was visited at all.
    metSelected_ = true;
    const FileItem item = Fncts::GetItemMoT_f(model.elementOfRow(row), false);
    const QString colChemin = model.cell(row, ColChemin);
    // All three checks must hold: the element exists, its absolute path matches the row's path
    // column, and that column resolved anew gives back the same path. Any mismatch beeps once and
    // marks the row missing, and the walk moves on.
    const bool present = Fncts::PasNil_Existe_Alias(item, false) &&
                         Fncts::AbsPath_f(item, true) == colChemin &&
                         Fncts::AbsPath_f(Fncts::GetFitemAbsPath(colChemin, false), true) == colChemin;
    if (!present) {
        Fncts::BeepNbT(1);
        markMissing(model, row);
        return Next::Row;
    }
    const QString colExt = model.cell(row, ColExt);
    if (model.isItalic(row, ColChemin)) {
        // The element has come back since a walk found it missing: its row is previewed again.
        model.setItalic(row, ColChemin, false);
        Rename::ElementLigne e;
        e.path = item.path();
        e.number = model.rowNumber(row);
        e.isFolder = colExt == Rename::MarqueDossier;
        e.isAlias = colExt.startsWith(Rename::MarqueAlias);
        e.isLocked = item.isLocked();
        e.isInvisible = item.isInvisible();
        Rename::RowCells cells = model.rowCells(row);
        // The preview call is bracketed by begin and paused. A problem found by the preview is
        // only a beep; the cells are written back either way.
        list_.host().beginRowPreviews();
        const bool problem = list_.host().previewRow(e, cells);
        list_.host().rowPreviewsPaused();
        if (problem)
            Fncts::BeepNbT(1);
        model.setRowCells(row, cells);
    }
    // Kept on the walk because digestDone, which runs later, has no item to name.
    displayName_ = Fncts::visibleControls(Fncts::Naff(item.name(), true, true));
    return info_ ? infoStep(row, item, colExt) : checksumStep(item);
}

InfoHashWalk::Next InfoHashWalk::checksumStep(const Platform::FileItem& item)
{
    // A folder gets no digest, only a dialog; Cancel there ends the walk, and any other button
    // goes to the next row.
    if (item.isFolder()) {
        const int answer = rowDialog(
            Localisation::checksumMessage(displayName_, Localisation::ChecksumOutcome::NotAFile, QString()),
            QString(), QString(), Fncts::IconCaution);
        return answer == Platform::DiagCancel ? Next::End : Next::Row;
    }
    // The busy state lasts from here until digestDone resets it.
    busy_ = std::make_unique<BusyScope>(list_);
    const QByteArray path = item.path();
    const QList<DigestKind> kinds = kindsOf(order_.names);
    // The digest is of the file checked here, not of whatever holds its name when the worker opens it.
    Platform::ItemId id;
    // The item id is read on the GUI thread before the job starts. When it cannot be read, the
    // worker returns a default DigestResult (Unreadable, no digests) without opening anything.
    // Everything is captured by value because the job outlives this call.
    const bool idRead = Platform::itemIdAt(path, true, &id) == 0;
    watcher_.setFuture(Platform::startJob([path, kinds, idRead, id] {
        return idRead ? digestFile(path, kinds, &Fncts::ArretUrg, &id) : DigestResult{};
    }));
    return Next::Wait;
}

void InfoHashWalk::digestDone()
{
    // The program is made idle before any dialog appears.
    busy_.reset();
    const DigestResult digests = watcher_.result();
    // A stop the user asked for is no failure: the walk ends as its "Annuler" ends it.
    if (digests.status == ReadStatus::Stopped) {
        finish();
        return;
    }
    const CheckResult r = evaluate(order_, clipboard_, digests);
    // Three beeps when the last candidate name is not one of the nine and SHA-256 stood in for it.
    if (algoOfName(order_.names.last()).substituted)
        Fncts::BeepNbT(3);
    // The digest itself is the dialog's explanation. The copy button is offered only when the
    // result allows it, and the note icon is used only for a match or an empty clipboard.
    const int answer = rowDialog(
        Localisation::checksumMessage(displayName_, textOutcome(r.outcome), r.algorithm, r.copyAlgorithm),
        r.digest, r.offersCopy() ? Localisation::Btn_PressPap() : QString(),
        r.outcome == CheckOutcome::Match || r.outcome == CheckOutcome::NoChecksum ? Fncts::IconNote
                                                                                  : Fncts::IconCaution);
    // With the option key held, the copied text is the displayed name, a tab, then the digest;
    // otherwise it is the digest alone. Copying does not end the walk: only Cancel does.
    if (answer == Platform::DiagAlternate)
        Fncts::PressPapTxt(
            Platform::modifiers().current().option ? displayName_ + QLatin1Char('\t') + r.digest : r.digest);
    if (answer == Platform::DiagCancel)
        finish();
    else
        resume();
}

InfoHashWalk::Next InfoHashWalk::infoStep(int row, const Platform::FileItem& item, const QString& colExt)
{
    const ItemFacts facts = readFacts(item);
    // A row is an alias only if it is not a folder and its extension column carries the alias
    // mark; only then is the target resolved.
    const bool aliasRow = !facts.isFolder && colExt.startsWith(Rename::MarqueAlias);
    const FileItem target = aliasRow ? Fncts::GetItemMoT_f(item, true) : FileItem();
    const Sheet sheet = sheetOf(facts, colExt, !target.isNull());
    if (sheet.folderWithoutMark)
        Platform::devCheck().report(QStringLiteral("Error ! Please contact the authors: InfoHash\n"
                                                   "EltDoss should be True !"));
    if (sheet.modifiedUnread)
        Fncts::BeepNbT(1);
    // The lock cell is written before the dialog, so the row shows the refreshed marks while the
    // sheet is up.
    list_.model().setCell(row, FileList::ColVerr, sheet.lockCell);
    const int answer = rowDialog(sheet.lines.join(Localisation::kEol), QString(),
                                 Localisation::Btn_AffDsFind(), Fncts::IconNote);
    // Reveals the alias target instead of the row's item only when the target was found and the
    // option key is held.
    if (answer == Platform::DiagAlternate)
        Fncts::RevealEltFinder(!target.isNull() && Platform::modifiers().current().option ? target : item);
    return answer == Platform::DiagCancel ? Next::End : Next::Row;
}

void InfoHashWalk::finish()
{
    // Includes an empty selection and a selection whose rows have all left the list.
    if (!metSelected_)
        Fncts::BeepNbT(1);
    // current is cleared before finished is emitted, so a slot may start a new walk at once.
    // deleteLater is used because this object may still be on the stack, inside InfoHash or
    // digestDone.
    current.clear();
    Q_EMIT finished();
    deleteLater();
}

// ---- The checksum text files

ChecksumFilesRun* ChecksumFilesRun::CreerFichTxtHash(FileList::FileListController& list,
                                                     const ChecksumSettings& settings)
{
    // Refuses while a walk or run is under way. A cancelled folder dialog returns nullptr and
    // saves nothing.
    if (InfoHashWalk::running())
        return nullptr;
    const FileItem folder = Fncts::MyDialogFolder(Fncts::GetFitemAbsPath(settings.folderPath(), true),
                                                  Localisation::Txt_SelectDossier(), nullptr, true);
    if (folder.isNull())
        return nullptr;
    settings.setFolderPath(Fncts::AbsPath_f(folder, true));

    // The selected rows' element, new name and extension cells are copied on the GUI thread, so
    // the worker works only from these copies.
    QList<RowSnapshot> rows;
    const FileList::FileListModel& model = list.model();
    for (int r = 0; r < model.rows(); ++r)
        if (list.selection().isRowSelected(r))
            rows.append({model.elementOfRow(r), model.cell(r, FileList::ColNouvNom),
                         model.cell(r, FileList::ColExt)});

    auto* run = new ChecksumFilesRun(list);
    current = run;
    run->busy_ = std::make_unique<BusyScope>(list);
    const QString algo = settings.specialAlgo();
    run->watcher_.setFuture(Platform::startJob(
        [folder, rows, algo] { return runChecksumFiles(folder, rows, algo, &Fncts::ArretUrg); }));
    return run;
}

ChecksumFilesRun::ChecksumFilesRun(FileList::FileListController& list) : list_(list)
{
    // The report waits, like the walk's dialogs, until any open dialog has closed.
    connect(&watcher_, &QFutureWatcherBase::finished, this,
            [this] { Fncts::AfterDialogs(this, [this] { done(); }); });
}

void ChecksumFilesRun::done()
{
    busy_.reset();
    const FilesRunResult r = watcher_.result();
    if (r.substituted)
        Fncts::BeepNbT(3);
    Fncts::PlayT(Fncts::Bop(), true);
    const int answer = Fncts::MyDialogBox(Localisation::checksumFileReport(r.agreed, r.selected, r.lines),
                                          QString(), Localisation::Btn_ResetList(), Localisation::Btn_Ok(),
                                          QString(), Fncts::IconNote, list_.host().dialogParent(), true);
    // The reset answer plays Zoum, empties the list, then waits while the sound plays. Example: a
    // sound length of L ticks gives a wait that ends L plus kWaitMarginTicks ticks after the
    // start, even if isPlaying never turns false.
    if (answer == Platform::DiagAction) {
        Fncts::PlayT(Fncts::Zoum(), false);
        list_.ResetListe(true);
        // The list is gone when the sound ends; the wait is bounded like every wait for a sound.
        Platform::TickClock& clock = Platform::clock();
        const qint64 limit = clock.ticks() + Platform::sounds().lengthTicks(Platform::Sound::Zoum) +
                             Fncts::SoundPlayer::kWaitMarginTicks;
        while (Platform::sounds().isPlaying(Platform::Sound::Zoum) && clock.ticks() < limit)
            clock.yield();
    }
    // The same end as the walk's finish: current is cleared before the signal, and deletion is
    // deferred.
    current.clear();
    Q_EMIT finished();
    deleteLater();
}

} // namespace Checksums
