/*
 * Loads and saves the settings file in a data folder. loadSettings clears leftover temporary
 * copies, reads the bytes through readFileBytes, splits them into lines and hands them to
 * readSettings. It then pushes the sound volume and the help-tag flag out to shared state.
 * saveSettings opens the folder with DataFolderWriter, keeps a backup when asked, then writes the
 * codec's bytes whole, stopping at the first step that fails.
 */
#include "SettingsFile.h"

#include "AtomicWrite.h"
#include "DataFileWriter.h"
#include "DevCheck.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FontTables.h"
#include "SettingsForms.h"
#include "SoundVolume.h"

#include <QFile>

#include <cerrno>
#include <cstring>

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

// An empty folder counts as a failed read rather than a missing file, so the caller still beeps.
// Only ENOENT means the file is absent; any other error gives ReadFailed and keeps whatever bytes
// came back.
FileBytes readFileBytes(const QString& folder, qint64 maxBytes)
{
    FileBytes r;
    if (folder.isEmpty()) {
        r.state = FileState::ReadFailed;
        r.errorString = QStringLiteral("No data folder");
        return r;
    }
    const Platform::FileItem file =
        Platform::FileItem::fromLocalPath(folder).child(QFile::encodeName(settingsFileName()));
    int error = 0;
    r.bytes = Platform::readWholeFile(file, &error, maxBytes);
    if (error == 0)
        r.state = FileState::Read;
    else
        r.state = error == ENOENT ? FileState::Missing : FileState::ReadFailed;
    if (error != 0)
        r.errorString = systemError(error);
    return r;
}

} // namespace

LoadResult loadSettings(const QString& dataFolder, const ReadContext& context, qint64 maxBytes)
{
    // A save killed midway leaves its complete temporary copy behind; the next start clears them away.
    if (!dataFolder.isEmpty()) {
        const Platform::FileItem folder = Platform::FileItem::fromLocalPath(dataFolder);
        Platform::removeStaleTemporaries(folder, kSettingsFileName);
        // The font list file shares the folder, so its stale copies are cleared here too, before
        // any file is read.
        Platform::removeStaleTemporaries(folder, Fncts::FontListFileName);
    }
    FileBytes file = readFileBytes(dataFolder, maxBytes);
    if (file.state == FileState::ReadFailed) {
        Fncts::BeepNbT(3);
        Fncts::DevCheckMessage(QStringLiteral("PrefsCharger, problem while reading file!"));
    }
    // After a failed read the last line may be cut short; only whole lines are applied.
    const QStringList lines = Forms::splitLines(file.bytes, file.state == FileState::Read);
    // Once split, the bytes are no longer needed; clearing them frees the memory before the model
    // is built.
    file.bytes.clear();

    LoadResult r;
    r.model = readSettings(lines, context, file.state);
    r.state = file.state;
    // Missing and ReadFailed both count as a first run, so a partly read file still brings the
    // welcome.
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
    DataFolderWriter folder;
    // step always holds the last step that ran, so the errorString copied below comes from
    // whichever step stopped the save.
    WriteOutcome step = folder.open(dataFolder, options.administrator);
    if (!step.ok) {
        r.status = SaveStatus::FolderUnavailable;
    } else {
        if (options.keepBackup) {
            step = folder.keepBackup(name);
            if (!step.ok)
                r.status = SaveStatus::BackupFailed;
        }
        // A failed backup skips the write, so the old file stays as it was.
        if (step.ok) {
            step = folder.writeFileWhole(name, writeSettings(model));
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
