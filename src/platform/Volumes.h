#pragma once
// The mounted volumes and the volume of an item: the file system mounted at the longest prefix of the
// item's path. A volume is named by its label, else by its mount point's last component; the unlabelled
// root file system has one fixed name. The list can be replaced for tests.

#include "FileItem.h"

#include <QList>
#include <QString>

namespace Platform {

// The name of the root file system when it has no label.
inline constexpr char16_t RootVolumeName[] = u"Linux";

struct Volume
{
    QByteArray mountPoint; // absolute native path
    QString name;
    bool visible = true;  // mounted and ready
    bool readable = true; // its root can be listed

    FileItem root() const { return FileItem(mountPoint); }
    bool operator==(const Volume&) const = default;
};

class VolumeSource
{
public:
    virtual ~VolumeSource() = default;
    // The root file system first.
    virtual QList<Volume> volumes() const = 0;
};

// The volumes in force: the installed source, else the real mounts (re-read at most once a second).
QList<Volume> mountedVolumes();
// Tests install their own list; null puts the real one back.
void setVolumeSource(const VolumeSource* source);

// The volume holding the item, by the longest mount-point prefix of its path; a default Volume for null.
Volume volumeOf(const FileItem& item);
Volume volumeOf(const FileItem& item, const QList<Volume>& volumes);

} // namespace Platform
