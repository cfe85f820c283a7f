#include "HandOver.h"

#include "AppNap.h"
#include "ColonPath.h"
#include "ComposedTexts.h"
#include "Dialogs.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FnctsText.h"
#include "Invisible.h"
#include "Localisation.h"
#include "Seams.h"

#include <QElapsedTimer>

#include <memory>

namespace FileList {

void ResetListe(FileListModel& model, FileListHost& host, bool removeRows)
{
    host.setDrapTraitFich(false);
    model.resetElements(removeRows);
}

HandOver::HandOver(FileListModel& model, FileListHost& host, WalkResult walk)
    : model_(model), host_(host), entries_(std::move(walk.entries)), folders_(std::move(walk.folders)),
      errGen_(walk.errGen)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return timer->elapsed(); };
}

bool HandOver::step()
{
    if (finished_)
        return false;
    if (cursor_ == -1) {
        nbElts_ = entries_.size();
        cursor_ = 0;
        model_.reserveRows(nbElts_);
        host_.beginRowPreviews();
        host_.rowPreviewsListed(std::move(folders_));
    }
    const bool stop = Fncts::ArretUrg.load();
    if ((stop && period_ == 10) || Fncts::DrapDiagBox) {
        period_ = 100;
        return true;
    }
    if (!stop)
        workSlice();
    else
        cursor_ = qMax(cursor_, nbElts_);

    if (cursor_ < nbElts_)
        return true;
    if (cursor_ == nbElts_) {
        // One more tick after the last slice, 100 ms later.
        period_ = 100;
        ++cursor_;
        return true;
    }
    finalTick();
    return false;
}

void HandOver::finish()
{
    if (!finished_)
        finalTick();
}

void HandOver::workSlice()
{
    const bool highCpu = host_.appNapHighCpu() && !Fncts::IsOrdiModeEco();
    if (highCpu)
        Fncts::AppliHighCpu(true);
    period_ = 10;
    const bool aliasOrg = host_.intakeOptions().aliasOrg;
    // A tenth of the budget is kept for committing the rows and for the view to lay them out before the
    // event loop turns again.
    const qint64 workBudget = budgetMs_ - budgetMs_ / 10;
    const qint64 t0 = clock_();
    qint64 longestElement = 0;
    if (cursor_ < nbElts_)
        ++slices_;
    // What the previews of the coming rows will ask of the disk is read at once, side by side.
    constexpr qsizetype kReadAhead = 2048;
    qsizetype readUpTo = cursor_;
    while (cursor_ < nbElts_) {
        if (cursor_ >= readUpTo) {
            readUpTo = qMin(nbElts_, cursor_ + kReadAhead);
            // Each element added takes the next number; an alias that leads nowhere is not added.
            QList<Rename::NewNamesAhead::Item> items;
            items.reserve(readUpTo - cursor_);
            qint64 number = model_.nextNumber();
            for (qsizetype i = cursor_; i < readUpTo; ++i) {
                const HandOverEntry& e = entries_.at(i);
                if (!e.item.isNull() && (aliasOrg || !e.isAlias))
                    items.append({e.item.path(), number++, e.isFolder || e.isAlias, false});
            }
            host_.rowPreviewsAhead(items);
        }
        const qint64 before = clock_();
        const HandOverEntry& e = entries_.at(cursor_);
        bool dialogShown = false;
        try {
            if (!e.item.isNull())
                dialogShown = aliasOrg || !e.isAlias ? AddElt(e) : deadAlias(e);
        } catch (...) {
            errGen_ = true;
        }
        ++cursor_;
        const qint64 now = clock_();
        longestElement = qMax(longestElement, now - before);
        // A dialog ends the slice; otherwise stop before the next element could overrun the budget.
        if (dialogShown || now - t0 + longestElement >= workBudget)
            break;
    }
    host_.rowPreviewsPaused();
    model_.commitRows();
    if (highCpu)
        Fncts::AppliHighCpu(false);
    longestSliceMs_ = qMax(longestSliceMs_, clock_() - t0);
}

bool HandOver::AddElt(const HandOverEntry& entry)
{
    const FileItem& item = entry.item;
    if (model_.isListed(item)) {
        errDbl_ = true;
        return alertOne(Localisation::Txt_AlertFichEnDouble(), item);
    }
    // The walk read each item's status already: its answer serves the kind and lock cells.
    const QString p = !entry.colonPath.isNull()
                          ? entry.colonPath
                          : absPaths_.text(item, entry.statusRead ? entry.onDiskFolder : item.isFolder());
    Rename::ElementLigne element;
    element.path = item.path();
    element.number = model_.nextNumber();
    element.isFolder = entry.isFolder;
    element.isAlias = entry.isAlias;
    element.isLocked = entry.statusRead ? entry.locked : item.isLocked();
    element.isInvisible = !entry.visible && invisible(item);
    if (entry.statusRead)
        element.modifiedSeconds = entry.modifiedMs / 1000;
    Rename::RowCells cells;
    if (host_.previewRow(element, cells))
        errGen_ = true;
    // The item the row stands for from now on: the processing pass acts on no other under its name.
    std::optional<Rename::ItemIdentity> identity;
    if (entry.statusRead)
        identity = Rename::ItemIdentity{entry.id, entry.isAlias};
    else if (const Platform::FileStatus st = item.statusWithoutDates(); st.exists)
        identity = Rename::ItemIdentity{st.id(), st.isSymlink};
    model_.addElement(Fncts::GetItemMoT_f(item, false), p, cells, entry.parent, identity);
    return false;
}

bool HandOver::deadAlias(const HandOverEntry& entry)
{
    errAlias_ = true;
    return alertOne(Localisation::Txt_AlertAliasVide(), entry.item);
}

bool HandOver::alertOne(const QString& message, const FileItem& item)
{
    // Announced one by one only while Control is held; the summary tells of them anyway.
    if (!Platform::modifiers().current().control)
        return false;
    model_.commitRows();
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(message, Fncts::visibleControls(Fncts::AbsPath_f(item, true)), Localisation::Btn_Ok(),
                       {}, {}, Fncts::IconNote, host_.dialogParent(), true);
    return true;
}

bool HandOver::invisible(const FileItem& item)
{
    if (item.nameBytes().startsWith('.'))
        return true;
    if (!item.hasParent())
        return false;
    const FileItem parent = item.parent();
    if (parent.path() != hiddenFolder_) {
        hiddenFolder_ = parent.path();
        hiddenNames_ = Platform::hiddenNames(parent);
    }
    return Platform::isInvisible(item, hiddenNames_);
}

void HandOver::finalTick()
{
    finished_ = true;
    period_ = 10;
    entries_.clear();
    // Whatever fails here, the program must come back to idle.
    try {
        model_.commitRows();
        if (Fncts::ArretUrg.load()) {
            // A stopped intake empties the whole list, rows from before it included.
            ResetListe(model_, host_, true);
        }
    } catch (...) {
        errGen_ = true;
    }
    Fncts::ArretUrg = false;
    host_.setProgressWheelVisible(false);
    host_.setTraitEnCours(false);
    Fncts::DrapMenu = true;
    try {
        model_.sortBySettings();
    } catch (...) {
        errGen_ = true;
    }
    host_.enableMenuBoutons();
}

QString HandOver::report() const
{
    return Localisation::dropReport(errDbl_, errAlias_, errGen_);
}

void HandOver::showReport() const
{
    const QString text = report();
    if (text.isEmpty())
        return;
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(text, {}, Localisation::Btn_Ok(), {}, {}, Fncts::IconNote, host_.dialogParent(), true);
}

} // namespace FileList
