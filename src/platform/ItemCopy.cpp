#include "ItemCopy.h"

#include "CountedCalls.h"

#include "FolderEntries.h"
#include "FolderHandle.h"
#include "SameItem.h"

#include <QList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr int kCopyFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Closes a descriptor on every way out.
struct Fd
{
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            sys::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// The user attributes carry the type and creator codes and the extension flag: they travel with the
// copy. A destination that takes none does not make the copy fail.
void copyUserXattrs(int from, int to)
{
    ssize_t size = sys::flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, '\0');
    size = sys::flistxattr(from, names.data(), size_t(names.size()));
    if (size <= 0)
        return;
    names.truncate(size);
    for (const QByteArray& name : names.split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const ssize_t len = sys::fgetxattr(from, name.constData(), nullptr, 0);
        if (len < 0)
            continue;
        QByteArray value(len, '\0');
        const ssize_t got = sys::fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        if (got >= 0)
            sys::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0);
    }
}

// Set-id bits stay only when the copy has the source's owner and group, as a privileged copy of
// someone else's program must not become a privileged program.
mode_t keptMode(const struct stat& source, int copyFd)
{
    mode_t mode = source.st_mode & 07777;
    struct stat mine;
    if (sys::fstat(copyFd, &mine) != 0 || mine.st_uid != source.st_uid || mine.st_gid != source.st_gid)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    return mode;
}

class Copier
{
public:
    // Copies the entry `name` of the folder `from` into the folder `to`; 0 or an errno value. What was
    // made stays, recorded, for removeMade. With read, the entry's status as the caller read it: what is
    // opened is compared with that read, not with another one.
    int copyEntry(int from, int to, const QByteArray& name, const struct stat* read = nullptr,
                  const ItemId* readId = nullptr)
    {
        struct stat st;
        ItemId id;
        if (read && readId) {
            st = *read;
            id = *readId;
        } else if (const int e = readStatusAt(from, name.constData(), AT_SYMLINK_NOFOLLOW, &st, &id)) {
            return e;
        }
        if (S_ISLNK(st.st_mode))
            return copyLink(from, to, name, st);
        if (S_ISREG(st.st_mode))
            return copyFile(from, to, name, id);
        if (S_ISDIR(st.st_mode))
            return copyFolder(from, to, name, id);
        return ENOTSUP;
    }

    // Gives every folder made its mode once the whole copy is made: until then each keeps the owner's
    // full access it was made with, so that a failure can take it away without unlocking anything. A
    // folder found in the place of one made fails the copy (EAGAIN) and is left as it is.
    int settleFolderModes(int destination) const { return settle(destination, 0, int(made_.size())); }

    // Removes what a failed copy made from the destination: only the items made, each still the item
    // made (the identity read as it was made), never through a link. Anything else found in
    // an item's place or inside a folder made is left, and the folder holding it with it.
    void removeMade(int destination) const { remove(destination, 0, int(made_.size())); }

private:
    // An item the copy made, recorded as it was made, a folder before everything made in it.
    struct MadeItem
    {
        QByteArray name;
        ItemId id;
        bool folder = false;
        mode_t mode = 0; // a folder's mode, given by settleFolderModes
        int end = 0;     // one past the last item made inside a folder; for anything else, one past itself
    };

    int record(const QByteArray& name, const struct stat& st, const ItemId& id)
    {
        made_.append({name, id, S_ISDIR(st.st_mode), 0, int(made_.size()) + 1});
        return int(made_.size()) - 1;
    }

    static bool isMade(const struct stat& st, const ItemId& id, const MadeItem& item)
    {
        return id == item.id && bool(S_ISDIR(st.st_mode)) == item.folder;
    }

    // The folder made at index, opened through the open folder holding it, or -1 when its name holds
    // another item now.
    int openMadeFolder(int folder, int index) const
    {
        const int fd = sys::openat(folder, made_.at(index).name.constData(), kCopyFolderFlags);
        struct stat st;
        ItemId id;
        if (fd >= 0 && (readStatusOf(fd, &st, &id) != 0 || !isMade(st, id, made_.at(index)))) {
            sys::close(fd);
            return -1;
        }
        return fd;
    }

