#pragma once
// Replaces one file of a folder whole: the new content goes to a fresh file beside it, is flushed and
// renamed over the old name, so a crash leaves the old file or the new one, never half a file.
// Works on folders whose path is not UTF-8 and never writes through a link in the old file's place.

#include "FileItem.h"

#include <sys/types.h>

namespace Platform {

// 0 or an errno value. A new file gets mode 0666 less the umask; a replaced regular file keeps its mode,
// and its owner when the process may give it.
int writeFileAtomically(const FileItem& folder, const QByteArray& name, const QByteArray& content);

// The same inside a folder already opened by the caller (a FolderHandle's descriptor), so that the folder
// itself cannot be swapped for a link meanwhile either. Both answer NotTheSameItem, and leave the old file,
// when another item has taken the new file's temporary name.
int writeFileAtomicallyAt(int folderFd, const QByteArray& name, const QByteArray& content);

// Makes a new, empty regular file beside `name` in an open folder, never through a link, under a temporary
// name that removeStaleTemporaries recognises: its open descriptor, or -1 with errno set. temporary
// receives the name.
int openTemporaryAt(int folderFd, const QByteArray& name, mode_t mode, QByteArray* temporary);
// Writes the whole of data to an open descriptor. 0 or an errno value.
int writeAllTo(int fd, const QByteArray& data);

// Gives the entry `name` of an open folder a second name, copyName, replacing whatever had that name:
// the same bytes under two names (a hard link, put in place by a rename) where the file system allows,
// else a copy of a regular file written as writeFileAtomicallyAt writes. The entry itself stays. 0 or an
// errno value: ENOENT when there is no such entry, EINVAL when it can be neither linked nor copied.
int keepCopyAt(int folderFd, const QByteArray& name, const QByteArray& copyName);

// Removes the temporary files that writeFileAtomically leaves beside `name` when the process is killed
// mid-write: regular files named as it names them, nothing else. The number removed.
int removeStaleTemporaries(const FileItem& folder, const QByteArray& name);

// The whole content of a regular file; error receives 0 or an errno value. After a failure the bytes read
// before it are returned (the first `limit` bytes for EFBIG), so a reader may keep the whole lines.
QByteArray readWholeFile(const FileItem& item, int* error = nullptr, qint64 limit = 64 * 1024 * 1024);
// The whole content of the regular file `name` of an open folder, never through a link (ELOOP then).
QByteArray readWholeFileAt(int folderFd, const QByteArray& name, int* error = nullptr,
                           qint64 limit = 64 * 1024 * 1024);
// The same from a descriptor the caller opened, which it closes.
QByteArray readWholeOpened(int fd, int* error = nullptr, qint64 limit = 64 * 1024 * 1024);

} // namespace Platform
