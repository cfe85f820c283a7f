/*
 * Compares the checksum text files of one folder with digests of the listed files, and rewrites
 * those that differ. runChecksumFiles walks a snapshot of rows. For each row it finds the checksum
 * file, digests the listed file, reads the checksum file back through its folder's descriptor,
 * judges the text, and rewrites the file through the writer when it differs. Each read and rewrite
 * is tied to the identity seen when the file's status was read, and every opening is first
 * announced to the hook from beforeOpening.
 */
#include "ChecksumFiles.h"

#include "AtomicWrite.h"
#include "ColonPath.h"
#include "Digests.h"
#include "FnctsFiles.h"
#include "FnctsText.h"
#include "FolderHandle.h"
#include "SameItem.h"

#include <QSet>

#include <cerrno>
#include <sys/stat.h>

namespace Checksums {

namespace {

// Appended to a row's new name to give its checksum file's name; lines about that file also show
// it in place of the extension.
const QString kSuffix = QStringLiteral("-cs.txt");

// A checksum file holds a short header and a digest; anything much larger is not one of ours.
constexpr qsizetype kReadLimit = 1 << 20;

// Lets the hook registered in Digests see each path before it is opened; with no hook set, nothing
// happens.
void announceOpening(const QByteArray& path)
{
    if (const OpeningHook& hook = beforeOpening())
        hook(path);
}

// The file's bytes, never through a link and only from a regular file, when the file opened is the item
// whose status was read; opened receives its status.
std::optional<QByteArray> readChecksumFile(const Platform::FileItem& file, const Platform::ItemId& expected,
                                           struct stat* opened)
{
    // Any failure here gives nothing, which the run reports as Unreadable: no parent, a folder
    // that cannot be opened, or an error from the read.
    Platform::FolderHandle folder;
    if (!file.hasParent() || folder.openFollowing(file.parent().path()) != 0)
        return std::nullopt;
    announceOpening(file.path());
    int error = 0;
    QByteArray data =
        Platform::readWholeFileAtIf(folder.fd(), file.nameBytes(), expected, &error, kReadLimit, opened);
    if (error != 0)
        return std::nullopt;
    return data;
}

// Returns 0 on success, otherwise the errno from opening the folder or the one the replacement
// returns.
int replaceChecksumFile(const Platform::FileItem& folder, const QByteArray& name, const QByteArray& content,
                        const Platform::ItemId& expected)
{
    Platform::FolderHandle handle;
    if (const int err = handle.openFollowing(folder.path()))
        return err;
    announceOpening(folder.child(name).path());
    return Platform::replaceFileAtIf(handle.fd(), name, content, expected);
}

// Only these two marks are about the listed file, so their lines show its name and extension; all
// others name the checksum file.
bool namesListedFile(FileMark mark)
{
    return mark == FileMark::NotComputed || mark == FileMark::Equal;
}

} // namespace

QString markText(FileMark mark)
{
    switch (mark) {
    case FileMark::Missing:
        return QStringLiteral(" #? ");
    case FileMark::NotComputed:
        return QStringLiteral(" #\u203B ");
    case FileMark::Unreadable:
        return QStringLiteral(" #r ");
    case FileMark::OtherHeader:
        return QStringLiteral(" #\u2260 ");
    case FileMark::Equal:
        return QStringLiteral(" \u25CA= ");
    case FileMark::Rewritten:
        return QStringLiteral(" \u2022\u2260 ");
    case FileMark::WriteFailed:
        return QStringLiteral(" #w ");
    case FileMark::SharedDiffers:
        break;
    }
    return QStringLiteral(" #d ");
}

QString headerLine(const QString& algo, const QString& newName)
{
    return algo + QStringLiteral("_Checksum ") + newName;
}

QString expectedText(const QString& algo, const QString& newName, const QString& digest)
{
    return headerLine(algo, newName) + QStringLiteral("\n\n") + digest;
}

QString readBackText(const QByteArray& bytes)
{
    QString text = Fncts::decodeProgramText(bytes);
    // CRLF pairs go first so that each becomes one LF: "a\r\nb" gives "a\nb", where turning lone
    // CRs first would give "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

Verdict judge(const QString& fileText, const QString& algo, const QString& newName, const QString& digest)
{
    const QString header = headerLine(algo, newName);
    // Example: with algo "SHA1" and name "x.txt", a file starting "sha1_checksum x.txt" passes
    // this test. The whole-text comparison below counts letter case, so "ABC" against a lowercase
    // digest makes the file Differs and it gets rewritten; a trailing line end also makes it
    // Differs.
    if (fileText.size() < header.size() ||
        QStringView(fileText).left(header.size()).compare(header, Qt::CaseInsensitive) != 0)
        return Verdict::OtherHeader;
    return fileText == expectedText(algo, newName, digest) ? Verdict::Equal : Verdict::Differs;
}

std::optional<QByteArray> checksumFileName(const QString& shownNewName)
{
    const QByteArray name = Fncts::Naff(shownNewName + kSuffix, false, false).toUtf8();
    if (!Platform::isValidEntryName(name))
        return std::nullopt;
    return name;
}

FilesRunResult runChecksumFiles(const Platform::FileItem& folder, const QList<RowSnapshot>& rows,
                                const QString& algo, const std::atomic<bool>* stop, const FileWriter& writer)
{
    const FileWriter write = writer ? writer : FileWriter(&replaceChecksumFile);
    FilesRunResult out;
    const AlgoChoice choice = algoOfName(algo);
    out.substituted = choice.substituted;
    // Files settled earlier in this run: a later row that maps to one of them only compares, so that a
    // file never flips between two digests in one run.
    QSet<QByteArray> settled;
    for (const RowSnapshot& row : rows) {
        // The stop is checked before each row, so a row already under way runs to its end or to
        // its digest's own stop.
        if (stop && stop->load()) {
            out.stopped = true;
            break;
        }
        // Counted before any skip: a row whose element is null, absent or a folder counts as
        // reached but gives no line.
        ++out.selected;
        const Platform::FileItem element = Fncts::GetItemMoT_f(row.element, false);
        const Platform::FileStatus elementStatus =
            element.isNull() ? Platform::FileStatus() : element.status();
        if (!Fncts::PasNil_Existe_Alias(element, false) || !elementStatus.exists || elementStatus.isFolder)
            continue;
        auto line = [&](FileMark mark) {
            out.lines.append(
                {markText(mark),
                 Fncts::visibleControls(row.newName + (namesListedFile(mark) ? row.extension : kSuffix))});
        };
        const std::optional<QByteArray> name = checksumFileName(row.newName);
        const Platform::FileItem file = name ? folder.child(*name) : Platform::FileItem();
        const Platform::FileStatus status = file.status();
        // With no checksum file there is nothing to compare, so the listed file is not even
        // digested.
        if (!status.exists) {
            line(FileMark::Missing);
            continue;
        }
        // The digest is of the file found above: an alias's own identity is that of the file it leads to.
        Platform::ItemId elementId = elementStatus.id();
        const bool elementRead =
            !elementStatus.isSymlink || Platform::itemIdAt(element.path(), true, &elementId) == 0;
        const DigestResult digest =
            elementRead ? digestFile(element.path(), {choice.kind}, stop, &elementId) : DigestResult{};
        // A stop the user asked for is no failure of the row.
        if (digest.status == ReadStatus::Stopped) {
            out.stopped = true;
            break;
        }
        if (digest.status != ReadStatus::Ok || digest.hex.front().isEmpty()) {
            line(FileMark::NotComputed);
            continue;
        }
        const Platform::ItemId fileId = status.id();
        struct stat opened;
        // opened receives the status of the file actually read; its write bit is tested below.
        const std::optional<QByteArray> bytes = readChecksumFile(file, fileId, &opened);
        if (!bytes) {
            line(FileMark::Unreadable);
            continue;
        }
        const QString& hex = digest.hex.front();
        switch (judge(readBackText(*bytes), algo, row.newName, hex)) {
        case Verdict::OtherHeader:
            line(FileMark::OtherHeader);
            break;
        case Verdict::Equal:
            line(FileMark::Equal);
            ++out.agreed;
            settled.insert(*name);
            break;
        case Verdict::Differs:
            // Example: two rows with the same new name but different contents. The first may make
            // the file Equal or Rewritten; the second then differs and gets SharedDiffers instead
            // of a second rewrite.
            if (settled.contains(*name)) {
                line(FileMark::SharedDiffers);
            } else if (!(opened.st_mode & S_IWUSR)) {
                // A locked file is left as it is: a rewrite would put another file in its place.
                line(FileMark::WriteFailed);
            } else if (write(folder, *name, expectedText(algo, row.newName, hex).toUtf8(), fileId) == 0) {
                line(FileMark::Rewritten);
                ++out.agreed;
                settled.insert(*name);
            } else {
                line(FileMark::WriteFailed);
            }
            break;
        }
    }
    return out;
}

} // namespace Checksums
