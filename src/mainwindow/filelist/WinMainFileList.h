#pragma once
// The file list installed in the main window: the host that answers the list from WinMain's controls and
// properties and from App, the controller, the list box's behaviour and the buttons beside it. The
// processing pass plugs in through ChangeReglage; everything else of the window stays WinMain's.

#include "FileListController.h"
#include "FileListHost.h"
#include "PlatformRowFileOps.h"
#include "Reglages.h"
#include "RowPreview.h"
#include "WalkedNames.h"

#include <QObject>

#include <functional>

class WinMain;

namespace FileList {

class WinMainFileList final : public QObject, public FileListHost
{
    Q_OBJECT
public:
    // Once, after the window's controls exist; the object lives as long as the window.
    static WinMainFileList* installInto(WinMain* window);
    static WinMainFileList* instanceIfExists();
    ~WinMainFileList() override;

    FileListController& controller() { return controller_; }

    // WinMain.ChangeReglage, installed with the processing pass. Until then an intake waiting behind an
    // applied pass starts at once, so that the program never waits for a pass that cannot come.
    std::function<void()> ChangeReglage;
    // The commands of the checksums and item-operations subsystems; unset, their buttons do nothing.
    std::function<void(bool info)> InfoHash;
    std::function<void()> CreerFichTxtHash;
    std::function<void(const QList<FileItem>& items)> ActSuppLienPj;

    bool traitEnCours() const override;
    void setTraitEnCours(bool busy) override;
    void enableMenuBoutons() override;
    FileItem derEltSelect() const override;
    void setDerEltSelect(const FileItem& item) override;
    bool appNapHighCpu() const override;
    QObject* dialogParent() override;
    void setProgressWheelVisible(bool visible) override;
    bool acceptsDrops() const override;
    WalkOptions intakeOptions() const override;
    bool drapTraitFich() const override;
    void setDrapTraitFich(bool applied) override;
    void changeReglage() override;
    void beginRowPreviews() override;
    void rowPreviewsPaused() override;
    void rowPreviewsListed(QList<WalkedFolder> folders) override;
    void rowPreviewsAhead(const QList<Rename::NewNamesAhead::Item>& items) override;
    bool previewRow(const Rename::ElementLigne& element, Rename::RowCells& cells) override;
    void restoreDefaultColumnWidths() override;
    qint16 memButDelList() const override;
    void setMemButDelList(qint16 value) override;
    void takeDateFromList(const QDateTime& date) override;
    void infoHash(bool info) override;
    void creerFichTxtHash() override;
    void actSuppLienPj(const QList<FileItem>& items) override;

private:
    explicit WinMainFileList(WinMain* window);

    WinMain* window_;
    FileListController controller_;
    Rename::Reglages options_;
    Rename::PlatformRowFileOps ops_;
    // The intake's walk read its folders' names: its rows' new names are checked against them.
    WalkedNames walked_;
    WalkedNamesOps previewOps_{ops_, walked_};
    // The new names given so far in the list and in the intake, so that a new row whose name an earlier
    // row of its folder already gets shows the problem, as a preview pass would.
    Rename::NomsReserves reserves_;
    Rename::NewNamesAhead newNames_;
    bool reservesTaken_ = false;
};

} // namespace FileList
