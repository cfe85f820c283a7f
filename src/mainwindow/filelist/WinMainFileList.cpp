/*
 * Implements the file-list host for the main window, as a single instance held in a guarded
 * pointer and parented to the window. Most host calls read or write WinMain's controls and fields
 * or App's shared state. The constructor wires the list box handlers and the buttons to the
 * controller. It also clears the intake's name state whenever an intake ends. A preview run goes
 * through beginRowPreviews, then rowPreviewsListed and rowPreviewsAhead, then previewRow once per
 * row; the first previewRow also reserves the names the list already shows. The optional commands
 * are std::function members, and each does nothing while unset.
 */
#include "WinMainFileList.h"

#include "App.h"
#include "FileListView.h"
#include "FnctsState.h"
#include "IntakeRules.h"
#include "ListBoxFich.h"
#include "ProgressWheel.h"
#include "RadioGroup.h"
#include "RowPreview.h"
#include "WinMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace FileList {

namespace {

// QPointer goes null when the window destroys this object. After that, instanceIfExists returns
// null and installInto builds a new instance.
QPointer<WinMainFileList> theWinMainFileList;

} // namespace

WinMainFileList* WinMainFileList::installInto(WinMain* window)
{
    // A later call returns the existing instance and ignores its window argument.
    if (!theWinMainFileList)
        theWinMainFileList = new WinMainFileList(window);
    return theWinMainFileList;
}

WinMainFileList* WinMainFileList::instanceIfExists()
{
    return theWinMainFileList;
}

// window_ is declared before controller_, so it is already set when the controller is built with a
// reference to this host.
WinMainFileList::WinMainFileList(WinMain* window) : QObject(window), window_(window), controller_(*this)
{
    new ListBoxFichHandlers(window->ListBoxFich, controller_, window->CanvDrag);
    // Gathers the window's eight list buttons so that connectListButtons can wire each one to the
    // controller.
    ListButtons buttons;
    buttons.PushButtReordNoList = window->PushButtReordNoList;
    buttons.PushButtPressPapList = window->PushButtPressPapList;
    buttons.PushButtHash = window->PushButtHash;
    buttons.PushButtInfo = window->PushButtInfo;
    buttons.PushButtAddDoss = window->PushButtAddDoss;
    buttons.PushButtAddFich = window->PushButtAddFich;
    buttons.PushButtDelElt = window->PushButtDelElt;
    buttons.PushButtDelList = window->PushButtDelList;
    connectListButtons(buttons, controller_);
    // The names reserved by an intake serve its own rows only; the next one takes them again from the list.
    connect(&controller_.intake(), &IntakeController::intakeEnded, this, [this] {
        reserves_.clear();
        reservesTaken_ = false;
        walked_.clear();
    });
}

WinMainFileList::~WinMainFileList() = default;

// The busy flag lives in App and is shared with the rest of the program, so this host keeps no
// copy of it.
bool WinMainFileList::traitEnCours() const
{
    return App::get().TraitEnCours;
}

void WinMainFileList::setTraitEnCours(bool busy)
{
    App::get().TraitEnCours = busy;
}

void WinMainFileList::enableMenuBoutons()
{
    App::get().EnableMenuBoutons();
}

FileItem WinMainFileList::derEltSelect() const
{
    return App::get().DerEltSelect;
}

void WinMainFileList::setDerEltSelect(const FileItem& item)
{
    App::get().DerEltSelect = item;
}

bool WinMainFileList::appNapHighCpu() const
{
    return App::get().KeptAppSettings.AppNapHighCpu;
}

QObject* WinMainFileList::dialogParent()
{
    return window_;
}

void WinMainFileList::setProgressWheelVisible(bool visible)
{
    window_->ProgWheelTt->setVisible(visible);
}

bool WinMainFileList::acceptsDrops() const
{
    // Drops follow whatever enables or disables the add-file button.
    return window_->PushButtAddFich->isEnabled();
}

WalkOptions WinMainFileList::intakeOptions() const
{
    WalkOptions o;
    o.aliasOrg = window_->CheckBoxAliasOrg->isChecked();
    o.contDoss = window_->CheckBoxContDoss->isChecked();
    o.listSsDoss = window_->CheckBoxListSsDoss->isChecked();
    o.listInvis = window_->CheckBoxListInvis->isChecked();
    o.depth = depthOfText(window_->TextFieldNivSsDoss->text());
    return o;
}

