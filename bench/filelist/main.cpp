// Builds trees of 1,000, 10,000 and 100,000 files (100 files a folder, accents and blanks in the names),
// drops each on a file list shown in a view, and prints one line per figure: the walk, the hand-over, the
// longest slice, the longest time the event loop went without turning, and the time per item.
// Usage: bench_filelist [largest count] [name] (run with QT_QPA_PLATFORM=offscreen on a server); "name"
// keeps the list sorted by the new-name column, so that the final sort has work to do.

#include "FileListController.h"
#include "ListBoxFich.h"
#include "PlatformRowFileOps.h"
#include "RowPreview.h"

#include "FnctsState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>

namespace {

class BenchHost final : public FileList::FileListHost
{
public:
    bool traitEnCours() const override { return busy; }
    void setTraitEnCours(bool b) override { busy = b; }
    void enableMenuBoutons() override {}
    Platform::FileItem derEltSelect() const override { return {}; }
    void setDerEltSelect(const Platform::FileItem&) override {}
    bool appNapHighCpu() const override { return false; }
    QObject* dialogParent() override { return nullptr; }
    void setProgressWheelVisible(bool) override {}
    bool acceptsDrops() const override { return Fncts::DrapMenu; }
    FileList::WalkOptions intakeOptions() const override
    {
        FileList::WalkOptions o;
        o.contDoss = true;
        o.depth = 9999;
        return o;
    }
    bool drapTraitFich() const override { return false; }
    void setDrapTraitFich(bool) override {}
    void changeReglage() override {}
    bool previewRow(const Rename::ElementLigne& element, Rename::RowCells& cells) override
    {
        return Rename::TraiterLigne(element, cells, options, ops).probleme;
    }
    void restoreDefaultColumnWidths() override {}
    qint16 memButDelList() const override { return 1; }
    void setMemButDelList(qint16) override {}
    void takeDateFromList(const QDateTime&) override {}
    void infoHash(bool) override {}
    void creerFichTxtHash() override {}
    void actSuppLienPj(const QList<Platform::FileItem>&) override {}

    bool busy = false;
    Rename::Reglages options;
    Rename::PlatformRowFileOps ops;
};

QString makeTree(const QString& root, int files)
{
    const QString top = root + QStringLiteral("/arbre %1").arg(files);
    for (int i = 0; i < files; ++i) {
        const QString folder = top + QStringLiteral("/dossier é %1/sous %2").arg(i / 1000).arg(i / 100);
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/fichier à %1.txt").arg(i));
        if (!f.open(QIODevice::WriteOnly))
            return {};
    }
    return top;
}

void line(const char* what, int files, double value, const char* unit)
{
    std::printf("%-28s %7d items  %10.3f %s\n", what, files, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int largest = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const bool byName = argc > 2 && QByteArray(argv[2]) == "name";
    QTemporaryDir tmp(QDir::currentPath() + QStringLiteral("/bench-filelist-XXXXXX"));
    Fncts::DrapMenu = true;

    for (int files = 1000; files <= largest; files *= 10) {
        const QString top = makeTree(tmp.path(), files);
        if (top.isEmpty()) {
            std::fprintf(stderr, "cannot build the tree\n");
            return 1;
        }
        BenchHost host;
        FileList::FileListController list(host);
        QWidget window;
        window.resize(820, 570);
        auto* view = new QTreeView(&window);
        view->setGeometry(20, 14, 780, 500);
        view->setModel(new QStandardItemModel(0, FileList::ColumnCount, view));
        new FileList::ListBoxFichHandlers(view, list, nullptr);
        if (byName)
            list.model().setSortSettings(FileList::ColNouvNom, Qt::DescendingOrder);
        window.show();

        // The event loop's heartbeat: the longest gap between two beats is the longest time the window
        // could not answer.
        QElapsedTimer beat;
        qint64 longestGap = 0;
        QTimer heart;
        heart.setInterval(1);
        QObject::connect(&heart, &QTimer::timeout, [&] { longestGap = qMax(longestGap, beat.restart()); });

        QElapsedTimer total;
        qint64 walkMs = 0;
        QObject::connect(&list.model(), &QAbstractItemModel::rowsInserted, [&] {
            if (walkMs == 0)
                walkMs = total.elapsed();
        });
        total.start();
        beat.start();
        heart.start();
        list.intake().ListBoxFich_DropObject({Platform::FileItem::fromLocalPath(top)});
        bool ended = false;
        QObject::connect(&list.intake(), &FileList::IntakeController::intakeEnded, [&] { ended = true; });
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 totalMs = total.elapsed();
        heart.stop();

        if (list.model().rows() != files + 1) { // the dropped folder is a row too
            std::fprintf(stderr, "expected %d rows, found %d\n", files + 1, list.model().rows());
            return 1;
        }
        line("walk (to the first rows)", files, walkMs / 1000.0, "s");
        line("drop to idle", files, totalMs / 1000.0, "s");
        line("per item", files, totalMs * 1000.0 / files, "us");
        line("slices", files, list.intake().lastSlices(), "");
        line("longest slice", files, double(list.intake().lastLongestSliceMs()), "ms");
        line("longest event-loop gap", files, double(longestGap), "ms");
        QDir(top).removeRecursively();
    }
    return 0;
}
