#pragma once
// A regular file read from start to end in blocks, for the work that streams a whole file (digests).
// Opened non-blocking, so that a FIFO in the file's place cannot hang the reader; nothing but a regular
// file opens. What is done with the bytes is the caller's business.

#include "SameItem.h"

#include <QByteArray>

namespace Platform {

class SequentialFile
{
public:
    SequentialFile() = default;
    ~SequentialFile();
    SequentialFile(const SequentialFile&) = delete;
    SequentialFile& operator=(const SequentialFile&) = delete;

    // 0 or an errno value; EINVAL for anything but a regular file (a link is followed). With expected,
    // NotTheSameItem when the file opened is another item.
    int open(const QByteArray& path, const ItemId* expected = nullptr);
    // Reads up to size bytes into data, fewer only at the end of the file: the number read, -1 after a
    // failure.
    qint64 read(char* data, qint64 size);
    void close();

private:
    int fd_ = -1;
};

} // namespace Platform
