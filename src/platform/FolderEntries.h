#pragma once
// Reads the entry names of a folder already opened by the caller, so that every walk and deletion sees
// a folder's content the same way: by descriptor, never through a path that could change meanwhile.

#include <QByteArray>
#include <QList>

namespace Platform {

// The names in the open folder, "." and ".." left out, in byte order; the descriptor stays open and
// usable. 0 or an errno value (names is then empty).
int folderEntryNames(int folderFd, QList<QByteArray>* names);

} // namespace Platform
