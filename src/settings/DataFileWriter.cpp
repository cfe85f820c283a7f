#include "DataFileWriter.h"

#include "AtomicWrite.h"
#include "DataFolders.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace Settings {

namespace {

QString systemError(const QString& what, int error)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

WriteOutcome failure(const QString& text)
{
    return WriteOutcome{false, text};
}

} // namespace

WriteOutcome DataFolderWriter::open(const QString& folder, bool administrator)
{
    folder_ = folder;
    handle_.close();
    if (folder.isEmpty())
        return failure(QStringLiteral("No data folder"));
    Platform::FileStatus st;
    const int error =
        Platform::openDataFolder(Platform::FileItem::fromLocalPath(folder), administrator, &handle_, &st);
    if (error == 0)
        return WriteOutcome{true, {}};
    if (administrator && st.isSymlink)
        return failure(QStringLiteral("The data folder is a link: ") + folder);
    if (error == ENOTDIR && st.exists)
        return failure(QStringLiteral("The data folder is not a folder: ") + folder);
    if (error == EPERM && st.exists && st.isFolder)
        return failure(QStringLiteral("The data folder may be changed by others: ") + folder);
    if (!st.exists)
        return failure(systemError(QStringLiteral("Cannot create the data folder ") + folder, error));
    return failure(systemError(folder, error));
}

WriteOutcome DataFolderWriter::writeFileWhole(const QString& name, const QByteArray& bytes) const
{
    // The platform writer stages a fresh file beside the old one and renames it over it, so a link in
    // the file's place is replaced, never written through.
    const int error = Platform::writeFileAtomicallyAt(handle_.fd(), QFile::encodeName(name), bytes);
    if (error != 0)
        return failure(systemError(folder_ + u'/' + name, error));
    return WriteOutcome{true, {}};
}

WriteOutcome DataFolderWriter::keepBackup(const QString& name) const
{
    const QString backupName = name + QStringLiteral(".bak");
    // A second name for the same bytes: nothing has to be read from a file that failed to read.
    const int error =
        Platform::keepCopyAt(handle_.fd(), QFile::encodeName(name), QFile::encodeName(backupName));
    if (error == 0 || error == ENOENT)
        return WriteOutcome{true, {}};
    if (error == EINVAL)
        return failure(QStringLiteral("Cannot keep a copy of ") + folder_ + u'/' + name);
    return failure(systemError(folder_ + u'/' + backupName, error));
}

} // namespace Settings
