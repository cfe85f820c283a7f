#include "ColonPath.h"

#include "FnctsFiles.h"
#include "Volumes.h"

#include <QStringBuilder>
#include <QStringList>

namespace Fncts {

namespace {

QString nfc(const QString& s)
{
    return s.normalized(QString::NormalizationForm_C);
}

// The entry of the folder that the colon-path level names: the exact bytes when they exist, else the
// single entry whose display form in NFC is that level. Several such entries match none, so an ambiguous
// level never picks one of them. The result may not exist.
FileItem childForLevel(const FileItem& folder, const QString& level)
{
    const FileItem exact = folder.child(level);
    if (exact.isNull() || exact.exists())
        return exact;
    FileItem found;
    for (const FileItem& c : folder.children()) {
        if (nfc(c.name()) == level) {
            if (!found.isNull())
                return exact;
            found = c;
        }
    }
    return found.isNull() ? exact : found;
}

bool acceptablePart(const QString& part)
{
    return part != QLatin1String(".") && part != QLatin1String("..") && !part.contains(QChar(0));
}

// The folder reached from the volume's root through the middle parts, or null when a level is missing.
FileItem descend(const Platform::Volume& volume, const QStringList& middle)
{
    FileItem level = volume.root();
    for (const QString& part : middle) {
        if (part.isEmpty())
            return {};
        level = childForLevel(level, part);
        if (level.isNull() || !level.exists())
            return {};
    }
    return level;
}

} // namespace

QString Naff(const QString& name, bool toDisplay, bool normalise)
{
    QString out = name;
    if (!toDisplay)
        return out.replace(QLatin1Char('/'), QLatin1Char(':'));
    out.replace(QLatin1Char(':'), QLatin1Char('/'));
    return normalise ? nfc(out) : out;
}

namespace {

// The colon path of an item whose kind the caller knows: nothing is read of the item itself.
QString colonPathOf(const FileItem& item, bool colon)
{
    const Platform::Volume volume = Platform::volumeOf(item);
    QString text = Naff(volume.name, true, true);
    const QByteArray& path = item.path();
    const qsizetype start = volume.mountPoint == "/" ? 1 : volume.mountPoint.size() + 1;
    if (start < path.size()) {
        for (const QByteArray& level : path.mid(start).split('/'))
            text += QLatin1Char(':') + Naff(QString::fromUtf8(level), true, true);
    }
    if (colon)
        text += QLatin1Char(':');
    return text;
}

} // namespace

QString AbsPath_f(const FileItem& item, bool trailingColon)
{
    if (item.isNull())
        return {};
    return colonPathOf(item, trailingColon && item.isFolder());
}

QString AbsPathCache::text(const FileItem& item, bool isFolder)
{
    // A mount point is a folder, and nothing but a folder can be one: any other item shares its folder's
    // volume.
    if (!item.hasParent())
        return AbsPath_f(item, true);
    // The caller's read tells a folder: its trailing colon needs no other.
    if (isFolder)
        return colonPathOf(item, true);
    // The folder's path and the name are looked at in place: a pass hands back rows by the thousand.
    const QByteArrayView path(item.path());
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArrayView folder = slash == 0 ? QByteArrayView("/") : path.first(slash);
    if (folder != QByteArrayView(folder_) || !age_.isValid() || age_.elapsed() > 1000) {
        const FileItem parent = item.parent();
        folderText_ = AbsPath_f(parent, false);
        folder_ = parent.path();
        age_.start();
    }
    // Made to its exact size: a list keeps one per row.
    return folderText_ % QChar(u':') % Naff(QString::fromUtf8(path.sliced(slash + 1)), true, true);
}

FileItem GetFitemAbsPath(const QString& text, bool resolve)
{
    QString whole = text;
    if (whole.endsWith(QLatin1Char(':')))
        whole.chop(1);
    whole = nfc(whole);
    if (whole.isEmpty())
        return {};
    QStringList parts = whole.split(QLatin1Char(':'));
    for (QString& part : parts) {
        part.replace(QLatin1Char('/'), QLatin1Char(':'));
        if (!acceptablePart(part))
            return {};
    }
    const QString volumeName = parts.constFirst();
    if (volumeName.isEmpty())
        return {};
    const QStringList middle = parts.mid(1, qMax(qsizetype(0), parts.size() - 2));
    const bool hasLast = parts.size() >= 2;
    const QString last = hasLast ? parts.constLast() : QString();

    QList<Platform::Volume> candidates;
    const QList<Platform::Volume> all = Platform::mountedVolumes();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Platform::Volume& v = all.at(i);
        if (!v.visible || !v.readable)
            continue;
        // The volume listed second under this name is a system volume on the original platform.
        if (i == 1 && v.name.compare(QLatin1String("vm"), Qt::CaseInsensitive) == 0)
            continue;
        candidates.append(v);
    }

    const Platform::Volume* chosen = nullptr;
    const Platform::Volume* remembered = nullptr;
    for (const Platform::Volume& v : std::as_const(candidates)) {
        // The name as written (display form), read back like every other part.
        const QString written = Naff(Naff(v.name, true, true), false, false);
        if (written.compare(volumeName, Qt::CaseInsensitive) != 0)
            continue;
        const FileItem folder = descend(v, middle);
        if (folder.isNull())
            continue;
        if (!hasLast) {
            chosen = &v;
            break;
        }
        if (last.isEmpty())
            continue;
        if (childForLevel(folder, last).exists()) {
            chosen = &v;
            break;
        }
        if (!remembered)
            remembered = &v;
    }
    const Platform::Volume* volume = chosen ? chosen : remembered;
    if (!volume)
        return {};
    const FileItem folder = descend(*volume, middle);
    if (folder.isNull() || !hasLast)
        return folder;
    const FileItem item = childForLevel(folder, last);
    return resolve ? GetItemMoT_f(item, true) : item;
}

} // namespace Fncts
