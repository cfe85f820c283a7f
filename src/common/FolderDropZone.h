#pragma once
// The folder drop zone of the clean-up and alias windows: a group box that takes one folder (or an alias
// of one) by drag and drop, and a button that chooses one, or reveals the current one with Shift held.
// The window keeps its current folder and passes in where it lives and how the chooser starts.

#include "FileItem.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

namespace Fncts {

class DropHighlight;
class PathLabel;

class FolderDropZone final : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        QWidget* target = nullptr;               // the group box that takes drops
        QAbstractButton* chooseButton = nullptr; // its Enabled state switches the zone on and off
        PathLabel* pathLabel = nullptr;
        DropHighlight* highlight = nullptr;
        std::function<Platform::FileItem()> currentFolder;
        std::function<void(const Platform::FileItem&)> setCurrentFolder;
        // Where the chooser opens for a given current folder (the application's default-folder rule).
        std::function<Platform::FileItem(const Platform::FileItem&)> chooserStart;
    };

    explicit FolderDropZone(const Parts& parts);

    // The zone as a tool window has it: the chooser opens where RetDefDoss puts it for the current folder,
    // lastChosen giving the program's last chosen item.
    static FolderDropZone* forToolWindow(QWidget* target, QAbstractButton* chooseButton, PathLabel* pathLabel,
                                         DropHighlight* highlight,
                                         std::function<Platform::FileItem()> currentFolder,
                                         std::function<void(const Platform::FileItem&)> setCurrentFolder,
                                         std::function<Platform::FileItem()> lastChosen);

    // The folder acceptance (ActButtDossCl, ActButtDossAl): a null folder asks the user for one.
    void acceptFolder(const Platform::FileItem& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool zoneEnabled() const;
    void choosePressed();

    Parts parts_;
};

} // namespace Fncts
