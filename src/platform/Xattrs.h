#pragma once
// The Mac metadata kept in user extended attributes: the extension-hidden flag, the type and creator
// codes (bytes 0-7 of the 32-byte "user.com.apple.FinderInfo", the other bytes kept), and listing and
// removing attributes by their Mac names (without "user."). Links are never followed. A file system
// without user attributes makes the setters fail with ENOTSUP; the getters then answer "none".

#include "FileItem.h"

#include <QList>

namespace Platform {

inline constexpr char ExtensionHiddenXattr[] = "user.vorthanel.extension-hidden";
inline constexpr char FinderInfoXattr[] = "user.com.apple.FinderInfo";
inline constexpr int FinderInfoSize = 32;

bool isExtensionHidden(const FileItem& item);
// 0 or an errno value; EPERM for a locked item.
int setExtensionHidden(const FileItem& item, bool hidden);

// A code is four characters of U+0000..U+00FF, stored as one byte each; "" stands for four zero bytes.
struct TypeCreator
{
    QString type;
    QString creator;
    bool operator==(const TypeCreator&) const = default;
};

TypeCreator typeCreator(const FileItem& item);
// 0 or an errno value: EINVAL for a code that is neither "" nor four such characters, EPERM for a
// locked item. The 24 other bytes of the attribute are kept; an attribute left all zero is removed.
int setTypeCreator(const FileItem& item, const TypeCreator& codes);

// The user attributes of the item by Mac name ("user." left out), in the order the file system gives.
// error receives 0 or an errno value.
QList<QByteArray> xattrNames(const FileItem& item, int* error = nullptr);
// 0 or an errno value (ENODATA when absent); EPERM for a locked item.
int removeXattr(const FileItem& item, const QByteArray& macName);

// An attribute of an item already opened by the caller (a FolderHandle's descriptor), so that a link
// swapped in for the item meanwhile is never reached. error receives 0, ENODATA when absent, or another
// errno value (ENOTSUP on a file system without user attributes).
QByteArray descriptorXattr(int fd, const char* name, int* error);
// Sets the whole value in one call: 0 or an errno value.
int setDescriptorXattr(int fd, const char* name, const QByteArray& value);

} // namespace Platform
