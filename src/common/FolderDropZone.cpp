/*
 * Turns drags onto a window's folder box, and presses of its choose button, into one folder for
 * that window. The constructor installs the zone as an event filter on the target, so drag-enter,
 * drag-leave and drop reach eventFilter. eventFilter asks folderZoneAcceptsDrag and
 * folderZoneDropOutcome what to do, and shows or parks the highlight. A drop or a button press
 * ends in acceptFolder, which asks for a folder when given none, writes the path label and only
 * then passes the folder to the window's setter. Whether the zone works at all is read each time
 * from the choose button's Enabled state.
 */
#include "FolderDropZone.h"

#include "ColonPath.h"
#include "Dialogs.h"
#include "DropHighlight.h"
#include "DropRule.h"
#include "FnctsDelete.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "Localisation.h"
#include "PathLabel.h"
#include "Seams.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace Fncts {

namespace {

// The drag's first item as a file item that exists, else null.
FileItem firstItem(const QMimeData* data)
{
    // No data, no URLs or an empty list give a null item, which every caller treats as no folder.
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const FileItem item = FileItem::fromUrl(data->urls().constFirst());
    // An item that fails PasNil_Existe_Alias(item, false) is also turned into a null item, so
    // callers test only isNull.
    return PasNil_Existe_Alias(item, false) ? item : FileItem();
}

int itemCount(const QMimeData* data)
{
    // Counts every URL, not only the first, so the drop rules can refuse a drag of several items;
    // no data counts as zero.
    return data && data->hasUrls() ? int(data->urls().size()) : 0;
}

void onlyAFolderMessage(const QString& message)
{
    // Beeps once, then shows the message with an OK button only and the note icon.
    BeepNbT(1);
    MyDialogBox(message, QString(), Localisation::Btn_Ok(), QString(), QString(), IconNote, nullptr, true);
}

} // namespace

// The zone is a child of the target, so it lives as long as the group box; drops are switched on
// and the filter installed before any drag can reach it.
FolderDropZone::FolderDropZone(const Parts& parts) : QObject(parts.target), parts_(parts)
{
    parts_.target->setAcceptDrops(true);
    parts_.target->installEventFilter(this);
    connect(parts_.chooseButton, &QAbstractButton::clicked, this, &FolderDropZone::choosePressed);
}

FolderDropZone* FolderDropZone::forToolWindow(QWidget* target, QAbstractButton* chooseButton,
                                              PathLabel* pathLabel, DropHighlight* highlight,
                                              std::function<FileItem()> currentFolder,
                                              std::function<void(const FileItem&)> setCurrentFolder,
                                              std::function<FileItem()> lastChosen)
{
    Parts parts;
    parts.target = target;
    parts.chooseButton = chooseButton;
    parts.pathLabel = pathLabel;
    parts.highlight = highlight;
    parts.currentFolder = std::move(currentFolder);
    parts.setCurrentFolder = std::move(setCurrentFolder);
    // The chooser start wraps RetDefDoss around the caller's lastChosen; without a lastChosen it
    // passes a null item as the last choice.
    parts.chooserStart = [lastChosen = std::move(lastChosen)](const FileItem& current) {
        return RetDefDoss(current, lastChosen ? lastChosen() : FileItem());
    };
    // The target is the parent of the new zone, so the caller never deletes it.
    return new FolderDropZone(parts);
}

bool FolderDropZone::zoneEnabled() const
{
    // A zone without a button counts as disabled, so it refuses every drag and drop.
    return parts_.chooseButton && parts_.chooseButton->isEnabled();
}

bool FolderDropZone::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object pass through untouched.
    if (watched != parts_.target)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        const FileItem item = firstItem(drag->mimeData());
        DraggedItem facts;
        if (!item.isNull())
            facts = DraggedItem{true, IsDoss_f(item), item.isAlias(), Extension_f(item, true)};
        // Accepting the proposed action is what lets the drop arrive later; an ignored enter gets
        // no drop event for this drag.
        if (folderZoneAcceptsDrag(zoneEnabled(), itemCount(drag->mimeData()), facts)) {
            parts_.highlight->showOver(parts_.target);
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        // Returning true keeps the target's own handlers from seeing the drag events.
        return true;
    }
    case QEvent::DragLeave:
        parts_.highlight->park();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The highlight is parked and the drop accepted before the outcome is known, so even a
        // refused drop ends the drag with the highlight gone.
        parts_.highlight->park();
        drop->acceptProposedAction();
        const FileItem item = firstItem(drop->mimeData());
        // The rule judges what ResolveGivenItem makes of the first item, not the dropped item
        // itself.
        const FileItem folder = ResolveGivenItem(item);
        DroppedFolder facts;
        if (!folder.isNull())
            facts = DroppedFolder{true, IsDoss_f(folder)};
        // Busy only beeps; NotOneFolder shows the drop-only-a-folder message; Accept hands the
        // resolved folder on.
        switch (folderZoneDropOutcome(zoneEnabled(), itemCount(drop->mimeData()), facts)) {
        case FolderDropOutcome::Busy:
            BeepNbT(1);
            break;
        case FolderDropOutcome::NotOneFolder:
            onlyAFolderMessage(Localisation::Txt_DropQueDoss());
            break;
        case FolderDropOutcome::Accept:
            acceptFolder(folder);
            break;
        }
        return true;
    }
    default:
        return false;
    }
}

void FolderDropZone::choosePressed()
{
    // With Shift held, the button reveals the current folder instead of choosing one; a current
    // folder that fails the existence check gets a beep.
    if (Platform::modifiers().current().shift) {
        const FileItem current = parts_.currentFolder ? parts_.currentFolder() : FileItem();
        if (PasNil_Existe_Alias(current, false))
            RevealEltFinder(current);
        else
            BeepNbT(1);
        return;
    }
    // A null item makes acceptFolder open the folder chooser.
    acceptFolder(FileItem());
}

void FolderDropZone::acceptFolder(const FileItem& given)
{
    FileItem folder = given;
    if (folder.isNull()) {
        const FileItem current = parts_.currentFolder ? parts_.currentFolder() : FileItem();
        const FileItem start = parts_.chooserStart ? parts_.chooserStart(current) : current;
        const FileItem chosen = MyDialogFolder(start, Localisation::Txt_SelectDossier(), nullptr, true);
        // Cancelling the chooser leaves the label and the folder unchanged.
        if (chosen.isNull())
            return;
        // A link chosen here leads where the same link dropped would.
        folder = ResolveGivenItem(chosen);
    }
    // The check covers every caller of this public method, including a drop or a choice that
    // resolved to something other than a folder.
    if (!IsDoss_f(folder)) {
        onlyAFolderMessage(Localisation::Txt_SelectQueDoss());
        return;
    }
    // The label first, then the property.
    if (parts_.pathLabel)
        parts_.pathLabel->StTextEcrire(AbsPath_f(folder, true));
    // The setter gets GetItemMoT_f(folder, false), while the label shows the absolute path.
    if (parts_.setCurrentFolder)
        parts_.setCurrentFolder(GetItemMoT_f(folder, false));
}

} // namespace Fncts