    int settle(int folder, int first, int end) const
    {
        for (int i = first; i < end; i = made_.at(i).end) {
            const MadeItem& item = made_.at(i);
            if (!item.folder)
                continue;
            Fd fd(openMadeFolder(folder, i));
            if (fd.fd < 0)
                return EAGAIN;
            // What lies inside first: a folder without the owner's search permission closes its content.
            if (const int err = settle(fd.fd, i + 1, item.end))
                return err;
            if (sys::fchmod(fd.fd, item.mode) != 0)
                return errno;
        }
        return 0;
    }

    void remove(int folder, int first, int end) const
    {
        for (int i = first; i < end; i = made_.at(i).end) {
            const MadeItem& item = made_.at(i);
            if (item.folder) {
                Fd fd(openMadeFolder(folder, i));
                if (fd.fd < 0)
                    continue;
                remove(fd.fd, i + 1, item.end);
            }
            // Looked at once more just before: the name is left when another item has taken it meanwhile,
            // and a folder that holds anything still is not removed.
            struct stat st;
            ItemId id;
            if (readStatusAt(folder, item.name.constData(), AT_SYMLINK_NOFOLLOW, &st, &id) == 0 &&
                isMade(st, id, item))
                sys::unlinkat(folder, item.name.constData(), item.folder ? AT_REMOVEDIR : 0);
        }
    }

