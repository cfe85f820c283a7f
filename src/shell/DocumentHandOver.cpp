/*
 * Builds and reads the hand-over message. encodeHandOver writes the magic, a count and
 * length-prefixed paths. decodeHandOver is called on the buffer as it grows from the socket: it
 * returns Incomplete until every byte has arrived, Complete once the buffer ends exactly after the
 * last path, and Invalid as soon as what has arrived can never become a valid message.
 * documentPaths makes the arguments absolute before they are encoded.
 */
#include "DocumentHandOver.h"

#include <QtEndian>

namespace Shell {

namespace {

// Magic and version; a count, then each path as a length and its bytes (big-endian 32-bit numbers).
constexpr char kMagic[] = "VORTHANEL-DOCUMENTS-1\n";
// sizeof counts the terminating NUL, which the message leaves out.
constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;

void appendNumber(QByteArray& out, quint32 n)
{
    char bytes[4];
    qToBigEndian(n, bytes);
    out.append(bytes, 4);
}

bool readNumber(const QByteArray& in, qsizetype& at, quint32& n)
{
    if (in.size() - at < 4)
        return false;
    n = qFromBigEndian<quint32>(in.constData() + at);
    at += 4;
    return true;
}

bool acceptablePath(const QByteArray& path)
{
    return !path.isEmpty() && path.size() <= kMaxPathBytes && path.startsWith('/') && !path.contains('\0');
}

} // namespace

QList<QByteArray> documentPaths(const QList<QByteArray>& arguments, const QByteArray& cwd)
{
    QList<QByteArray> paths;
    for (const QByteArray& arg : arguments) {
        if (arg.isEmpty())
            continue;
        if (arg.startsWith('/'))
            paths.append(arg);
        else
            paths.append(cwd.endsWith('/') ? cwd + arg : cwd + '/' + arg);
    }
    return paths;
}

QByteArray encodeHandOver(const QList<QByteArray>& paths)
{
    QByteArray out(kMagic, kMagicSize);
    appendNumber(out, quint32(paths.size()));
    for (const QByteArray& p : paths) {
        appendNumber(out, quint32(p.size()));
        out.append(p);
    }
    return out;
}

HandOverState decodeHandOver(const QByteArray& received, QList<QByteArray>& paths)
{
    paths.clear();
    if (received.size() > kMaxHandOverBytes)
        return HandOverState::Invalid;
    // A buffer shorter than the magic is compared only over the bytes that have arrived, so a
    // correct prefix reads as Incomplete rather than Invalid.
    const qsizetype head = std::min(received.size(), kMagicSize);
    if (received.left(head) != QByteArray(kMagic, head))
        return HandOverState::Invalid;
    qsizetype at = kMagicSize;
    quint32 count = 0;
    if (!readNumber(received, at, count))
        return HandOverState::Incomplete;
    // Each path takes at least five bytes.
    if (qint64(count) * 5 > kMaxHandOverBytes)
        return HandOverState::Invalid;
    QList<QByteArray> taken;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!readNumber(received, at, length))
            return HandOverState::Incomplete;
        // A length is checked before its bytes are awaited, so a claimed length over kMaxPathBytes
        // is refused at once instead of being buffered.
        if (length == 0 || length > quint32(kMaxPathBytes))
            return HandOverState::Invalid;
        if (received.size() - at < qsizetype(length))
            return HandOverState::Incomplete;
        QByteArray path = received.mid(at, length);
        at += length;
        if (!acceptablePath(path))
            return HandOverState::Invalid;
        taken.append(std::move(path));
    }
    if (at != received.size())
        return HandOverState::Invalid;
    // paths is filled only on Complete; on every other return it stays cleared.
    paths = std::move(taken);
    return HandOverState::Complete;
}

} // namespace Shell
