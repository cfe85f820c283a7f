#pragma once
// A main window stand-in for the file list's tests: it records the busy protocol's calls, answers the
// intake options, and previews a row by writing the item's name into its cells.

#include "FileListHost.h"
#include "FileListModel.h"
#include "FnctsState.h"

#include "Fakes.h"

#include <QSet>

#include <functional>
#include <stdexcept>

namespace FileListTest {

using Platform::FileItem;

class FakeHost final : public FileList::FileListHost
{
public:
    // The busy flag set by setTraitEnCours is returned unchanged here, so the file list's busy
    // protocol runs against this one field.
    bool traitEnCours() const override { return busy; }
    void setTraitEnCours(bool b) override { busy = b; }
    void enableMenuBoutons() override { ++enables; }
    FileItem derEltSelect() const override { return lastChosen; }
    void setDerEltSelect(const FileItem& item) override { lastChosen = item; }
    bool appNapHighCpu() const override { return false; }
    QObject* dialogParent() override { return nullptr; }
    void setProgressWheelVisible(bool visible) override { wheel = visible; }
    bool acceptsDrops() const override { return drops; }
    FileList::WalkOptions intakeOptions() const override { return options; }
    bool drapTraitFich() const override { return applied; }
    void setDrapTraitFich(bool a) override { applied = a; }
    void changeReglage() override { ++changes; }
    // Counts the call before anything else, so a throwing preview is counted too. A path in
    // throwOn throws before any cell is filled.
    bool previewRow(const Rename::ElementLigne& e, Rename::RowCells& cells) override
    {
        ++previews;
        if (throwOn.contains(e.path))
            throw std::runtime_error("preview failed");
        const FileItem item(e.path);
        cells.ColNouvNom = item.name();
        // Folder is tested before alias, so an entry that is both gets MarqueDossier. Neither
        // gives an empty extension cell.
        cells.ColExt = e.isFolder ? Rename::MarqueDossier : e.isAlias ? Rename::MarqueAlias : QString();
        cells.ColVerr = Rename::lockCell(e.isLocked, e.isInvisible);
        cells.ColNomComplet = item.name();
        // The date cell holds the entry's number, so a test can read row order from it.
        cells.ColDateSec = QString::number(e.number);
        // True marks the row as a problem, and only for paths the test put in problemOn.
        return problemOn.contains(e.path);
    }
    void restoreDefaultColumnWidths() override { ++widthRestores; }
    qint16 memButDelList() const override { return delList; }
    void setMemButDelList(qint16 value) override { delList = value; }
    void takeDateFromList(const QDateTime& date) override { datesTaken.append(date); }
    void infoHash(bool info) override { infoCalls.append(info); }
    void creerFichTxtHash() override { ++hashFiles; }
    void actSuppLienPj(const QList<FileItem>& items) override { linkRemovals.append(items); }

    bool busy = false;
    int enables = 0;
    FileItem lastChosen;
    bool wheel = false;
    // Drops are accepted unless a test turns this off.
    bool drops = true;
    FileList::WalkOptions options;
    bool applied = false;
    int changes = 0;
    int previews = 0;
    QSet<QByteArray> problemOn;
    QSet<QByteArray> throwOn;
    int widthRestores = 0;
    // Starts at 1, not 0, and setMemButDelList overwrites it.
    qint16 delList = 1;
    QList<QDateTime> datesTaken;
    QList<bool> infoCalls;
    int hashFiles = 0;
    QList<QList<FileItem>> linkRemovals;
};

// The shared flags as an idle main window leaves them, and fresh fakes.
inline void resetProgramState()
{
    // The four flags below are restored too, because tests change them and later tests expect an
    // idle main window.
    TestSupport::fakes().reset();
    Fncts::DrapMenu = true;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    Fncts::AinitProg = true;
}

// The paths of the rows, relative to root, in display order.
inline QStringList rowPaths(const FileList::FileListModel& model, const QByteArray& root)
{
    QStringList out;
    for (int r = 0; r < model.rows(); ++r)
        out.append(QString::fromUtf8(model.elementOfRow(r).path().mid(root.size() + 1)));
    return out;
}

inline QStringList rowNumbers(const FileList::FileListModel& model)
{
    QStringList out;
    // Reads the number column as displayed text, not as a stored value.
    for (int r = 0; r < model.rows(); ++r)
        out.append(model.cell(r, FileList::ColNo));
    return out;
}

} // namespace FileListTest
