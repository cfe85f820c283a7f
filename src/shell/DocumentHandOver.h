#pragma once
// Documents opened on the application as paths: the command-line arguments made absolute, and the message
// in which a second launch hands them to the running instance. The message is read defensively: it comes
// through a socket, so a malformed or oversized one is refused whole. The socket is SingleInstance's.

#include <QByteArray>
#include <QList>

namespace Shell {

// Native paths (bytes, as the system gave them): relative ones are taken from cwd; empty arguments are
// dropped. Nothing is resolved, so links stay links.
QList<QByteArray> documentPaths(const QList<QByteArray>& arguments, const QByteArray& cwd);

inline constexpr qsizetype kMaxHandOverBytes = 16 * 1024 * 1024;
inline constexpr qsizetype kMaxPathBytes = 4096;

QByteArray encodeHandOver(const QList<QByteArray>& paths);

enum class HandOverState { Incomplete, Complete, Invalid };

// Reads a message received so far. Complete: paths holds them. Invalid: not our message, a path that is not
// absolute, empty, too long or holds a NUL, trailing bytes, or more than kMaxHandOverBytes.
HandOverState decodeHandOver(const QByteArray& received, QList<QByteArray>& paths);

// The running instance's answer once it has taken the paths.
inline constexpr char kHandOverAck[] = "OK\n";

} // namespace Shell
