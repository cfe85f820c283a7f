/*
 * Reads and writes the extension-hidden flag and the type and creator codes kept in user extended
 * attributes, lists user attribute names and removes one, all with the l-calls that act on a link
 * itself; it also reads and sets attributes through a descriptor. Path setters first ask refusal,
 * which turns a null or missing item, or one whose owner has no write permission, into an errno.
 * Reads of a value or list of unknown size ask the size, then read, and try again up to four times
 * when the value grew in between (ERANGE).
 */
#include "Xattrs.h"

#include "CountedCalls.h"

#include <cerrno>
#include <sys/xattr.h>

namespace Platform {

namespace {

// 0 when the item may take a change of its flags, else the errno to report.
int refusal(const FileItem& item)
{
    // A null item gives EINVAL; a missing one gives the error of its status read.
    const FileStatus st = item.status();
    if (!st.exists)
        return item.isNull() ? EINVAL : st.error;
    // A link is never refused here; anything else without the owner's write bit counts as locked.
    if (!st.isSymlink && !(st.mode & 0200))
        return EPERM;
    return 0;
}

// The attribute's value; error receives 0, ENODATA when absent, or another errno value.
QByteArray getXattr(const FileItem& item, const char* name, int* error)
{
    QByteArray value;
    // After four ERANGE answers in a row the loop ends and that ERANGE is reported.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = sys::lgetxattr(item.path().constData(), name, nullptr, 0);
        if (size < 0)
            break;
        value.resize(size);
        const ssize_t got = sys::lgetxattr(item.path().constData(), name, value.data(), size_t(value.size()));
        if (got >= 0) {
            value.truncate(got);
            *error = 0;
            return value;
        }
        if (errno != ERANGE)
            break;
    }
    *error = errno;
    return {};
}

bool validCode(const QString& code)
{
    // "" is accepted and stands for four zero bytes; otherwise exactly four UTF-16 units, each at
    // most 0xFF, so toLatin1 gives exactly four bytes: "TEXT" passes, "ab" does not.
    if (code.isEmpty())
        return true;
    if (code.size() != 4)
        return false;
    for (QChar c : code) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QString codeFrom(const QByteArray& bytes)
{
    // Four zero bytes read back as "", so a code set to "" reads as "" again; an empty input also
    // gives "".
    if (bytes.count('\0') == bytes.size())
        return {};
    return QString::fromLatin1(bytes);
}

QByteArray codeBytes(const QString& code)
{
    return code.isEmpty() ? QByteArray(4, '\0') : code.toLatin1();
}

} // namespace

bool isExtensionHidden(const FileItem& item)
{
    int err = 0;
    // Only the exact value "1" counts; the error is dropped, so an absent attribute or a file
    // system without user attributes reads as not hidden.
    return !item.isNull() && getXattr(item, ExtensionHiddenXattr, &err) == "1";
}

int setExtensionHidden(const FileItem& item, bool hidden)
{
    if (const int err = refusal(item))
        return err;
    const char* path = item.path().constData();
    if (hidden)
        return sys::lsetxattr(path, ExtensionHiddenXattr, "1", 1, 0) == 0 ? 0 : errno;
    // Clearing a flag that was never set is a success.
    if (sys::lremovexattr(path, ExtensionHiddenXattr) == 0 || errno == ENODATA)
        return 0;
    return errno;
}

TypeCreator typeCreator(const FileItem& item)
{
    if (item.isNull())
        return {};
    int err = 0;
    const QByteArray info = getXattr(item, FinderInfoXattr, &err);
    // An unreadable or absent attribute, or one shorter than 8 bytes, gives two empty codes.
    if (err != 0 || info.size() < 8)
        return {};
    return {codeFrom(info.left(4)), codeFrom(info.mid(4, 4))};
}

int setTypeCreator(const FileItem& item, const TypeCreator& codes)
{
    if (!validCode(codes.type) || !validCode(codes.creator))
        return EINVAL;
    if (const int err = refusal(item))
        return err;
    int err = 0;
    QByteArray info = getXattr(item, FinderInfoXattr, &err);
    // An absent attribute is not an error here: the value is built from nothing.
    if (err != 0 && err != ENODATA)
        return err;
    // Padded to 32 bytes so the codes take bytes 0 to 7 and the rest is kept; a longer value keeps
    // its length.
    if (info.size() < FinderInfoSize)
        info.append(QByteArray(FinderInfoSize - info.size(), '\0'));
    info.replace(0, 8, codeBytes(codes.type) + codeBytes(codes.creator));
    const char* path = item.path().constData();
    // A value left all zero, as both codes "" on a fresh item give, is removed instead of stored.
    if (info.count('\0') == info.size()) {
        if (sys::lremovexattr(path, FinderInfoXattr) == 0 || errno == ENODATA)
            return 0;
        return errno;
    }
    return sys::lsetxattr(path, FinderInfoXattr, info.constData(), size_t(info.size()), 0) == 0 ? 0 : errno;
}

QList<QByteArray> xattrNames(const FileItem& item, int* error)
{
    QList<QByteArray> names;
    int err = EINVAL;
    if (!item.isNull()) {
        QByteArray buf;
        for (int attempt = 0; attempt < 4; ++attempt) {
            // err starts at EINVAL, so a null item reports EINVAL; four ERANGE answers in a row
            // end with ERANGE.
            const ssize_t size = sys::llistxattr(item.path().constData(), nullptr, 0);
            if (size < 0) {
                err = errno;
                break;
            }
            buf.resize(size);
            const ssize_t got = sys::llistxattr(item.path().constData(), buf.data(), size_t(buf.size()));
            if (got >= 0) {
                buf.truncate(got);
                err = 0;
                break;
            }
            err = errno;
            if (err != ERANGE)
                break;
        }
        if (err == 0) {
            // The list is NUL-separated and NUL-terminated; the trailing empty piece and names of
            // other namespaces fail the "user." test, and mid(5) strips that prefix.
            for (const QByteArray& name : buf.split('\0')) {
                if (name.startsWith("user."))
                    names.append(name.mid(5));
            }
        }
    }
    if (error)
        *error = err;
    return names;
}

int removeXattr(const FileItem& item, const QByteArray& macName)
{
    // A name with an embedded NUL would be cut short as a C string, so it is rejected with EINVAL.
    if (macName.isEmpty() || macName.contains('\0'))
        return EINVAL;
    if (const int err = refusal(item))
        return err;
    const QByteArray name = "user." + macName;
    return sys::lremovexattr(item.path().constData(), name.constData()) == 0 ? 0 : errno;
}

QByteArray descriptorXattr(int fd, const char* name, int* error)
{
    QByteArray value;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = sys::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            break;
        value.resize(size);
        const ssize_t got = sys::fgetxattr(fd, name, value.data(), size_t(value.size()));
        if (got >= 0) {
            value.truncate(got);
            *error = 0;
            return value;
        }
        // The value grew between the two calls: ask its size again.
        if (errno != ERANGE)
            break;
    }
    *error = errno;
    return {};
}

int setDescriptorXattr(int fd, const char* name, const QByteArray& value)
{
    // Flags 0: the attribute is created or replaced.
    return sys::fsetxattr(fd, name, value.constData(), size_t(value.size()), 0) == 0 ? 0 : errno;
}

} // namespace Platform
