#pragma once
// WinMain.InfoHash and WinMain.CreerFichTxtHash over the file list: the walk over the selected rows with
// one dialog per row (the checksum against the clipboard, or the information sheet), and the run over the
// checksum text files of a chosen folder. Digests run on a worker while the program shows itself busy
// (the Esc key stops them); the dialogs come from the GUI thread between digests, never a nested loop. A
// digest that ends while another dialog is up waits for it to close. The walk follows the rows it took at
// its start, wherever the list moves them meanwhile.

#include "ChecksumFiles.h"
#include "ClipboardCheck.h"
#include "Digests.h"

#include "FileItem.h"

#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace FileList {
class FileListController;
}

namespace Checksums {

// The settings the two commands read, and the one they write.
struct ChecksumSettings
{
    std::function<QString()> normalAlgo;  // App.TnrmCryptHash
    std::function<QString()> specialAlgo; // App.TspcCryptHash
    std::function<QString()> folderPath;  // App.DossHashPath
    std::function<void(const QString&)> setFolderPath;
};

// The program's idle state around a worker: busy while it runs, idle again after, and a stop request
// cleared at both ends.
class BusyScope
{
public:
    explicit BusyScope(FileList::FileListController& list);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    FileList::FileListController& list_;
    bool savedMenu_;
};

class InfoHashWalk final : public QObject
{
    Q_OBJECT
public:
    // Starts a walk unless one (or a checksum-file run) is already under way; the object deletes itself
    // after finished().
    static InfoHashWalk* InfoHash(FileList::FileListController& list, bool info,
                                  const ChecksumSettings& settings);
    static bool running();

Q_SIGNALS:
    void finished();

private:
    // A selected row as the walk took it at its start: its element number, and where it stood then.
    struct TakenRow
    {
        qint64 number = 0;
        int row = 0;
    };

    InfoHashWalk(FileList::FileListController& list, bool info, const QString& normalAlgo);
    void readClipboard(const QString& normalAlgo);
    void takeSelectedRows();
    int currentRowOf(const TakenRow& taken);
    void resume();
    enum class Next { Row, Wait, End };
    Next visitRow(int row);
    Next checksumStep(const Platform::FileItem& item);
    Next infoStep(int row, const Platform::FileItem& item, const QString& colExt);
    void digestDone();
    void finish();

    FileList::FileListController& list_;
    bool info_;
    QString clipboard_;
    CandidateOrder order_;
    QList<TakenRow> taken_;
    qsizetype next_ = 0;
    QHash<qint64, int> rowOfNumber_;
    bool metSelected_ = false;
    QString displayName_;
    std::unique_ptr<BusyScope> busy_;
    QFutureWatcher<DigestResult> watcher_;
};

class ChecksumFilesRun final : public QObject
{
    Q_OBJECT
public:
    static ChecksumFilesRun* CreerFichTxtHash(FileList::FileListController& list,
                                              const ChecksumSettings& settings);

Q_SIGNALS:
    void finished();

private:
    explicit ChecksumFilesRun(FileList::FileListController& list);
    void done();

    FileList::FileListController& list_;
    std::unique_ptr<BusyScope> busy_;
    QFutureWatcher<FilesRunResult> watcher_;
};

} // namespace Checksums
