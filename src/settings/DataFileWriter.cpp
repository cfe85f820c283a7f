#include "DataFileWriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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
    const QByteArray finalPath = nativePath(folder, name);
    struct stat st;
    // QSaveFile writes to the target of a link; a link in our file's place is replaced instead, through a
    // staging file renamed over it.
    const bool overLink = ::lstat(finalPath.constData(), &st) == 0 && S_ISLNK(st.st_mode);
    const QString stagingName = name + QStringLiteral(".new");
    const QByteArray stagingPath = nativePath(folder, stagingName);
    if (overLink && ::unlink(stagingPath.constData()) != 0 && errno != ENOENT)
        return failure(systemError(folder + u'/' + stagingName, errno));

    QSaveFile file(QFile::decodeName(overLink ? stagingPath : finalPath));
    // Unbuffered, so that a write that falls short is seen here and not lost in a flush at commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        file.commit();
        return failure(error);
    }
    if (!file.commit())
        return failure(file.errorString());
    if (overLink && ::rename(stagingPath.constData(), finalPath.constData()) != 0) {
        const int error = errno;
        ::unlink(stagingPath.constData());
        return failure(systemError(folder + u'/' + name, error));
    }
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
