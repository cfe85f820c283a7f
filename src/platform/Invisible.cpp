#include "Invisible.h"

#include "AtomicWrite.h"
#include "FolderHandle.h"

#include <cerrno>
#include <sys/stat.h>

namespace Platform {

namespace {

const QByteArray HiddenFile = QByteArrayLiteral(".hidden");

constexpr qint64 kHiddenLimit = 16 * 1024 * 1024;

QList<QByteArray> splitLines(const QByteArray& content)
{
    if (content.isEmpty())
        return {};
    QList<QByteArray> lines = content.split('\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QList<QByteArray> hiddenLines(const FileItem& folder)
{
    return splitLines(readWholeFile(folder.child(HiddenFile), nullptr, kHiddenLimit));
}

} // namespace

QSet<QByteArray> hiddenNames(const FileItem& folder)
{
    QSet<QByteArray> names;
    for (const QByteArray& line : hiddenLines(folder)) {
        if (!line.isEmpty())
            names.insert(line);
    }
    return names;
}

bool isInvisible(const FileItem& item)
{
    if (item.isNull())
        return false;
    if (item.nameBytes().startsWith('.'))
        return true;
    return item.hasParent() && hiddenNames(item.parent()).contains(item.nameBytes());
}

bool isInvisible(const FileItem& item, const QSet<QByteArray>& parentHiddenNames)
{
    const QByteArray name = item.nameBytes();
    return name.startsWith('.') || parentHiddenNames.contains(name);
}

int setInvisible(const FileItem& item, bool invisible)
{
    if (!item.hasParent())
        return EINVAL;
    const QByteArray name = item.nameBytes();
    if (name.contains('\n') || name.contains('\r'))
        return EINVAL;
    // The item's lock and the list are read, and the list written, through one opened folder: the list
    // changed is the one of the folder whose item was checked.
    FolderHandle folder;
    if (const int err = folder.openPath(item.parent().path(), false))
        return err;
    struct stat st;
    if (const int err = folder.statEntry(name, &st))
        return err;
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & 0200))
        return EPERM;
    if (name.startsWith('.'))
        return invisible ? 0 : EINVAL;

    int err = 0;
    // Read through a link in the list's place, as the file managers read it; it is replaced, not written
    // through, below.
    const FileItem opened(QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(folder.fd()));
    const QByteArray old = readWholeFile(opened.child(HiddenFile), &err, kHiddenLimit);
    if (err == ENOENT)
        err = 0;
    if (err != 0)
        return err;
    QList<QByteArray> lines = splitLines(old);
    const bool listed = lines.contains(name);
    if (listed == invisible)
        return 0;
    if (invisible)
        lines.append(name);
    else
        lines.removeAll(name);
    QByteArray content;
    for (const QByteArray& line : lines)
        content += line + '\n';
    return writeFileAtomicallyAt(folder.fd(), HiddenFile, content);
}

} // namespace Platform
