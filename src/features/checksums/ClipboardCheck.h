#pragma once
// The comparison of a file with a checksum copied to the clipboard: which algorithms a clipboard text can
// be, in which order they are tried, and what the digests of one file make of it. Pure rules; reading the
// clipboard, digesting and showing the dialog are the walk's.

#include "Digests.h"

#include <QString>
#include <QStringList>

namespace Checksums {

// The clipboard's checksum and the algorithms its length allows; an empty checksum when the text is
// none (wrong length, or a character that is not a hexadecimal digit).
struct ClipboardChecksum
{
    QString checksum;
    QStringList candidates;
};
ClipboardChecksum AlgoHashParLong(const QString& clipboardText);

// The candidates in the order they are tried, the normal algorithm always last; reported is the
// position whose name a failed comparison shows.
struct CandidateOrder
{
    QStringList names;
    int reported = 0;
    // The clipboard held a checksum with no candidate, which its rule cannot give: the self-check lines.
    QString devCheck;
};
CandidateOrder orderCandidates(const ClipboardChecksum& clipboard, const QString& normalAlgo);

// The kinds to digest for the candidates, in their order.
QList<DigestKind> kindsOf(const QStringList& names);

enum class CheckOutcome {
    NotComputed, // the file could not be read, or the digest was stopped
    Match,
    NoMatch,
    NoChecksum, // the clipboard held none: the digest is offered for copying
};

struct CheckResult
{
    CheckOutcome outcome = CheckOutcome::NotComputed;
    QString algorithm;     // the name the message shows
    QString copyAlgorithm; // the name the copy offer shows (the normal algorithm)
    QString digest;        // the digest shown and copied; empty when not computed
    bool offersCopy() const
    {
        return outcome == CheckOutcome::NoMatch || outcome == CheckOutcome::NoChecksum;
    }
};

// The outcome of the candidates tried in order against the clipboard's checksum, letter case ignored.
CheckResult evaluate(const CandidateOrder& order, const QString& clipboardChecksum,
                     const DigestResult& digests);

} // namespace Checksums
