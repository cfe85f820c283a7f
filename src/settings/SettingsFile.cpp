#include "SettingsFile.h"

#include "DataFileWriter.h"
#include "DevCheck.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "SettingsForms.h"
#include "SoundVolume.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Settings {

namespace {

QString settingsFileName()
{
    return QString::fromLatin1(kSettingsFileName);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct FileBytes
{
    FileState state = FileState::Missing;
    QByteArray bytes;
    QString errorString;
};

FileBytes readFileBytes(const QString& folder, qint64 maxBytes)
{
    FileBytes r;
    if (folder.isEmpty()) {
        r.state = FileState::ReadFailed;
        r.errorString = QStringLiteral("No data folder");
        return r;
    }
    const QByteArray path = QFile::encodeName(folder) + '/' + QFile::encodeName(settingsFileName());
    // Non-blocking, so that a pipe in the file's place cannot hang the start-up.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        r.state = error == ENOENT ? FileState::Missing : FileState::ReadFailed;
        r.errorString = systemError(error);
        return r;
    }
    r.state = FileState::Read;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.state = FileState::ReadFailed;
        r.errorString = QStringLiteral("Not a file");
        ::close(fd);
        return r;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.state = FileState::ReadFailed;
            r.errorString = systemError(errno);
            break;
        }
        if (n == 0)
            break;
        if (r.bytes.size() + n > maxBytes) {
            r.bytes.append(buffer, qsizetype(maxBytes - r.bytes.size()));
            r.state = FileState::ReadFailed;
            r.errorString = QStringLiteral("File too large");
            break;
        }
        r.bytes.append(buffer, n);
    }
    ::close(fd);
    return r;
}

} // namespace

LoadResult loadSettings(const QString& dataFolder, const ReadContext& context, qint64 maxBytes)
{
    FileBytes file = readFileBytes(dataFolder, maxBytes);
    if (file.state == FileState::ReadFailed) {
        Fncts::BeepNbT(3);
        Fncts::DevCheckMessage(QStringLiteral("PrefsCharger, problem while reading file!"));
    }
    // After a failed read the last line may be cut short; only whole lines are applied.
    const QStringList lines = Forms::splitLines(file.bytes, file.state == FileState::Read);
    file.bytes.clear();

    LoadResult r;
    r.model = readSettings(lines, context, file.state);
    r.state = file.state;
    r.firstRun = file.state != FileState::Read;
    r.errorString = file.errorString;
    soundVolume().DefVolSon(r.model.app.VolumeSonore, true);
    Fncts::AffHelpTag = r.model.app.AffHelpTag;
    return r;
}

SaveResult saveSettings(const QString& dataFolder, const SettingsModel& model, const SaveOptions& options)
{
    SaveResult r;
    const QString name = settingsFileName();
    WriteOutcome step = prepareDataFolder(dataFolder, options.administrator);
    if (!step.ok) {
        r.status = SaveStatus::FolderUnavailable;
    } else {
        if (options.keepBackup) {
            step = keepBackup(dataFolder, name);
            if (!step.ok)
                r.status = SaveStatus::BackupFailed;
        }
        if (step.ok) {
            step = writeFileWhole(dataFolder, name, writeSettings(model));
            r.status = step.ok ? SaveStatus::Written : SaveStatus::WriteFailed;
        }
    }
    r.errorString = step.errorString;
    if (!r.ok()) {
        Fncts::BeepNbT(3);
        Fncts::DevCheckMessage(QStringLiteral("PrefsSauver, problem while writing file!"));
    }
    return r;
}

} // namespace Settings
