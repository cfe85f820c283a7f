#pragma once
// What the file list needs of the main window and of the application object: the busy protocol's flags
// and controls, the intake options, the row preview and the few commands of other subsystems that the
// list's buttons start. The main window implements it; the file list never reaches a widget of its own
// accord, and tests drive it through a fake.

#include "FolderWalk.h"
#include "NewNamesAhead.h"
#include "RowMarks.h"
#include "RowPreview.h"

#include "FileItem.h"

#include <QDateTime>
#include <QList>

class QObject;

namespace FileList {

class FileListHost
{
public:
    virtual ~FileListHost() = default;

    // ---- The application object.
    // App.TraitEnCours: a processing pass or a drop intake is in progress.
    virtual bool traitEnCours() const = 0;
    virtual void setTraitEnCours(bool busy) = 0;
    // App.EnableMenuBoutons: re-applies Fncts::DrapMenu to the controls of every window.
    virtual void enableMenuBoutons() = 0;
    // App.DerEltSelect: the last item chosen or added, where the choosers start.
    virtual FileItem derEltSelect() const = 0;
    virtual void setDerEltSelect(const FileItem& item) = 0;
    // App.AppNapHighCpu.
    virtual bool appNapHighCpu() const = 0;

    // ---- The main window.
    // The window the intake's dialogs belong to.
    virtual QObject* dialogParent() = 0;
    virtual void setProgressWheelVisible(bool visible) = 0;
    // The drop test: whether the add-file button is enabled (the program was idle at the last enabling).
    virtual bool acceptsDrops() const = 0;
    // The intake check boxes and the depth field as they stand now.
    virtual WalkOptions intakeOptions() const = 0;
    // WinMain.DrapTraitFich: the list shows the results of an applied pass.
    virtual bool drapTraitFich() const = 0;
    virtual void setDrapTraitFich(bool applied) = 0;
    // WinMain.ChangeReglage: a new preview pass over the listed rows. When an intake is waiting for it,
    // the end of that pass starts the drop worker (IntakeController::L_ThreadDropElts) or, when stopped,
    // empties the queue.
    virtual void changeReglage() = 0;
    // Called before the rows of one intake are previewed: the options stay as they are until its end.
    virtual void beginRowPreviews() {}
    // The folders the intake's walk listed: the previews of its rows take from them whether a new name is
    // taken there. Kept until the next beginRowPreviews() or the intake's end.
    virtual void rowPreviewsListed(QList<WalkedFolder> folders) { Q_UNUSED(folders); }
    // These items are the next to be previewed, in this order, within the slice (their element numbers as
    // expected, their visibility not yet known).
    virtual void rowPreviewsAhead(const QList<Rename::NewNamesAhead::Item>& items) { Q_UNUSED(items); }
    // WinMain.TraiterLigne with the current options: fills the cells; true when the row shows a problem.
    virtual bool previewRow(const Rename::ElementLigne& element, Rename::RowCells& cells) = 0;
    // Called when a slice of row previews ends: nothing read for them is kept past it.
    virtual void rowPreviewsPaused() {}
    // The renumber button with Option and Command: the list's design column widths back.
    virtual void restoreDefaultColumnWidths() = 0;
    // WinMain.MemButDelList: 0 empties the list on demand only, 1 also after each applied pass.
    virtual qint16 memButDelList() const = 0;
    virtual void setMemButDelList(qint16 value) = 0;
    // A Control-click on a date cell: WinMain.DateModifFich takes the date; with "Date et heure" chosen,
    // the date text is redrawn and a new preview starts.
    virtual void takeDateFromList(const QDateTime& date) = 0;

    // ---- Commands of other subsystems started from the list's buttons and the opened documents.
    // WinMain.InfoHash: information sheets (true) or checksums against the clipboard (false).
    virtual void infoHash(bool info) = 0;
    // WinMain.CreerFichTxtHash: the checksum files of the selected rows.
    virtual void creerFichTxtHash() = 0;
    // App.ActSuppLienPj for documents opened with Option held.
    virtual void actSuppLienPj(const QList<FileItem>& items) = 0;
};

} // namespace FileList
