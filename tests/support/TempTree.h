#pragma once
// A temporary folder on the build tree's file system (ext4: user xattrs work) in which tests create
// files, folders and links with chosen names, contents, modes and dates. Paths are native bytes, so
// names that are not valid UTF-8 can be made too.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QTemporaryDir>

namespace TestSupport {

class TempTree
{
public:
    TempTree();
    bool isValid() const { return dir_.isValid(); }

    QByteArray root() const;
    QByteArray path(const QByteArray& relative) const;

    // Each creator makes missing parent folders and returns the item's absolute path.
    QByteArray file(const QByteArray& relative, const QByteArray& content = {}, int mode = 0644);
    QByteArray folder(const QByteArray& relative, int mode = 0755);
    QByteArray symlink(const QByteArray& relative, const QByteArray& target);

    // Makes the items (a name ending in '/' a folder, else an empty file) again until the file system
    // gives them one birth time, as it does to items made within one tick of its clock: then only their
    // inode numbers tell them apart, as where the file system keeps no birth time. False if it never did.
    bool bornTogether(const QList<QByteArray>& relatives);

    void setModified(const QByteArray& relative, const QDateTime& when);
    QDateTime modified(const QByteArray& relative) const;

    bool exists(const QByteArray& relative) const; // lstat: a dangling link exists
    bool isSymlink(const QByteArray& relative) const;
    bool isFolder(const QByteArray& relative) const; // never through a link
    int mode(const QByteArray& relative) const;
    QByteArray read(const QByteArray& relative) const;
    // Names in a folder, sorted, "." and ".." left out.
    QList<QByteArray> list(const QByteArray& relative = {}) const;

    // True when the file system here takes user extended attributes.
    bool supportsUserXattr() const;

private:
    QTemporaryDir dir_;
};

// The entry of the open folder whose name is name but for case, if any, as a file system that folds case
// finds it; read past the platform layer, so that what the program lists is counted alone.
QByteArray storedSpelling(int folderFd, const char* name);

} // namespace TestSupport
