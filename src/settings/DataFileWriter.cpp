#include "DataFileWriter.h"

#include "AtomicWrite.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

QByteArray nativePath(const QString& folder, const QString& name)
{
    return QFile::encodeName(folder) + '/' + QFile::encodeName(name);
}

} // namespace

WriteOutcome prepareDataFolder(const QString& folder, bool administrator)
{
    if (folder.isEmpty())
        return failure(QStringLiteral("No data folder"));
    const QByteArray path = QFile::encodeName(folder);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT)
            return failure(systemError(folder, errno));
        if (!QDir().mkpath(folder))
            return failure(QStringLiteral("Cannot create the data folder ") + folder);
        if (administrator)
            ::chmod(path.constData(), 0755);
        if (::lstat(path.constData(), &st) != 0)
            return failure(systemError(folder, errno));
    }
    if (S_ISLNK(st.st_mode)) {
        if (administrator)
            return failure(QStringLiteral("The data folder is a link: ") + folder);
        if (::stat(path.constData(), &st) != 0)
            return failure(systemError(folder, errno));
    }
    if (!S_ISDIR(st.st_mode))
        return failure(QStringLiteral("The data folder is not a folder: ") + folder);
    if (administrator && (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0))
        return failure(QStringLiteral("The data folder may be changed by others: ") + folder);
    return WriteOutcome{true, {}};
}

WriteOutcome writeFileWhole(const QString& folder, const QString& name, const QByteArray& bytes)
{
    // The platform writer stages a fresh file beside the old one and renames it over it, so a link in
    // the file's place is replaced, never written through.
    const int error = Platform::writeFileAtomically(Platform::FileItem(QFile::encodeName(folder)),
                                                    QFile::encodeName(name), bytes);
    if (error != 0)
        return failure(systemError(folder + u'/' + name, error));
    return WriteOutcome{true, {}};
}

WriteOutcome keepBackup(const QString& folder, const QString& name)
{
    const QByteArray path = nativePath(folder, name);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? WriteOutcome{true, {}} : failure(systemError(folder + u'/' + name, errno));

    const QString backupName = name + QStringLiteral(".bak");
    const QByteArray backupPath = nativePath(folder, backupName);
    const QByteArray linkPath = backupPath + ".new";
    // A second name for the same bytes: nothing has to be read from a file that failed to read.
    ::unlink(linkPath.constData());
    if (::link(path.constData(), linkPath.constData()) == 0) {
        if (::rename(linkPath.constData(), backupPath.constData()) == 0)
            return WriteOutcome{true, {}};
        const int error = errno;
        ::unlink(linkPath.constData());
        return failure(systemError(folder + u'/' + backupName, error));
    }
    if (!S_ISREG(st.st_mode))
        return failure(QStringLiteral("Cannot keep a copy of ") + folder + u'/' + name);
    QFile old(QFile::decodeName(path));
    if (!old.open(QIODevice::ReadOnly))
        return failure(old.errorString());
    const QByteArray bytes = old.readAll();
    if (old.error() != QFileDevice::NoError)
        return failure(old.errorString());
    return writeFileWhole(folder, backupName, bytes);
}

} // namespace Settings
