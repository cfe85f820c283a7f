/*
 * Opens a regular file by path for streaming reads. It checks the status and identity of the
 * opened descriptor rather than of the path, so an item swapped in after an earlier read is
 * refused. Reads loop until the buffer fills or the file ends. Each open first closes any earlier
 * descriptor.
 */
#include "SequentialFile.h"

#include "CountedCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

SequentialFile::~SequentialFile()
{
    close();
}

int SequentialFile::open(const QByteArray& path, const ItemId* expected)
{
    close();
    // A NUL byte would end the C string early and open another path.
    if (path.isEmpty() || path.contains('\0'))
        return EINVAL;
    const int fd = sys::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    ItemId opened;
    int err = readStatusOf(fd, &st, &opened);
    if (err == 0 && !S_ISREG(st.st_mode))
        err = EINVAL;
    if (err == 0 && expected && opened != *expected)
        err = NotTheSameItem;
    if (err != 0) {
        sys::close(fd);
        return err;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    fd_ = fd;
    return 0;
}

qint64 SequentialFile::read(char* data, qint64 size)
{
    if (fd_ < 0)
        return -1;
    qint64 done = 0;
    while (done < size) {
        // Short reads are resumed at the offset reached.
        const ssize_t n = sys::read(fd_, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void SequentialFile::close()
{
    if (fd_ >= 0)
        sys::close(fd_);
    fd_ = -1;
}

} // namespace Platform
