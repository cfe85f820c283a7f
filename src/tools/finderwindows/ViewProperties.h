#pragma once
// The folder-window settings script on Linux: the choices become the per-folder view properties that
// KDE's file manager reads when it opens a folder (a small INI text with a [Dolphin] group). They go into
// the folder's .directory when that file already holds such a group (the file manager prefers it), else
// into the folder's extended attribute. Every entry not set is kept; the folder is reached without
// following a link and both targets are replaced whole. The toolbar and the text size have no per-folder
// form there and are left alone.

#include "BundleScripts.h"
#include "IconViewSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace FinderWindows {

inline constexpr char kViewPropertiesXattr[] = "user.kde.fm.viewproperties#1";
inline constexpr char kDirectoryFile[] = ".directory";

// What one call changes; an unset member is left as the folder has it.
struct ViewChanges
{
    std::optional<int> viewMode; // 0 icons with names below, 2 compact with names beside
    std::optional<bool> previewsShown;
    std::optional<bool> sizeShown; // the size role under the icons
    std::optional<QByteArray> sortRole;
    std::optional<int> zoomLevel; // of the icon mode
    bool isEmpty() const { return !viewMode && !previewsShown && !sizeShown && !sortRole && !zoomLevel; }
    bool operator==(const ViewChanges&) const = default;
};

// The choices carried by the script's twelve texts; none, with the reason, for a text out of its range.
std::optional<IconViewSettings> settingsFromArgs(const QStringList& args, QString* failure);

// The icon mode's zoom level whose icon size is nearest (the smaller one on a tie).
int zoomLevelFor(int iconSize);

// onlyFolders: the folder holds visible entries and all of them are folders.
ViewChanges viewChangesFor(const IconViewSettings& settings, bool onlyFolders);

// True when the INI text has a [Dolphin] group.
bool hasDolphinGroup(const QByteArray& ini);

// The INI text with the changes made in its [Dolphin] group (made when missing, with Version=4) and its
// Timestamp set, every other line kept as it was; the text unchanged when there is nothing to change.
QByteArray mergeViewProperties(const QByteArray& ini, const ViewChanges& changes, const QDateTime& now);

// Applies the choices to the folder at the absolute path: 0 when written (or nothing to write), else the
// errno value of the failure (ESTALE: the .directory read was replaced meanwhile). A .directory is
// rewritten only while it is the file that was read.
int writeViewPropertiesError(const QByteArray& folderPath, const IconViewSettings& settings);
// The same, answered as the script answers: " ", else a text saying what failed.
QString writeViewProperties(const QByteArray& folderPath, const IconViewSettings& settings);

// Called between the reading of a folder's .directory and its rewriting: tests put another file there.
std::function<void(const QByteArray& folderPath)>& beforeDirectoryFileReplaced();

// The script stand-ins installed at start-up: the settings through writeViewProperties, and a refresh
// that has nothing to do (Linux file managers watch their folders).
class ViewPropertiesScripts final : public Fncts::FolderWindowScripts
{
public:
    QString manageFenetr(const QStringList& params) override;
    Fncts::FolderSettingsAnswer applyFolderSettings(const QStringList& params) override;
    QString majIconesFenetres(const QStringList& params) override;
};

} // namespace FinderWindows
