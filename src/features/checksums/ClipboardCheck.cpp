/*
 * Decides which algorithms a clipboard text can be, orders them so that the normal algorithm comes
 * last, and turns one file's digests into the outcome the message shows.
 */
#include "ClipboardCheck.h"

namespace Checksums {

ClipboardChecksum AlgoHashParLong(const QString& clipboardText)
{
    ClipboardChecksum out;
    out.checksum = clipboardText;
    switch (clipboardText.size()) {
    case 8:
        out.candidates = {QStringLiteral("CRC32")};
        break;
    case 32:
        out.candidates = {QStringLiteral("MD5")};
        break;
    case 40:
        out.candidates = {QStringLiteral("SHA1")};
        break;
    case 64:
        out.candidates = {QStringLiteral("SHA-256"), QStringLiteral("SHA2-256"), QStringLiteral("SHA3-256")};
        break;
    case 128:
        out.candidates = {QStringLiteral("SHA-512"), QStringLiteral("SHA2-512"), QStringLiteral("SHA3-512")};
        break;
    default:
        out.checksum.clear();
        return out;
    }
    // A character that is not a hexadecimal digit clears the checksum but keeps the candidates.
    // For example, 64 characters containing a "g" give no checksum and the three 256-bit names.
    for (QChar c : clipboardText) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex) {
            out.checksum.clear();
            break;
        }
    }
    return out;
}

CandidateOrder orderCandidates(const ClipboardChecksum& clipboard, const QString& normalAlgo)
{
    CandidateOrder out;
    if (!clipboard.checksum.isEmpty() && clipboard.candidates.isEmpty())
        out.devCheck =
            QStringLiteral("Error ! Please contact the authors: InfoHash\nIt shouldn't be possible!\n"
                           "TpFinTab = -1\nTpTxtPressPap = '") +
            clipboard.checksum + QLatin1Char('\'');
    // With no checksum, only the normal algorithm is tried.
    if (clipboard.checksum.isEmpty() || clipboard.candidates.isEmpty()) {
        out.names = {normalAlgo};
        return out;
    }
    out.names = clipboard.candidates;
    qsizetype at = -1;
    for (qsizetype i = 0; i < out.names.size() && at < 0; ++i)
        if (out.names[i].compare(normalAlgo, Qt::CaseInsensitive) == 0)
            at = i;
    // Example with the 64-character candidates: normal "sha2-256" gives SHA-256, SHA3-256,
    // SHA2-256 with reported 2, keeping the candidate's own spelling. Normal "MD5" is appended
    // instead and reported is 0, so a failure names the first candidate.
    if (at < 0) {
        out.names.append(normalAlgo);
        out.reported = 0;
    } else {
        out.names.append(out.names.takeAt(at));
        out.reported = int(out.names.size() - 1);
    }
    return out;
}

QList<DigestKind> kindsOf(const QStringList& names)
{
    QList<DigestKind> kinds;
    for (const QString& n : names)
        kinds.append(algoOfName(n).kind);
    return kinds;
}

CheckResult evaluate(const CandidateOrder& order, const QString& clipboardChecksum,
                     const DigestResult& digests)
{
    CheckResult r;
    // copyAlgorithm is the last name, the normal one. Digests that are not Ok, or whose count
    // differs from the names, leave the outcome NotComputed.
    r.copyAlgorithm = order.names.isEmpty() ? QString() : order.names.last();
    r.algorithm = order.names.isEmpty() ? QString() : order.names.first();
    if (digests.status != ReadStatus::Ok || digests.hex.size() != order.names.size())
        return r;
    for (qsizetype i = 0; i < order.names.size(); ++i) {
        const QString& d = digests.hex[i];
        if (d.isEmpty()) {
            r.algorithm = order.names[i];
            r.digest.clear();
            return r;
        }
        // Overwritten on each pass, so after no match it holds the last digest, that of the normal
        // algorithm, which the copy offers.
        r.digest = d;
        if (clipboardChecksum.isEmpty()) {
            r.outcome = CheckOutcome::NoChecksum;
            r.algorithm = order.names[i];
            return r;
        }
        if (d.compare(clipboardChecksum, Qt::CaseInsensitive) == 0) {
            r.outcome = CheckOutcome::Match;
            r.algorithm = order.names[i];
            return r;
        }
    }
    r.outcome = CheckOutcome::NoMatch;
    // value gives an empty name when reported is out of range.
    r.algorithm = order.names.value(order.reported);
    return r;
}

} // namespace Checksums
