#pragma once
// File digests by the program's algorithm names: the file's bytes streamed once, in large blocks, through
// every digest asked for (several digests of one read run side by side), and the first line of a text
// file for the package information. No state, no widget, no sound: callers report what they must.

#include "FileItem.h"
#include "SameItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace Checksums {

enum class DigestKind { Crc32, Md5, Sha1, Sha256, Sha512, Sha3_256, Sha3_512 };

// The nine names, in the order in which a name is matched.
const QStringList& NomAlgoHash();

// The digest a name selects, letter case ignored; nothing for a name that is not one of the nine.
std::optional<DigestKind> kindOfName(QStringView name);

// The digest a name selects; a name outside the nine reads as "SHA-256" and says so.
struct AlgoChoice
{
    DigestKind kind = DigestKind::Sha256;
    bool substituted = false;
};
AlgoChoice algoOfName(QStringView name);

// Characters of the hexadecimal digest: 8 to 128.
int hexLength(DigestKind kind);

enum class ReadStatus { Ok, Unreadable, Stopped };

struct DigestResult
{
    ReadStatus status = ReadStatus::Unreadable;
    QStringList hex; // one lower-case digest per kind asked for, all empty unless status is Ok
};

// The bytes of a regular file (a link is followed to its file; anything else is unreadable) through each
// kind, in one read. stop, when given, is polled between blocks. With expected, the file opened must be
// that item, the one whose status the caller read: another item is unreadable.
DigestResult digestFile(const QByteArray& path, const QList<DigestKind>& kinds,
                        const std::atomic<bool>* stop = nullptr, const Platform::ItemId* expected = nullptr);

// Called with each path that a digest, the information sheet or the checksum-file run is about to open by
// name, after reading the status that the opened item is compared with: tests put another item there.
using OpeningHook = std::function<void(const QByteArray& path)>;
OpeningHook& beforeOpening();

// The same over bytes in memory.
QStringList digestBytes(const QByteArray& data, const QList<DigestKind>& kinds);

// The first line of a text: invalid UTF-8 bytes dropped, CR LF, CR and LF all ending a line.
QString firstLineOf(const QByteArray& bytes);

// App.FichPkgInfo_Hash: the first line of the file's text (pkgInfoMode) or its hexadecimal digest by
// algo; empty when the file cannot be read. substituted, when given, tells that algo was not one of the
// nine and SHA-256 was used. With expected, the file opened must be that item, as digestFile has it.
QString FichPkgInfo_Hash(const Platform::FileItem& file, bool pkgInfoMode, const QString& algo,
                         bool* substituted = nullptr, const Platform::ItemId* expected = nullptr);

} // namespace Checksums
