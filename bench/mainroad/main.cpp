// Times the main road on synthetic trees of 1,000, 10,000 and 100,000 files (100 files a folder, two
// levels of folders, accents and blanks in every name): the real main window, offscreen, takes the tree in
// as an opened document, previews it again after an option change, and renames every item with "Traiter".
// The same run times the floor of that work: the walk as a plain readdir/lstat loop and the same renames as
// a plain renameat2 loop, and prints our time over the floor. One line per figure; "items" counts the files
// (the opened folder is one row more). The longest slice of a phase is the longest time the event loop
// could not turn during it. Peak memory is the process's so far (getrusage).
// Each phase also tells the file-system calls the platform layer made during it, per row of the list:
// status reads, and the other calls by kind. After the pass with a prefix, the same rows are renamed
// again with their date shifted and locked, then once more unlocked: the calls a date or a lock adds.
// Usage: QT_QPA_PLATFORM=offscreen bench_mainroad [largest count]; the trees are made in the current folder.

#include "AppCommands.h"
#include "DataFolders.h"
#include "FileListModel.h"
#include "FnctsState.h"
#include "FsCalls.h"
#include "IntakeController.h"
#include "ListColumns.h"
#include "RadioGroup.h"
#include "Seams.h"
#include "SettingsCodec.h"
#include "StartUp.h"
#include "WinMain.h"
#include "WinMainFileList.h"
#include "WinMainRename.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Dialogs answer "none" as the built-in seam does, and each one is told: a bench run shows none.
class ReportingDialogs final : public Platform::DialogService
{
public:
    Platform::DiagBoxResult showMessage(const Platform::MessageRequest& r) override
    {
        std::fprintf(stderr, "dialog: %s\n", qPrintable(r.message));
        ++shown;
        return Platform::DiagNone;
    }
    QByteArray choose(const Platform::ChooserRequest&) override { return {}; }
    int shown = 0;
};

void line(const char* what, int files, double value, const char* unit)
{
    std::printf("%-36s %7d items %10.3f %s\n", what, files, value, unit);
    std::fflush(stdout);
}

// The file-system calls made between two readings, per row.
class CallsPerRow
{
public:
    CallsPerRow() : start_(Platform::fsCallCounts()) {}
    void print(const char* phase, int files, int rows) const
    {
        const Platform::FsCallCounts now = Platform::fsCallCounts();
        quint64 other = 0;
        QByteArray kinds;
        for (int k = 1; k < Platform::kFsCallKinds; ++k) {
            const quint64 n = now[size_t(k)] - start_[size_t(k)];
            other += n;
            if (n != 0)
                kinds += QByteArray(" ") + Platform::fsCallName(Platform::FsCall(k)) + ' ' +
                         QByteArray::number(double(n) / rows, 'f', 2);
        }
        const quint64 status = now[0] - start_[0];
        std::printf("%-36s %7d items %10.3f status reads/row, %.3f other calls/row:%s\n", phase, files,
                    double(status) / rows, double(other) / rows, kinds.constData());
        std::fflush(stdout);
    }

private:
    Platform::FsCallCounts start_;
};

// The calling thread's processor time so far, user and system, in seconds: steadier than the clock on a
// shared machine, and it leaves out the waits between slices.
std::pair<double, double> threadCpu()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

double peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The settings of a user who declared a donation, checks for updates by hand, has folders walked, keeps
// the list and the options after a pass, and renames with a numbered prefix and blanks made "_".
QByteArray settingsFile()
{
    Settings::ReadContext context;
    context.DateDuJour = QDateTime::currentDateTime();
    context.screens = {QRect(0, 0, 1920, 1080)};
    Settings::SettingsModel m = Settings::readSettings({}, context, Settings::FileState::Missing);
    m.app.DateDuJour = context.DateDuJour;
    m.app.DejaDonne = true;
    m.app.AutoCheckUpdt = false;
    m.winMain.CheckBoxContDoss = true;
    m.winMain.MemButDelList = 0;
    m.winMain.MemButResReg = 0;
    m.winMain.CheckBoxPrefix = true;
    m.winMain.MemPrefix = QStringLiteral("IMG-::::::_");
    m.winMain.CheckBoxRemplTxt = true;
    m.winMain.MemTextArech = QStringLiteral(": ");
    m.winMain.MemTextArempl = QStringLiteral("_");
    m.winMain.AjSec = 3600;
    return Settings::writeSettings(m);
}