    int copyLink(int from, int to, const QByteArray& name, const struct stat& st)
    {
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t got = sys::readlinkat(from, name.constData(), target.data(), size_t(target.size()));
            if (got < 0)
                return errno;
            if (got < target.size()) {
                target.truncate(got);
                break;
            }
            target.resize(target.size() * 2);
        }
        if (sys::symlinkat(target.constData(), to, name.constData()) != 0)
            return errno;
        // A link cannot be opened as itself: its identity is read by name right after it is made.
        struct stat madeSt;
        ItemId madeId;
        if (const int e = readStatusAt(to, name.constData(), AT_SYMLINK_NOFOLLOW, &madeSt, &madeId))
            return e;
        if (!S_ISLNK(madeSt.st_mode))
            return EAGAIN;
        record(name, madeSt, madeId);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        sys::utimensat(to, name.constData(), times, AT_SYMLINK_NOFOLLOW);
        return 0;
    }

    int copyFile(int from, int to, const QByteArray& name, const ItemId& id)
    {
        Fd in(sys::openat(from, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (in.fd < 0)
            return errno;
        struct stat opened;
        ItemId openedId;
        if (const int e = readStatusOf(in.fd, &opened, &openedId))
            return e;
        if (openedId != id || !S_ISREG(opened.st_mode))
            return EAGAIN; // swapped between the look and the opening
        Fd out(sys::openat(to, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.fd < 0)
            return errno;
        struct stat madeSt;
        ItemId madeId;
        if (const int e = readStatusOf(out.fd, &madeSt, &madeId))
            return e;
        record(name, madeSt, madeId);
        if (const int err = copyContent(in.fd, out.fd))
            return err;
        copyUserXattrs(in.fd, out.fd);
        if (sys::fchmod(out.fd, keptMode(opened, out.fd)) != 0)
            return errno;
        const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
        if (sys::futimens(out.fd, times) != 0)
            return errno;
        return 0;
    }

    static int copyContent(int in, int out)
    {
        bool ranged = true;
        for (;;) {
            if (ranged) {
                const ssize_t n = sys::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
                if (n > 0)
                    continue;
                if (n == 0)
                    return 0;
                if (errno == EINTR)
                    continue;
                if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
                    return errno;
                ranged = false;
            }
            char buf[64 * 1024];
            const ssize_t n = sys::read(in, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (n == 0)
                return 0;
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = sys::write(out, buf + done, size_t(n - done));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    return errno;
                }
                done += w;
            }
        }
    }

    int copyFolder(int from, int to, const QByteArray& name, const ItemId& id)
    {
        Fd in(sys::openat(from, name.constData(), kCopyFolderFlags));
        if (in.fd < 0)
            return errno;
        struct stat opened;
        ItemId openedId;
        if (const int e = readStatusOf(in.fd, &opened, &openedId))
            return e;
        if (openedId != id)
            return EAGAIN;
        if (sys::mkdirat(to, name.constData(), 0700) != 0)
            return errno;
        // A folder cannot be made open: its identity is read by name right after it is made, and the
        // folder opened must be that one, else nothing goes into it.
        struct stat madeSt;
        ItemId madeId;
        if (const int e = readStatusAt(to, name.constData(), AT_SYMLINK_NOFOLLOW, &madeSt, &madeId))
            return e;
        if (!S_ISDIR(madeSt.st_mode))
            return EAGAIN;
        const int index = record(name, madeSt, madeId);
        if (const auto& hook = itemCopyCalls().folderMade)
            hook(to, name);
        Fd out(sys::openat(to, name.constData(), kCopyFolderFlags));
        if (out.fd < 0)
            return errno;
        if (!isSameItem(out.fd, madeId))
            return EAGAIN;
        QList<QByteArray> names;
        if (const int err = folderEntryNames(in.fd, &names))
            return err;
        for (const QByteArray& n : std::as_const(names)) {
            const int err = copyEntry(in.fd, out.fd, n);
            made_[index].end = int(made_.size());
            if (err != 0)
                return err;
        }
        copyUserXattrs(in.fd, out.fd);
        made_[index].mode = keptMode(opened, out.fd);
        // The mode waits for settleFolderModes; times are kept now, as nothing more changes the folder.
        const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
        if (sys::futimens(out.fd, times) != 0)
            return errno;
        return 0;
    }

    QList<MadeItem> made_;
};

// Whether the open folder `folder`, or one of the folders above it, is the folder `source` of the open
// folder `parent`; ESTALE when `source` is no longer the item read. Every folder compared is held open
// meanwhile, so that inode numbers compare even where the file system makes them up each time an item
// is loaded.
int insideFolder(int folder, int parent, const QByteArray& name, const ItemId& read, bool* inside)
{
    *inside = false;
    const Fd held(sys::openat(parent, name.constData(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    ItemId source;
    if (held.fd < 0 || readStatusOf(held.fd, nullptr, &source) != 0 || source != read)
        return ESTALE;

    int current = sys::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int depth = 0; current >= 0 && depth < 4096; ++depth) {
        ItemId id;
        if (readStatusOf(current, nullptr, &id) != 0)
            break;
        if (sameItemNow(id, source)) {
            sys::close(current);
            *inside = true;
            return 0;
        }
        const int up = sys::openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ItemId upId;
        const bool top = up < 0 || (readStatusOf(up, nullptr, &upId) == 0 && sameItemNow(upId, id));
        sys::close(current);
        current = up;
        if (top)
            break;
    }
    if (current >= 0)
        sys::close(current);
    return 0;
}

} // namespace

ItemCopyCalls& itemCopyCalls()
{
    static ItemCopyCalls calls;
    return calls;
}

int copyItem(const FileItem& source, const FileItem& destinationFolder, FileItem* made,
             const FileStatus* expected)
{
    if (source.isNull() || destinationFolder.isNull() || !source.hasParent())
        return EINVAL;
    const QByteArray name = source.nameBytes();
    FolderHandle parent;
    if (const int err = parent.open(source.parent().path()))
        return err;
    struct stat st;
    ItemId id;
    if (const int e = readStatusAt(parent.fd(), name.constData(), AT_SYMLINK_NOFOLLOW, &st, &id))
        return e;
    if (expected && id != expected->id())
        return ESTALE;
    // The destination is the user's choice: a link to a folder there leads where the user meant.
    Fd dest(sys::open(destinationFolder.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dest.fd < 0)
        return errno;
    if (S_ISDIR(st.st_mode)) {
        bool inside = false;
        if (const int e = insideFolder(dest.fd, parent.fd(), name, id, &inside))
            return e;
        if (inside)
            return EINVAL;
    }
    // The item copied is the one read and checked above, whatever holds its name by the time it is opened.
    Copier copier;
    int err = copier.copyEntry(parent.fd(), dest.fd, name, &st, &id);
    if (err == 0)
        err = copier.settleFolderModes(dest.fd);
    if (err != 0) {
        copier.removeMade(dest.fd);
        return err;
    }
    if (made)
        *made = destinationFolder.child(name);
    return 0;
}

int moveItemInto(const FileItem& item, const FileItem& destinationFolder)
{
    if (!item.hasParent() || destinationFolder.isNull())
        return EINVAL;
    Fd from(sys::open(item.parent().path().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (from.fd < 0)
        return errno;
    Fd to(sys::open(destinationFolder.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (to.fd < 0)
        return errno;
    const QByteArray name = item.nameBytes();
    return sys::renameat2(from.fd, name.constData(), to.fd, name.constData(), RENAME_NOREPLACE) == 0 ? 0
                                                                                                     : errno;
}

} // namespace Platform
