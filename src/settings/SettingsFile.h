#pragma once
// Loads and saves "Vorthanel Prefs.txt" in the data folder: reads the file's bytes, hands the lines to
// the codec, applies the sound volume and the help-tag flag, and writes the file back whole.
// Finding the data folder, and copying the model into and out of the windows, are the callers' business.

#include "SettingsCodec.h"
#include "SettingsModel.h"

#include <QString>

namespace Settings {

// Beyond this size a file is read up to it and counts as a read that failed partway.
inline constexpr qint64 kMaxSettingsBytes = 64 * 1024 * 1024;

struct LoadResult
{
    SettingsModel model;
    FileState state = FileState::Missing;
    // True when the file was missing or could not be read whole: the caller shows its first-run welcome.
    bool firstRun = true;
    QString errorString;
};

// Reads the settings of the data folder. A read that fails, wholly or partway, gives three beeps and a
// self-check message, and what was read before the failure is applied. Sets the sound volume
// (soundVolume()) and Fncts::AffHelpTag from the result.
LoadResult loadSettings(const QString& dataFolder, const ReadContext& context,
                        qint64 maxBytes = kMaxSettingsBytes);

struct SaveOptions
{
    // Running as the administrator: the data folder must be safe from other users.
    bool administrator = false;
    // The load of this run failed partway: keep the old file as "Vorthanel Prefs.txt.bak" first, so
    // that the settings it held beyond the failure are not lost.
    bool keepBackup = false;
};

enum class SaveStatus {
    Written,
    FolderUnavailable, // the data folder is missing and cannot be made, or is unsafe
    BackupFailed,      // the old file could not be kept: it was left as it was
    WriteFailed        // the new file could not be written whole: the old one is as it was
};

struct SaveResult
{
    SaveStatus status = SaveStatus::WriteFailed;
    QString errorString;
    bool ok() const { return status == SaveStatus::Written; }
};

// Writes the whole file. A failure gives three beeps and the self-check message saying that the file
// could not be written; the result tells which step failed.
SaveResult saveSettings(const QString& dataFolder, const SettingsModel& model, const SaveOptions& options);

} // namespace Settings