bool writeFile(const QByteArray& path, const QByteArray& content)
{
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// top/"dossier é A"/"sous dossier B"/"fichier à N été.txt", 100 files a folder, 10 folders a level.
QByteArray makeTree(const QByteArray& root, int files)
{
    const QByteArray top = root + "/arbre " + QByteArray::number(files);
    for (int i = 0; i < files; ++i) {
        const QByteArray folder = top + "/dossier é " + QByteArray::number(i / 1000) + "/sous dossier " +
                                  QByteArray::number(i / 100);
        if (i % 100 == 0 && !QDir().mkpath(QFile::decodeName(folder)))
            return {};
        const QByteArray file = folder + "/fichier à " + QByteArray::number(i) + " été.txt";
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return {};
        ::close(fd);
    }
    return top;
}

// The floor of the walk: every entry read and lstat'ed, relative to its open folder.
qint64 floorWalk(int folderFd)
{
    DIR* d = fdopendir(folderFd);
    if (!d) {
        ::close(folderFd);
        return 0;
    }
    qint64 entries = 0;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
            continue;
        struct stat st
        {
        };
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        ++entries;
        if (S_ISDIR(st.st_mode)) {
            const int sub = openat(dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                entries += floorWalk(sub);
        }
    }
    closedir(d);
    return entries;
}

struct Rename1
{
    QByteArray from;
    QByteArray to;
};

// The floor of the pass: the renames the preview announces, files first and the folder last so that every
// path stays valid, each by one renameat2 call. Undone afterwards, untimed.
double floorRenames(const FileList::FileListModel& model, bool* ok)
{
    QList<Rename1> renames;
    for (int r = 0; r < model.rows(); ++r) {
        const QByteArray from = model.elementOfRow(r).path();
        const QByteArray to =
            from.left(from.lastIndexOf('/') + 1) + QFile::encodeName(model.cell(r, FileList::ColNomComplet));
        if (from != to)
            renames.append({from, to});
    }
    std::stable_sort(renames.begin(), renames.end(), [](const Rename1& a, const Rename1& b) {
        return a.from.count('/') > b.from.count('/');
    });
    *ok = true;
    QElapsedTimer timer;
    timer.start();
    for (const Rename1& r : std::as_const(renames)) {
        if (renameat2(AT_FDCWD, r.from.constData(), AT_FDCWD, r.to.constData(), RENAME_NOREPLACE) != 0)
            *ok = false;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    for (auto it = renames.crbegin(); it != renames.crend(); ++it) {
        if (renameat2(AT_FDCWD, it->to.constData(), AT_FDCWD, it->from.constData(), RENAME_NOREPLACE) != 0)
            *ok = false;
    }
    return seconds;
}

// Watches the event loop: the longest time between two turns since the last reset.
class Heartbeat
{
public:
    Heartbeat()
    {
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = qMax(longest_, beat_.restart()); });
        beat_.start();
        timer_.start();
    }
    void reset()
    {
        longest_ = 0;
        beat_.restart();
    }
    // The gap running now counts too: a phase's last slice ends when its signal comes, before a beat.
    qint64 longestMs() const { return qMax(longest_, beat_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer beat_;
    qint64 longest_ = 0;
};

// Seconds from the action to the signal.
template <typename Sender, typename Signal>
double timed(Sender* sender, Signal signal, const std::function<void()>& action)
{
    QEventLoop loop;
    bool fired = false;
    const QMetaObject::Connection c = QObject::connect(sender, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    action();
    if (!fired)
        loop.exec();
    QObject::disconnect(c);
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorthanel"));
    QApplication::setQuitOnLastWindowClosed(false);
    const int largest = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    QTemporaryDir tmp(QDir::currentPath() + QStringLiteral("/bench-mainroad-XXXXXX"));
    const QByteArray root = QFile::encodeName(tmp.path());
    Platform::DataFolders folders;
    for (const char* name : {"appdata", "prefs", "machine"})
        QDir().mkpath(QFile::decodeName(root + '/' + name));
    folders.applicationData = Platform::FileItem(root + "/appdata");
    folders.preferences = Platform::FileItem(root + "/prefs");
    folders.machineData = Platform::FileItem(root + "/machine");
    Platform::setDataFolders(&folders);
    QDir().mkpath(QFile::decodeName(root + "/appdata/fr.Halvetry.Vorthanel Datas"));
    if (!writeFile(root + "/appdata/fr.Halvetry.Vorthanel Datas/" + Settings::kSettingsFileName,
                   settingsFile())) {
        std::fprintf(stderr, "cannot write the settings file\n");
        return 1;
    }

    // The program as main() starts it, with silent seams: no sound, no blocking dialog.
    ReportingDialogs dialogs;
    Platform::seams().dialogs = &dialogs;
    Shell::installShell();
    Shell::App_Event_Opening();
    WinMain* w = WinMain::instanceIfExists();
    if (!w || !w->isVisible() || !Fncts::AinitProg) {
        std::fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    FileList::FileListController& list = FileList::WinMainFileList::instanceIfExists()->controller();
    Rename::WinMainRename* rename = Rename::WinMainRename::instanceIfExists();
    Heartbeat heart;

    for (int files = 1000; files <= largest; files *= 10) {
        const QByteArray top = makeTree(root, files);
        if (top.isEmpty()) {
            std::fprintf(stderr, "cannot build the tree\n");
            return 1;
        }

        QElapsedTimer floorTimer;
        floorTimer.start();
        const qint64 entries = floorWalk(::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const double floorWalkS = double(floorTimer.nsecsElapsed()) / 1e9;

        // Intake: the tree opened as a document, to the idle program with every row previewed.
        double walkS = 0;
        QElapsedTimer intakeTimer;
        const QMetaObject::Connection firstRows =
            QObject::connect(&list.model(), &QAbstractItemModel::rowsInserted, [&] {
                if (walkS == 0)
                    walkS = double(intakeTimer.nsecsElapsed()) / 1e9;
            });
        heart.reset();
        const CallsPerRow intakeCalls;
        intakeTimer.start();
        const double intakeS = timed(&list.intake(), &FileList::IntakeController::intakeEnded,
                                     [&] { Shell::AppCommands::openDocuments({top}, false); });
        QObject::disconnect(firstRows);
        const qint64 intakeSlice = heart.longestMs();
        const int rows = list.model().rows();
        if (rows != files + 1) {
            std::fprintf(stderr, "expected %d rows, found %d\n", files + 1, rows);
            return 1;
        }
        const double intakeMemory = peakMemoryMiB();
        intakeCalls.print("intake calls", files, rows);
        // The walk meets the folders too: the opened one and every one below it.
        intakeCalls.print("intake calls per walked item", files, int(entries) + 1);

        // Preview: the name case changed, every row previewed again with all the options.
        RadioGroup* casse = w->RadGrpCasseNom;
        QRadioButton* other = casse->item(casse->SelectedIndex() == 1 ? 2 : 1);
        heart.reset();
        const CallsPerRow previewCalls;
        const double previewS = timed(rename, &Rename::WinMainRename::passEnded, [other] { other->click(); });
        const qint64 previewSlice = heart.longestMs();
        previewCalls.print("preview calls", files, rows);
        const double previewMemory = peakMemoryMiB();

        bool floorOk = false;
        const double floorRenamesS = floorRenames(list.model(), &floorOk);
        if (!floorOk) {
            std::fprintf(stderr, "the plain renames failed\n");
            return 1;
        }

        // The processing pass, by the button.
        heart.reset();
        const CallsPerRow passCalls;
        const std::pair<double, double> cpuBefore = threadCpu();
        const double passS =
            timed(rename, &Rename::WinMainRename::passEnded, [w] { w->PushButtTraiter->click(); });
        const std::pair<double, double> cpuAfter = threadCpu();
        const qint64 passSlice = heart.longestMs();
        const double passMemory = peakMemoryMiB();
        passCalls.print("pass calls (prefix)", files, rows);
        if (dialogs.shown != 0 || QFile::exists(QFile::decodeName(top))) {
            std::fprintf(stderr, "the pass did not rename everything\n");
            return 1;
        }

        // The same rows renamed again, their dates shifted and locked; then renamed once more, unlocked.
        const auto choose = [rename](RadioGroup* group, int index) {
            timed(rename, &Rename::WinMainRename::passEnded, [group, index] { group->item(index)->click(); });
        };
        const auto passWith = [&](const char* what, qint64* slice) {
            heart.reset();
            const CallsPerRow calls;
            const double s =
                timed(rename, &Rename::WinMainRename::passEnded, [w] { w->PushButtTraiter->click(); });
            *slice = heart.longestMs();
            calls.print(what, files, rows);
            if (dialogs.shown != 0) {
                std::fprintf(stderr, "the pass showed a dialog\n");
                return -1.0;
            }
            return s;
        };
        choose(w->RadGrpModifDate, 2);
        choose(w->RadGrpVerrouil, 2);
        qint64 datedSlice = 0;
        const double datedS = passWith("pass calls (prefix, date, lock)", &datedSlice);
        choose(w->RadGrpModifDate, 0);
        choose(w->RadGrpVerrouil, 1);
        qint64 unlockSlice = 0;
        const double unlockS = passWith("pass calls (prefix, unlock)", &unlockSlice);
        choose(w->RadGrpVerrouil, 0);
        if (datedS < 0 || unlockS < 0)
            return 1;

        line("floor walk (readdir/lstat)", files, floorWalkS, "s");
        line("floor renames (renameat2)", files, floorRenamesS, "s");
        line("intake (open to idle)", files, intakeS, "s");
        line("  of which the walk", files, walkS, "s");
        line("  walk over floor walk", files, walkS / floorWalkS, "x");
        line("  intake over floor walk", files, intakeS / floorWalkS, "x");
        line("  longest slice", files, double(intakeSlice), "ms");
        line("preview (all rows)", files, previewS, "s");
        line("  preview over floor walk", files, previewS / floorWalkS, "x");
        line("  longest slice", files, double(previewSlice), "ms");
        const auto passLines = [&](const char* what, const char* ratio, double seconds, qint64 slice) {
            line(what, files, seconds, "s");
            line(ratio, files, seconds / floorRenamesS, "x");
            line("  longest slice", files, double(slice), "ms");
        };
        passLines("pass (Traiter)", "  pass over floor renames", passS, passSlice);
        line("  pass processor time, user", files, cpuAfter.first - cpuBefore.first, "s");
        line("  pass processor time, system", files, cpuAfter.second - cpuBefore.second, "s");
        passLines("pass with date and lock", "  over floor renames", datedS, datedSlice);
        passLines("pass with unlock", "  over floor renames", unlockS, unlockSlice);
        line("whole road over floor walk + renames", files,
             (intakeS + previewS + passS) / (floorWalkS + floorRenamesS), "x");
        line("peak memory up to the preview", files, previewMemory, "MiB");
        line("peak memory up to the intake's end", files, intakeMemory, "MiB");
        line("peak memory up to the pass", files, passMemory, "MiB");
        line("peak memory", files, peakMemoryMiB(), "MiB");
        if (entries != files + files / 100 + (files + 999) / 1000)
            std::fprintf(stderr, "the floor walk met %lld entries\n", static_cast<long long>(entries));

        w->ResetListe(true);
        for (const QString& name :
             QDir(QFile::decodeName(root)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (name.startsWith(QLatin1String("IMG-"), Qt::CaseInsensitive))
                QDir(QFile::decodeName(root) + QLatin1Char('/') + name).removeRecursively();
        }
    }
    delete w;
    return 0;
}
