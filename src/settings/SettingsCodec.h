#pragma once
// The settings file's format: the 82 keys in their order, what each key's line reads into the model and
// what it writes from it, the defaults, and the steps that follow the reading of the lines.
// Finding, reading and writing the file on disk is SettingsFile's business.

#include "SettingsModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace Settings {

inline constexpr char kSettingsFileName[] = "Vorthanel Prefs.txt";
inline constexpr char kSeparator[] = " :@: ";

// What reading needs to know of the world.
struct ReadContext
{
    // This launch's date and time.
    QDateTime DateDuJour;
    // The screens' rectangles, the main display first.
    QList<QRect> screens;
    QSize winMainMinimum{820, 560};
    QSize winIcDossSize{488, 404};
};

// The current date and time and the screens of the screen seam.
ReadContext currentReadContext();

enum class FileState {
    Missing,   // first run: the extension table takes its built-in rows
    Read,      // read whole
    ReadFailed // read partway or not at all: the lines read are applied like a whole file
};

// Applies the lines of a settings file over the defaults, then runs every step that follows the lines.
// Never fails: a value a key refuses leaves its default. A beep marks find and replacement lists of
// different lengths; a self-check message marks a repeated check-mark list.
SettingsModel readSettings(const QStringList& lines, const ReadContext& context, FileState state);

// The whole file: 82 lines in key order, each key, " :@: ", the value and a line feed.
QByteArray writeSettings(const SettingsModel& model);

// The 82 written keys, in file order.
const QStringList& settingsKeys();

} // namespace Settings