bool WinMainFileList::drapTraitFich() const
{
    return window_->DrapTraitFich;
}

void WinMainFileList::setDrapTraitFich(bool applied)
{
    window_->DrapTraitFich = applied;
}

void WinMainFileList::changeReglage()
{
    // An installed pass decides when the queued items are taken.
    if (ChangeReglage) {
        ChangeReglage();
        return;
    }
    // No pass to wait for: the queued items are taken at once.
    window_->DrapTraitFich = false;
    App::get().TraitEnCours = true;
    controller_.intake().L_ThreadDropElts();
}

void WinMainFileList::beginRowPreviews()
{
    // Nothing read before is trusted: the disk may have changed since.
    ops_.leaveFolder();
    // Names made under the options read before are not for these rows.
    newNames_.clear();
    // The options are read once per run, so every row of the run is previewed under the same
    // settings.
    options_ = window_->readOptions();
    // With reservesTaken_ false, the next previewRow reserves the list's names again.
    reserves_.clear();
    reservesTaken_ = false;
    walked_.clear();
}

void WinMainFileList::rowPreviewsPaused()
{
    // A pause drops only the disk state and the names computed ahead. The options, reserves and
    // walked folders stay for the rest of the run.
    ops_.leaveFolder();
    newNames_.clear();
}

void WinMainFileList::rowPreviewsListed(QList<WalkedFolder> folders)
{
    walked_.take(std::move(folders));
}

void WinMainFileList::rowPreviewsAhead(const QList<Rename::NewNamesAhead::Item>& items)
{
    // The intake's walk read the items' statuses already, and the names of the folders it listed.
    QList<QByteArray> paths;
    paths.reserve(items.size());
    // Only items whose folder the walk did not list are read ahead; the others are checked against
    // walked_.
    for (const Rename::NewNamesAhead::Item& item : items) {
        if (!walked_.listsFolderOf(item.path))
            paths.append(item.path);
    }
    ops_.readAhead(paths, false, true);
    // Computes the new names ahead under the run's options; previewRow takes each one by its path.
    newNames_.start(items, options_);
}

bool WinMainFileList::previewRow(const Rename::ElementLigne& element, Rename::RowCells& cells)
{
    if (!reservesTaken_) {
        // The listed rows come first, in list order, as in a preview pass. Done with the first new row, so
        // that the time it takes counts in the hand-over's slice.
        reservesTaken_ = true;
        const FileListModel& model = controller_.model();
        for (int r = 0; r < model.rows(); ++r) {
            const Rename::RowCells listed = model.rowCells(r);
            // Rows still marked as unprocessed, and invisible rows, reserve nothing.
            if (listed.ColNomComplet == Rename::MarqueNonTraite || Rename::cellIsInvisible(listed))
                continue;
            // Reservations are keyed by parent folder, so a name clashes only with names in the
            // same folder.
            reserves_.reserve(Rename::parentPath(model.elementOfRow(r).path()), listed.ColNomComplet);
        }
    }
    // Passing reserves_ lets a clash with an earlier row show as a problem. The row's problem flag
    // becomes the result.
    return Rename::TraiterLigne(element, cells, options_, previewOps_, &reserves_,
                                newNames_.take(element.path))
        .probleme;
}

void WinMainFileList::restoreDefaultColumnWidths()
{
    window_->ListBoxFich->setColumnWidthsText(window_->DefLargeColListFich);
}

qint16 WinMainFileList::memButDelList() const
{
    return window_->MemButDelList;
}

void WinMainFileList::setMemButDelList(qint16 value)
{
    window_->MemButDelList = value;
}

void WinMainFileList::takeDateFromList(const QDateTime& date)
{
    window_->DateModifFich = date;
    // The new date only changes what is shown in mode 1, where the field shows the chosen date.
    // Only then is the field redrawn and a pass requested.
    if (window_->RadGrpModifDate->SelectedIndex() == 1) {
        window_->RedessTxtFdate(1);
        if (ChangeReglage)
            ChangeReglage();
    }
}

void WinMainFileList::infoHash(bool info)
{
    // While the command is unset, the call is ignored.
    if (InfoHash)
        InfoHash(info);
}

void WinMainFileList::creerFichTxtHash()
{
    if (CreerFichTxtHash)
        CreerFichTxtHash();
}

void WinMainFileList::actSuppLienPj(const QList<FileItem>& items)
{
    if (ActSuppLienPj)
        ActSuppLienPj(items);
}

} // namespace FileList
