/*
 * Supplies the program's data folders and opens one of them for use. dataFolders returns the set
 * installed by setDataFolders, read under a mutex, or else builds the real set each time from
 * QStandardPaths and the effective uid. openDataFolder makes a missing folder and its parents,
 * then opens it through a FolderHandle. It fills the status from the opened descriptor and, in
 * administrator mode, applies adminFolderSafe to it.
 */
#include "DataFolders.h"

#include "FolderHandle.h"

#include <QMutex>
#include <QStandardPaths>

#include <optional>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Guards installed. dataFolders copies the set out while holding the mutex, so a caller never sees
// a set that is being replaced.
QMutex mutex;
std::optional<DataFolders> installed;

// Recurses toward the root first, so parents are made from the top down, and stops at the first
// failure. EEXIST from a concurrent creator counts as success. Parents get 0777, reduced by the
// umask.
int makeFolderWithParents(const FileItem& folder)
{
    if (folder.exists() || !folder.hasParent())
        return 0;
    if (const int err = makeFolderWithParents(folder.parent()))
        return err;
    const int err = folder.createFolder(0777);
    return err == EEXIST ? 0 : err;
}

} // namespace

DataFolders dataFolders()
{
    {
        QMutexLocker lock(&mutex);
        if (installed)
            return *installed;
    }
    DataFolders real;
    real.applicationData =
        FileItem::fromLocalPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    real.preferences =
        FileItem::fromLocalPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    real.machineData = FileItem(QByteArrayLiteral("/var/lib"));
    real.administrator = ::geteuid() == 0;
    return real;
}

void setDataFolders(const DataFolders* folders)
{
    QMutexLocker lock(&mutex);
    if (folders)
        installed = *folders;
    else
        installed.reset();
}

bool adminFolderSafe(const FileStatus& status, quint32 effectiveUid)
{
    return status.exists && status.isFolder && !status.isSymlink && status.uid == effectiveUid &&
           (status.mode & (S_IWGRP | S_IWOTH)) == 0;
}

int openDataFolder(const FileItem& folder, bool administrator, FolderHandle* handle, FileStatus* status)
{
    FileStatus st;
    // Every exit goes through done, which records err in the status and closes the handle on
    // failure. This keeps the handle open only when 0 is returned.
    const auto done = [&](int err) {
        st.error = err;
        if (status)
            *status = st;
        if (err != 0)
            handle->close();
        return err;
    };
    if (folder.isNull() || !folder.path().startsWith('/'))
        return done(EINVAL);
    bool made = false;
    if (!folder.exists() && folder.hasParent()) {
        if (const int err = makeFolderWithParents(folder.parent()))
            return done(err);
        const int err = folder.createFolder(administrator ? 0755 : 0777);
        if (err != 0 && err != EEXIST)
            return done(err);
        // made is true only when this call created the folder, so the mode of a folder that
        // already existed is never reset below.
        made = err == 0;
    }
    if (const int err = handle->openPath(folder.path(), administrator)) {
        // What stands in the folder's place, a link reported as the link it is.
        const FileStatus there = folder.status();
        st.exists = there.exists;
        st.isSymlink = there.isSymlink;
        st.isFolder = there.isFolder;
        return done(err);
    }
    // The umask may have taken some rights away from a folder made here.
    if (made && administrator)
        handle->setMode(0755);
    struct stat fst;
    ItemId id;
    if (const int err = handle->statSelf(&fst, &id))
        return done(err);
    // The status is filled from fstat on the handle, so isSymlink stays false here. A link case
    // shows up only through the failure branch above.
    st.exists = true;
    st.isFolder = S_ISDIR(fst.st_mode);
    st.mode = fst.st_mode & 07777;
    st.uid = fst.st_uid;
    st.gid = fst.st_gid;
    st.device = id.device;
    st.inode = id.inode;
    st.birth = id.birth;
    st.inodesLast = id.inodesLast;
    if (administrator && !adminFolderSafe(st, ::geteuid()))
        return done(EPERM);
    return done(0);
}

} // namespace Platform
