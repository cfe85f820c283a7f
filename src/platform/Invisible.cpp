#include "Invisible.h"

#include "AtomicWrite.h"

#include <cerrno>

namespace Platform {

namespace {

const QByteArray HiddenFile = QByteArrayLiteral(".hidden");

QList<QByteArray> hiddenLines(const FileItem& folder, int* error)
{
    int err = 0;
    const QByteArray content = readWholeFile(folder.child(HiddenFile), &err, 16 * 1024 * 1024);
    if (err == ENOENT)
        err = 0;
    if (error)
        *error = err;
    if (content.isEmpty())
        return {};
    QList<QByteArray> lines = content.split('\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QSet<QByteArray> hiddenNames(const FileItem& folder)
{
    QSet<QByteArray> names;
    for (const QByteArray& line : hiddenLines(folder, nullptr)) {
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
    const FileStatus st = item.status();
    if (!st.exists)
        return st.error;
    if (!st.isSymlink && !(st.mode & 0200))
        return EPERM;
    if (name.startsWith('.'))
        return invisible ? 0 : EINVAL;

    int err = 0;
    const FileItem folder = item.parent();
    QList<QByteArray> lines = hiddenLines(folder, &err);
    if (err != 0)
        return err;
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
    return writeFileAtomically(folder, HiddenFile, content);
}

} // namespace Platform
