/*
 * Builds the volume list from the system's mount table, or returns the list of an installed source
 * instead, and finds the volume a path lies on. readMounts turns each mounted folder into a
 * Volume, keeps only the first entry of a repeated mount point and puts the root first, making one
 * up when the table has none. mountedVolumes caches that list for about a second behind a mutex.
 * volumeOf picks the volume whose mount point is the longest prefix of the item's path, matching
 * only at a component boundary.
 */
#include "Volumes.h"

#include "CountedCalls.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Read without the cache mutex, so installing or clearing a source takes effect on the next call;
// the pointer is not owned here and must stay valid while installed.
std::atomic<const VolumeSource*> installedSource{nullptr};

QString nameOf(const QStorageInfo& info, const QByteArray& mountPoint)
{
    const QString label = info.name();
    if (!label.isEmpty())
        return label;
    if (mountPoint == "/")
        return QString::fromUtf16(RootVolumeName);
    // Otherwise the mount point's last component: "/mnt/data" gives "data".
    return QString::fromUtf8(mountPoint.mid(mountPoint.lastIndexOf('/') + 1));
}

QList<Volume> readMounts()
{
    QList<Volume> out;
    Volume root;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        const QByteArray mountPoint = FileItem::fromLocalPath(info.rootPath()).path();
        struct stat st;
        // Files bind-mounted in a container (/etc/hosts) are no volumes.
        if (mountPoint.isEmpty() || sys::stat(mountPoint.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        Volume v;
        v.mountPoint = mountPoint;
        v.name = nameOf(info, mountPoint);
        v.visible = info.isValid() && info.isReady();
        v.readable = sys::access(mountPoint.constData(), R_OK | X_OK) == 0;
        // The root is held apart so that it can be put first whatever its place in the table.
        if (mountPoint == "/")
            root = v;
        else if (!std::any_of(out.cbegin(), out.cend(),
                              [&](const Volume& o) { return o.mountPoint == mountPoint; }))
            out.append(v);
    }
    // No usable "/" entry: a root with the fixed name and the default visible and readable flags
    // stands in.
    if (root.mountPoint.isEmpty()) {
        root.mountPoint = QByteArrayLiteral("/");
        root.name = QString::fromUtf16(RootVolumeName);
    }
    out.prepend(root);
    return out;
}

} // namespace

QList<Volume> mountedVolumes()
{
    if (const VolumeSource* s = installedSource.load())
        return s->volumes();
    // Colon paths are written for every row of a long list: reading the mount table each time would
    // cost more than the rest of the work.
    static QMutex mutex;
    static QList<Volume> cached;
    static QElapsedTimer age;
    QMutexLocker lock(&mutex);
    // The timer is invalid before the first call, so the first call always reads; after that, a
    // list older than 1000 ms is read again.
    if (!age.isValid() || age.elapsed() > 1000) {
        cached = readMounts();
        age.start();
    }
    return cached;
}

void setVolumeSource(const VolumeSource* source)
{
    installedSource.store(source);
}

Volume volumeOf(const FileItem& item, const QList<Volume>& volumes)
{
    if (item.isNull())
        return {};
    const QByteArray& path = item.path();
    const Volume* best = nullptr;
    for (const Volume& v : volumes) {
        const QByteArray& mp = v.mountPoint;
        // "/" holds every path; otherwise the path must equal the mount point or continue with '/'
        // right after it, so /mnt/a holds /mnt/a/x but not /mnt/ab. at() is in range because the
        // path is then longer than the mount point.
        const bool under = mp == "/" || path == mp || (path.startsWith(mp) && path.at(mp.size()) == '/');
        // The longest mount point wins; of two the same length, the first listed is kept.
        if (under && (!best || mp.size() > best->mountPoint.size()))
            best = &v;
    }
    return best ? *best : Volume{};
}

Volume volumeOf(const FileItem& item)
{
    return volumeOf(item, mountedVolumes());
}

} // namespace Platform
