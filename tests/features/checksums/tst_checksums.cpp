// Digests, the clipboard comparison, the checksum text files, the information sheet and the walk over
// the selected rows, on real files.

#include "AtomicWrite.h"
#include "ChecksumFiles.h"
#include "ClipboardCheck.h"
#include "ColonPath.h"
#include "Dialogs.h"
#include "Digests.h"
#include "FileListController.h"
#include "FileListTestSupport.h"
#include "FnctsState.h"
#include "FolderHandle.h"
#include "InfoHashWalk.h"
#include "InfoSheet.h"
#include "ListColumns.h"
#include "ProgramThreads.h"
#include "RowMarks.h"
#include "SameItem.h"
#include "SharedPool.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QSemaphore>

#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Exercises the checksum features on real files in a temporary tree: digests of buffers and files,
// the rule that compares a checksum on the clipboard with a file, the writing and checking of
// per-file checksum text files, the information sheet, and the background walk over the list's
// selected rows. Each slot builds its own files with TempTree, and init puts the program's shared
// state back before each slot runs. Some tests steer timing from inside the code under test,
// through beforeOpening, replaceFileCalls().beforeSwap or a probe dialog service. Jobs that run in
// the background are waited for by polling InfoHashWalk::running() with the event loop turning,
// and only then are their results checked. Registering ItemFacts as a metatype lets the
// information sheet test use it as a data column.
Q_DECLARE_METATYPE(Checksums::ItemFacts)

using namespace Checksums;
using Platform::FileItem;
using TestSupport::TempTree;

namespace {

// Hex SHA-256 of an in-memory buffer, used as the reference value. digestBytes returns one string
// per requested kind, in request order, so asking for one kind and taking front() gives exactly
// that digest.
QString sha256Of(const QByteArray& data)
{
    return digestBytes(data, {DigestKind::Sha256}).front();
}

} // namespace

// Qt Test slots: each private slot is a test function, and a slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class TestChecksums : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, and before each of its data rows, so no test sees flags,
    // fakes or list state left by an earlier one.
    void init() { FileListTest::resetProgramState(); }
    // Clears the hook that fires before an item is opened. A test that sets it and then stops
    // early on a failed check would otherwise leave it firing in every later test.
    void cleanup() { beforeOpening() = {}; }

    void knownVectors_data();
    void knownVectors();
    void streamedDigestsAgreeWithWholeBuffer();
    void unreadableFilesGiveNoDigest();
    void pkgInfoFirstLine_data();
    void pkgInfoFirstLine();
    void clipboardRule_data();
    void clipboardRule();
    void checksumFileReport();
    void lockedChecksumFileIsLeft();
    void linkPutUnderTheTemporaryNameIsNeverInstalled();
    void aliasRowAgreesThroughItsTarget();
    void infoSheetLines_data();
    void infoSheetLines();
    void packageFactsFromDisk();
    void walkComparesWithClipboard();
    void walkRowsAndCancel();
    void stopEndsAsCancel_data();
    void stopEndsAsCancel();
    void swappedItemIsLeft_data();
    void swappedItemIsLeft();
    void namesShowControlCharactersAsSymbols();
    void infoWalkRefreshesLockMark();
    void walkFollowsItsRowsWhenTheListIsSorted();
    void endUnderAnotherDialogWaitsForIt_data();
    void endUnderAnotherDialogWaitsForIt();
    void checksumFilesChooserCancelled();
    void checksumFilesRunReportsAndRemembersTheFolder_data();
    void checksumFilesRunReportsAndRemembersTheFolder();
};

// ---- Digests

void TestChecksums::knownVectors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("hex");
    // Plain C strings keep the table compact; they become QString and QByteArray only when the
    // rows are added.
    struct V
    {
        const char* name;
        const char* input;
        const char* hex;
    };
    // Each algorithm name appears with its digest of the empty input and of a short input. Names
    // are matched regardless of case, as "md5" shows, and several spellings lead to one kind:
    // SHA-256 and SHA2-256 give the same digest, as do SHA-512 and SHA2-512.
    const V vectors[] = {
        {"CRC32", "", "00000000"},
        {"CRC32", "123456789", "cbf43926"},
        {"MD5", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"SHA1", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"SHA1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"SHA-256", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"SHA-256", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"SHA2-256", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"SHA2-256", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"SHA-512", "",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b"
         "931bd4741"
         "7a81a538327af927da3e"},
        {"SHA2-512", "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454"
         "d4423643c"
         "e80e2a9ac94fa54ca49f"},
        {"SHA2-512", "",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b"
         "931bd4741"
         "7a81a538327af927da3e"},
        {"SHA3-256", "", "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
        {"SHA3-256", "abc", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
        {"SHA3-512", "",
         "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3ac558f50"
         "0199d95b6"
         "d3e301758586281dcd26"},
        {"SHA3-512", "abc",
         "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e39340573"
         "40b4cf408"
         "d5a56592f8274eec53f0"},
        // A name outside the nine reads as SHA-256.
        {"", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"SHA-2", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    // The row label joins the name and the input, for example MD5 of "abc". QByteArray(v.input)
    // copies the bytes up to the terminating NUL, which is enough because no input holds one.
    for (const V& v : vectors)
        QTest::addRow("%s of \"%s\"", v.name, v.input)
            << QString::fromLatin1(v.name) << QByteArray(v.input) << QString::fromLatin1(v.hex);
}

// Writes the input to a real file and digests it through FichPkgInfo_Hash with the package flag
// false, so these checks go through the file-reading path and not the in-memory one. The
// substitution flag must be set exactly when kindOfName knows no kind for the name, which is the
// case for the empty name and "SHA-2". The hex length must match hexLength for the kind that
// algoOfName picks: 8 characters for CRC32 and 64 for SHA-256, as the table's values show.
void TestChecksums::knownVectors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, input);
    QFETCH(QString, hex);
    TempTree tree;
    const FileItem file(tree.file("f", input));
    bool substituted = false;
    QCOMPARE(FichPkgInfo_Hash(file, false, name, &substituted), hex);
    // A name that kindOfName rejects must still produce a digest, reported as a substitution; a
    // known name must not set the flag.
    QCOMPARE(substituted, !kindOfName(name).has_value());
    // Checks the table itself against hexLength, so a mistyped vector fails here and not as an
    // unexplained digest mismatch.
    QCOMPARE(hex.size(), hexLength(algoOfName(name).kind));
}

void TestChecksums::streamedDigestsAgreeWithWholeBuffer()
{
    // Several blocks and a short last one, through every digest at once and through each alone.
    QByteArray data(3 * 1024 * 1024 + 7, Qt::Uninitialized);
    // The pattern varies from byte to byte and, through i >> 9, from one 512-byte stretch to the
    // next. A block read twice, skipped or misplaced therefore changes every digest.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 131) ^ (i >> 9));
    TempTree tree;
    const QByteArray path = tree.file("big", data);
    // Sha256 is listed twice on purpose. The result must hold one entry per request, in request
    // order, even when a kind repeats.
    const QList<DigestKind> all{DigestKind::Crc32,    DigestKind::Md5,    DigestKind::Sha1,
                                DigestKind::Sha256,   DigestKind::Sha512, DigestKind::Sha3_256,
                                DigestKind::Sha3_512, DigestKind::Sha256};
    // The in-memory digests over the whole buffer are the reference for the streamed ones.
    const QStringList expected = digestBytes(data, all);
    const DigestResult together = digestFile(path, all);
    QCOMPARE(together.status, ReadStatus::Ok);
    QCOMPARE(together.hex, expected);
    // Each kind computed alone must equal its value from the combined pass, so no digest depends
    // on the others sharing the same read.
    for (qsizetype i = 0; i < all.size(); ++i)
        QCOMPARE(digestFile(path, {all[i]}).hex.front(), expected[i]);
}

// A missing path, a folder and a named pipe must all give ReadStatus::Unreadable. They must also
// give an empty FichPkgInfo_Hash result, both as a digest and as a PkgInfo first line.
void TestChecksums::unreadableFilesGiveNoDigest()
{
    TempTree tree;
    tree.folder("dir");
    const QByteArray fifo = tree.path("fifo");
    // The named pipe has no writer in this test, so a plain blocking open for reading would wait
    // forever; the test expects an Unreadable result instead.
    QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
    for (const QByteArray& p : {tree.path("missing"), tree.path("dir"), fifo}) {
        const DigestResult r = digestFile(p, {DigestKind::Md5, DigestKind::Sha1});
        QCOMPARE(r.status, ReadStatus::Unreadable);
        // Two kinds asked, two empty strings back: the result keeps one entry per requested kind
        // even when nothing could be read.
        QCOMPARE(r.hex, QStringList({QString(), QString()}));
        QCOMPARE(FichPkgInfo_Hash(FileItem(p), false, QStringLiteral("MD5")), QString());
        QCOMPARE(FichPkgInfo_Hash(FileItem(p), true, QString()), QString());
    }
}

// The first line of a PkgInfo ends at CR LF or at a lone CR. A file without any line end keeps its
// whole content, byte 0xFF is removed, and an empty file gives an empty string.
void TestChecksums::pkgInfoFirstLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("line");
    QTest::newRow("CR LF") << QByteArray("APPLabcd\r\nsecond") << QStringLiteral("APPLabcd");
    QTest::newRow("CR alone") << QByteArray("APPLabcd\rsecond") << QStringLiteral("APPLabcd");
    QTest::newRow("no line end") << QByteArray("APPLabcd") << QStringLiteral("APPLabcd");
    // The 0xFF in the middle is dropped and the characters on either side close up, giving
    // APPLabcd.
    QTest::newRow("byte FF dropped") << QByteArray("AP\xffPLabcd\n") << QStringLiteral("APPLabcd");
    QTest::newRow("empty file") << QByteArray() << QString();
}

// With the package flag true, FichPkgInfo_Hash returns the file's first line instead of a digest;
// the algorithm name is passed empty.
void TestChecksums::pkgInfoFirstLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, line);
    TempTree tree;
    QCOMPARE(FichPkgInfo_Hash(FileItem(tree.file("PkgInfo", content)), true, QString()), line);
}

// ---- The clipboard comparison: the rule, the order of the candidates and the outcome on a real file.

void TestChecksums::clipboardRule_data()
{
    // The clipboard text, the user's normal algorithm, the candidate names in the order they are
    // tried, the outcome name, the algorithm the result names, and the one it offers for copying.
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QStringList>("tried");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("offered");
    // clipboardRule writes exactly these bytes to its file, so every digest computed here must be
    // of the same content.
    const QByteArray content("the file\r\n");
    const QString sha256 = sha256Of(content);
    const QString md5 = digestBytes(content, {DigestKind::Md5}).front();
    const QString sha3 = digestBytes(content, {DigestKind::Sha3_256}).front();
    // Sixty-four zeros: well-formed hex of SHA-256 length that differs from the digest of content,
    // so it can only give "no match".
    const QString other256(64, QLatin1Char('0'));
    // The three algorithms with 64-digit digests, in the order the candidate list tries them.
    const QStringList family256{QStringLiteral("SHA-256"), QStringLiteral("SHA2-256"),
                                QStringLiteral("SHA3-256")};

    // A 32-digit hex string is tried as MD5 first and then as the normal type. The match is
    // reported under MD5, while a copy would offer the normal type.
    QTest::newRow("md5 in lower case") << md5 << "SHA-256" << QStringList{"MD5", "SHA-256"} << "match"
                                       << "MD5"
                                       << "SHA-256";
    // Upper-case hex is read as a checksum just the same.
    QTest::newRow("md5 in upper case")
        << md5.toUpper() << "SHA-256" << QStringList{"MD5", "SHA-256"} << "match"
        << "MD5"
        << "SHA-256";
    // A trailing line end makes the text no checksum at all. Only the normal type is then listed,
    // and the outcome is "none".
    QTest::newRow("a line end after it is no checksum")
        << md5 + QLatin1Char('\n') << "SHA-256" << QStringList{"SHA-256"} << "none"
        << "SHA-256"
        << "SHA-256";
    // Eight characters, the length of a CRC32, but 'g' is not a hex digit, so the text is not read
    // as a checksum.
    QTest::newRow("a non-hex character is no checksum")
        << QStringLiteral("cbf4392g") << "MD5" << QStringList{"MD5"} << "none"
        << "MD5"
        << "MD5";
    // An empty clipboard behaves like any text that is no checksum: only the normal type is
    // listed.
    QTest::newRow("empty clipboard") << QString() << "SHA1" << QStringList{"SHA1"} << "none"
                                     << "SHA1"
                                     << "SHA1";
    // SHA-256 is the normal type and is moved to the end of the 64-digit family. The match
    // therefore comes from SHA2-256, which yields the same digest and is tried first.
    QTest::newRow("normal type moved last matches under its other name")
        << sha256 << "SHA-256" << QStringList{"SHA2-256", "SHA3-256", "SHA-256"} << "match"
        << "SHA2-256"
        << "SHA-256";
    // With no match, the result names the first candidate, SHA-256, while the copy offer stays
    // with the normal type MD5, which is appended after the family.
    QTest::newRow("no match names the first candidate and offers the normal type")
        << other256 << "MD5" << family256 + QStringList{"MD5"} << "no match"
        << "SHA-256"
        << "MD5";
    // The normal type is already a member of the family and is placed last instead of being added
    // again.
    QTest::newRow("no match with the normal type already last")
        << other256 << "SHA3-256" << family256 << "no match"
        << "SHA3-256"
        << "SHA3-256";
    // Only SHA3-256 gives a digest that differs from the SHA-256 one, so the match is found on the
    // third candidate.
    QTest::newRow("third candidate matches") << sha3 << "MD5" << family256 + QStringList{"MD5"} << "match"
                                             << "SHA3-256"
                                             << "MD5";
}

// Parses the clipboard with AlgoHashParLong, orders the candidates, digests a real file for
// exactly those names and evaluates the result. outcomes is indexed by the integer value of the
// outcome, so its order must follow the enum: 0 not computed, 1 match, 2 no match, 3 none. A copy
// must be offered exactly on "no match" and "none".
void TestChecksums::clipboardRule()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, normal);
    QFETCH(QStringList, tried);
    QFETCH(QString, outcome);
    QFETCH(QString, named);
    QFETCH(QString, offered);
    const ClipboardChecksum clip = AlgoHashParLong(clipboard);
    const CandidateOrder order = orderCandidates(clip, normal);
    QCOMPARE(order.names, tried);
    // No row in this table fills devCheck.
    QVERIFY(order.devCheck.isEmpty());
    TempTree tree;
    // kindsOf turns the ordered names into digest kinds, so one read of the file gives a digest
    // for every candidate at once.
    const CheckResult r =
        evaluate(order, clip.checksum, digestFile(tree.file("f", "the file\r\n"), kindsOf(order.names)));
    const char* outcomes[] = {"not computed", "match", "no match", "none"};
    QCOMPARE(QString::fromLatin1(outcomes[int(r.outcome)]), outcome);
    QCOMPARE(r.algorithm, named);
    QCOMPARE(r.copyAlgorithm, offered);
    QCOMPARE(r.offersCopy(), outcome == QLatin1String("no match") || outcome == QLatin1String("none"));
}

// ---- Checksum text files: one folder holding a case of every mark.

void TestChecksums::checksumFileReport()
{
    // One run over fifteen rows, each built to produce a different report mark, against a sums
    // folder prepared with matching, stale, foreign-header, CR LF, linked, duplicate and
    // colon-named files. A custom writer refuses only refused-cs.txt, so the write-failure mark
    // appears without changing any permissions.
    TempTree tree;
    const QString algo = QStringLiteral("SHA-256");
    // The exact text of a checksum file that agrees, as produced by expectedText, in UTF-8.
    auto expected = [&](const QString& name, const QByteArray& content) {
        return expectedText(algo, name, sha256Of(content)).toUtf8();
    };
    // absent.txt has no checksum file: it is reported with "#?" and none is created for it.
    tree.file("files/absent.txt", "a");
    // A pipe among the files cannot be digested and is reported with "#※" under the file's own
    // name.
    QCOMPARE(::mkfifo(tree.path("files/pipe").constData(), 0644), 0);
    tree.file("files/linked.txt", "l");
    tree.file("files/other.txt", "o");
    tree.file("files/same.txt", "s");
    tree.file("files/stale.txt", "t");
    tree.file("files/refused.txt", "r");
    tree.file("files/first.txt", "1");
    tree.file("files/second.txt", "2");
    tree.file("files/colon.txt", "c");
    tree.folder("files/folder");

    // The pipe's checksum file exists, yet the row still reports the pipe itself.
    tree.file("sums/pipe-cs.txt", "SHA-256_Checksum pipe\n\nx");
    tree.file("sums/real-cs.txt", expected("linked", "l"));
    // linked-cs.txt is a symbolic link to a checksum file that agrees. It is reported with "#r"
    // and stays a link.
    tree.symlink("sums/linked-cs.txt", tree.path("sums/real-cs.txt"));
    // The right digest under a SHA2-256 header is reported with "#≠" and is left byte for byte as
    // it was.
    const QByteArray otherHeader = "SHA2-256_Checksum other\n\n" + sha256Of("o").toUtf8();
    tree.file("sums/other-cs.txt", otherHeader);
    // Content that agrees but has CR LF line ends still counts as agreeing: it is reported with
    // "◊=" under the file name and is not rewritten.
    const QByteArray crlf = QByteArray(expected("same", "s")).replace("\n", "\r\n");
    tree.file("sums/same-cs.txt", crlf);
    // A lower-case header with an upper-case digest is reported with "•≠" and is rewritten to the
    // expected text.
    tree.file("sums/stale-cs.txt", "sha-256_checksum stale\n\n" + sha256Of("t").toUpper().toUtf8());
    // The digest is wrong, and the writer below refuses this name, so the row shows "#w" and the
    // file keeps its old content.
    tree.file("sums/refused-cs.txt", "SHA-256_Checksum refused\n\nold");
    // first.txt and second.txt both get the new name dup. The first rewrites this stale file and
    // shows "•≠"; the second is reported with "#d".
    tree.file("sums/dup-cs.txt", "SHA-256_Checksum dup\n\nold\n");
    // A colon in the name on disk stands for the slash in the row's new name "a/b". The row agrees
    // and is reported as "a/b.txt".
    tree.file("sums/a:b-cs.txt", expected("a/b", "c"));

    // Makes a RowSnapshot from a path under files/, a new name and an extension. The checksum
    // file's name is the new name plus "-cs.txt", so "stale" leads to stale-cs.txt.
    auto row = [&](const char* file, const char* newName, const char* ext) {
        return RowSnapshot{FileItem(tree.path(QByteArray("files/") + file)), QString::fromUtf8(newName),
                           QString::fromUtf8(ext)};
    };
    // The folder row, the never-created gone.txt and the empty FileItem count among the rows but
    // add no report line, which is why fifteen rows give twelve lines. The row with 250 'n'
    // characters would need a 257-byte checksum file name, and the name with a line feed is shown
    // with U+240A.
    const QList<RowSnapshot> rows{
        row("absent.txt", "absent", ".txt"),
        row("pipe", "pipe", ""),
        row("linked.txt", "linked", ".txt"),
        row("other.txt", "other", ".txt"),
        row("same.txt", "same", ".txt"),
        row("stale.txt", "stale", ".txt"),
        row("refused.txt", "refused", ".txt"),
        row("first.txt", "dup", ".txt"),
        row("second.txt", "dup", ".txt"),
        row("colon.txt", "a/b", ".txt"),
        row("folder", "folder", "\u0192"),
        row("gone.txt", "gone", ".txt"),
        RowSnapshot{FileItem(), QStringLiteral("none"), QString()},
        row("absent.txt", QByteArray(250, 'n').constData(), ".txt"),
        row("absent.txt", "li\nne", ".txt"),
    };
    // Replaces the default writer. It returns EACCES for refused-cs.txt, or when the folder cannot
    // be opened; otherwise it opens the folder following links and hands the write to
    // replaceFileAtIf with the identity the run expects.
    const FileWriter refuseOne = [](const FileItem& folder, const QByteArray& name, const QByteArray& content,
                                    const Platform::ItemId& expected) {
        Platform::FolderHandle handle;
        if (name == "refused-cs.txt" || handle.openFollowing(folder.path()) != 0)
            return EACCES;
        return Platform::replaceFileAtIf(handle.fd(), name, content, expected);
    };
    const FilesRunResult r = runChecksumFiles(FileItem(tree.path("sums")), rows, algo, nullptr, refuseOne);

    // The count line reads agreed / selected ⇨ # rest. Four of the fifteen rows agree (same, a/b
    // and the two rewritten ones, stale and dup), which leaves 11.
    QCOMPARE(Localisation::checksumFileReport(r.agreed, r.selected, r.lines),
             QStringLiteral("Terminé, rapport :\n4 / 15 ⇨ # 11\n"
                            " #? absent-cs.txt\n"
                            " #※ pipe\n"
                            " #r linked-cs.txt\n"
                            " #≠ other-cs.txt\n"
                            " ◊= same.txt\n"
                            " •≠ stale-cs.txt\n"
                            " #w refused-cs.txt\n"
                            " •≠ dup-cs.txt\n"
                            " #d dup-cs.txt\n"
                            " ◊= a/b.txt\n"
                            " #? ") +
                 QString(250, QLatin1Char('n')) + QStringLiteral("-cs.txt\n #? li\u240Ane-cs.txt"));
    // Reporting a missing checksum file does not create one.
    QVERIFY(!tree.exists("sums/absent-cs.txt"));
    // The linked checksum file is not replaced by a regular file.
    QVERIFY(tree.isSymlink("sums/linked-cs.txt"));
    // The file with the foreign header and the one with CR LF ends both keep their exact bytes.
    QCOMPARE(tree.read("sums/other-cs.txt"), otherHeader);
    QCOMPARE(tree.read("sums/same-cs.txt"), crlf);
    // The stale file now holds exactly the text expectedText gives for its digest.
    QCOMPARE(tree.read("sums/stale-cs.txt"), expected("stale", "t"));
    QCOMPARE(tree.read("sums/refused-cs.txt"), QByteArray("SHA-256_Checksum refused\n\nold"));
    // The first of two rows sharing a file writes it; the second does not take it over.
    QCOMPARE(tree.read("sums/dup-cs.txt"), expected("dup", "1"));
}

// The lock is the owner's missing write permission: the file keeps its content and its inode.
void TestChecksums::lockedChecksumFileIsLeft()
{
    // Mode 0444 removes the owner's write permission. With the default writer the row is reported
    // with "#w", and lstat before and after shows the same inode with unchanged content.
    TempTree tree;
    tree.file("files/locked.txt", "l");
    const QByteArray old = "SHA-256_Checksum locked\n\nold";
    tree.file("sums/locked-cs.txt", old, 0444);
    struct stat before;
    QCOMPARE(::lstat(tree.path("sums/locked-cs.txt").constData(), &before), 0);
    const QList<RowSnapshot> rows{RowSnapshot{FileItem(tree.path("files/locked.txt")),
                                              QStringLiteral("locked"), QStringLiteral(".txt")}};
    const FilesRunResult r = runChecksumFiles(FileItem(tree.path("sums")), rows, QStringLiteral("SHA-256"));
    QCOMPARE(Localisation::checksumFileReport(r.agreed, r.selected, r.lines),
             QStringLiteral("Terminé, rapport :\n0 / 1 ⇨ # 1\n #w locked-cs.txt"));
    struct stat after;
    QCOMPARE(::lstat(tree.path("sums/locked-cs.txt").constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(tree.read("sums/locked-cs.txt"), old);
}

// A link to an outside file renamed over the new checksum file's temporary name just before the swap:
// the outside file keeps its mode, the link never takes the checksum file's place, and the row fails.
void TestChecksums::linkPutUnderTheTemporaryNameIsNeverInstalled()
{
    // Prepares a link, .zz-lnk, to a file outside the sums folder. The beforeSwap hook then
    // renames it over the temporary name just before the swap. The row must fail with "#w", and
    // stale-cs.txt must stay a regular file with its old text.
    TempTree tree;
    tree.file("files/stale.txt", "t");
    const QByteArray old = "SHA-256_Checksum stale\n\nold";
    // 0604 differs from the outside file's 0600, so if this mode were given to the outside file,
    // the mode check below would see it.
    tree.file("sums/stale-cs.txt", old, 0604);
    const QByteArray outside = tree.file("outside", "secret", 0600);
    tree.symlink("sums/.zz-lnk", outside);
    bool moved = false;
    // beforeSwap receives the folder's descriptor and the temporary name, so the rename happens in
    // the same folder at the moment just before the swap.
    Platform::replaceFileCalls().beforeSwap = [&](int fd, const QByteArray& temporary) {
        // moved records that the rename succeeded, which proves the situation under test was
        // actually set up.
        moved = ::renameat(fd, ".zz-lnk", fd, temporary.constData()) == 0;
    };
    // Clears the hook on every way out of the slot, including an early return from a failed check.
    const auto reset = qScopeGuard([] { Platform::replaceFileCalls() = {}; });
    const QList<RowSnapshot> rows{
        RowSnapshot{FileItem(tree.path("files/stale.txt")), QStringLiteral("stale"), QStringLiteral(".txt")}};
    const FilesRunResult r = runChecksumFiles(FileItem(tree.path("sums")), rows, QStringLiteral("SHA-256"));
    QVERIFY(moved);
    QCOMPARE(Localisation::checksumFileReport(r.agreed, r.selected, r.lines),
             QStringLiteral("Terminé, rapport :\n0 / 1 ⇨ # 1\n #w stale-cs.txt"));
    QCOMPARE(tree.mode("outside"), 0600);
    QCOMPARE(tree.read("outside"), QByteArray("secret"));
    QVERIFY(!tree.isSymlink("sums/stale-cs.txt"));
    QCOMPARE(tree.read("sums/stale-cs.txt"), old);
}

// An alias row is read as the file its link leads to, compared with that file's identity, not the
// link's own.
void TestChecksums::aliasRowAgreesThroughItsTarget()
{
    // The row's path is the symbolic link alias.txt, and its checksum file is found under the
    // row's new name. It agrees with the digest of the target's content "t", and the file is left
    // untouched.
    TempTree tree;
    tree.file("files/target.txt", "t");
    tree.symlink("files/alias.txt", tree.path("files/target.txt"));
    const QByteArray text =
        expectedText(QStringLiteral("SHA-256"), QStringLiteral("alias"), sha256Of("t")).toUtf8();
    tree.file("sums/alias-cs.txt", text);
    const QList<RowSnapshot> rows{
        RowSnapshot{FileItem(tree.path("files/alias.txt")), QStringLiteral("alias"), QStringLiteral(".txt")}};
    const FilesRunResult r = runChecksumFiles(FileItem(tree.path("sums")), rows, QStringLiteral("SHA-256"));
    QCOMPARE(Localisation::checksumFileReport(r.agreed, r.selected, r.lines),
             QStringLiteral("Terminé, rapport :\n1 / 1 ⇨ # 0\n ◊= alias.txt"));
    QCOMPARE(tree.read("sums/alias-cs.txt"), text);
}

// ---- Information sheet

void TestChecksums::infoSheetLines_data()
{
    // The facts, the row's extension cell, whether an alias target was found, the expected lines,
    // the expected lock cell, and whether the sheet reports a folder whose row lost its mark.
    QTest::addColumn<ItemFacts>("facts");
    QTest::addColumn<QString>("colExt");
    QTest::addColumn<bool>("targetFound");
    QTest::addColumn<QStringList>("lines"); // lines 4 to 10
    QTest::addColumn<QString>("lockCell");
    QTest::addColumn<bool>("folderWithoutMark");

    // Base facts that every later row copies and changes: 10240 bytes, mode 0644, owned by root
    // with group wheel.
    ItemFacts file;
    file.displayedName = QStringLiteral("a/b.txt");
    file.size = 10240;
    file.mode = 0644;
    file.owner = QStringLiteral("root");
    file.group = QStringLiteral("wheel");
    QTest::newRow("plain file") << file << ".txt" << false
                                << QStringList{"Taille : 10 Ko (10 240 octets)",
                                               "Genre : Fichier",
                                               "Type : ????",
                                               "Créateur : ????",
                                               "Verrouillé : ☐",
                                               "Invisible : ☐",
                                               "Permissions RWX : root ☑☑☐ - wheel ☑☐☐ - Tous ☑☐☐"}
                                << "☐" << false;

    // 1000000 / 1024 = 976.56, shown as "977 Ko", so sizes round to the nearest kilobyte. Mode
    // 0751 gives ☑☑☑, ☑☐☑ and ☐☐☑, and a locked row's lock cell is "☑⌷".
    ItemFacts locked = file;
    locked.size = 1000000;
    locked.locked = true;
    locked.invisible = true;
    locked.mode = 0751;
    QTest::newRow("locked invisible file") << locked << ".txt" << false
                                           << QStringList{"Taille : 977 Ko (1 000 000 octets)",
                                                          "Genre : Fichier",
                                                          "Type : ????",
                                                          "Créateur : ????",
                                                          "Verrouillé : ☑",
                                                          "Invisible : ☑",
                                                          "Permissions RWX : root ☑☑☑ - wheel ☑☐☑ - Tous ☐☐☑"}
                                           << "☑⌷" << false;

    // A package is a folder with isPackage set. Its PkgInfo first line APPLabcd gives type APPL
    // from the first four characters and creator abcd from the next four.
    ItemFacts package = file;
    package.size = 0;
    package.isFolder = true;
    package.isPackage = true;
    package.pkgInfoFirstLine = QStringLiteral("APPLabcd");
    QTest::newRow("package with PkgInfo") << package << "\u0192" << false
                                          << QStringList{"Taille : 0 Ko (0 octets)",
                                                         "Genre : Paquet (PkgInfo)",
                                                         "Type : APPL",
                                                         "Créateur : abcd",
                                                         "Verrouillé : ☐",
                                                         "Invisible : ☐",
                                                         "Permissions RWX : root ☑☑☐ - wheel ☑☐☐ - Tous ☑☐☐"}
                                          << "☐" << false;

    // A first line that is present but empty still labels the kind "Paquet (PkgInfo)", and type
    // and creator each show four spaces.
    ItemFacts emptyInfo = package;
    emptyInfo.pkgInfoFirstLine = QString();
    QStringList emptyLines{"Taille : 0 Ko (0 octets)", "Genre : Paquet (PkgInfo)",
                           "Type :     ", "Créateur :     "};
    emptyLines << "Verrouillé : ☐"
               << "Invisible : ☐"
               << "Permissions RWX : root ☑☑☐ - wheel ☑☐☐ - Tous ☑☐☐";
    QTest::newRow("package with an empty PkgInfo")
        << emptyInfo << "\u0192" << false << emptyLines << "☐" << false;

    ItemFacts bare = package;
    bare.pkgInfoFirstLine.reset();
    QTest::newRow("package without PkgInfo")
        << bare << "\u0192" << false
        << QStringList{"Taille : 0 Ko (0 octets)",
                       "Genre : Paquet",
                       "Type : ????",
                       "Créateur : ????",
                       "Verrouillé : ☐",
                       "Invisible : ☐",
                       "Permissions RWX : root ☑☑☐ - wheel ☑☐☐ - Tous ☑☐☐"}
        << "☐" << false;

    // A plain folder. Given ".txt" instead of the folder mark as its extension cell, the sheet
    // sets folderWithoutMark.
    ItemFacts folder = bare;
    folder.isPackage = false;
    const QStringList folderLines{"Taille : 0 Ko (0 octets)",
                                  "Genre : Dossier",
                                  "Type : ????",
                                  "Créateur : ????",
                                  "Verrouillé : ☐",
                                  "Invisible : ☐",
                                  "Permissions RWX : root ☑☑☐ - wheel ☑☐☐ - Tous ☑☐☐"};
    QTest::newRow("folder") << folder << "\u0192" << false << folderLines << "☐" << false;
    QTest::newRow("folder whose row lost its mark")
        << folder << ".txt" << false << folderLines << "☐" << true;

    // 20 bytes shows as "0 Ko (20 octets)". An alias whose target was found gets the hint about
    // Alt; with the "»!" cell and no target, it gets "sans cible".
    ItemFacts alias = file;
    alias.size = 20;
    QStringList aliasLines{"Taille : 0 Ko (20 octets)",
                           "Genre : Alias (Alt affiche la cible dans le gestionnaire de fichiers)",
                           "Type : ????", "Créateur : ????"};
    aliasLines << "Verrouillé : ☐"
               << "Invisible : ☐"
               << "Permissions RWX : root ☑☑☐ - wheel ☑☐☐ - Tous ☑☐☐";
    QTest::newRow("alias with a target") << alias << "\u00bb" << true << aliasLines << "☐" << false;
    aliasLines[1] = QStringLiteral("Genre : Alias (sans cible)");
    QTest::newRow("alias without target") << alias << "\u00bb!" << false << aliasLines << "☐" << false;
}

void TestChecksums::infoSheetLines()
{
    QFETCH(ItemFacts, facts);
    QFETCH(QString, colExt);
    QFETCH(bool, targetFound);
    QFETCH(QStringList, lines);
    QFETCH(QString, lockCell);
    QFETCH(bool, folderWithoutMark);
    const Sheet sheet = sheetOf(facts, colExt, targetFound, QLocale(QLocale::French, QLocale::France));
    QCOMPARE(sheet.lines.size(), 10);
    QCOMPARE(sheet.lines.first(), QStringLiteral("Nom : a/b.txt"));
    // mid(3) skips the name line and the two lines that are not compared.
    QCOMPARE(sheet.lines.mid(3), lines);
    QCOMPARE(sheet.lockCell, lockCell);
    QCOMPARE(sheet.folderWithoutMark, folderWithoutMark);
    QVERIFY(sheet.modifiedUnread); // the facts carry no date
}

void TestChecksums::packageFactsFromDisk()
{
    TempTree tree;
    tree.file("Tool.app/Contents/PkgInfo", "APPLabcd\r\n");
    tree.folder("Bare.app");
    tree.file("Plain/Contents/PkgInfo", "APPLabcd");
    const ItemFacts pkg = readFacts(FileItem(tree.path("Tool.app")));
    QVERIFY(pkg.isPackage);
    QCOMPARE(pkg.pkgInfoFirstLine, std::optional<QString>(QStringLiteral("APPLabcd")));
    QVERIFY(pkg.modified.isValid());
    QVERIFY(!readFacts(FileItem(tree.path("Bare.app"))).pkgInfoFirstLine);
    const ItemFacts plain = readFacts(FileItem(tree.path("Plain")));
    QVERIFY(plain.isFolder && !plain.isPackage && !plain.pkgInfoFirstLine);
}

// ---- The walk over the selected rows

namespace {

// A controller on a fake host, with helpers that add rows as the program would and run a walk to
// its end.
struct ListFixture
{
    FileListTest::FakeHost host;
    FileList::FileListController list{host};

    // Adds one row for a path, commits it and selects it unless told not to. Folders get the
    // folder mark in their extension cell, and every row starts with an unlocked lock cell. The
    // row to select is the last one, since the new row was just appended.
    void add(const QByteArray& path, bool selected = true)
    {
        const FileItem item(path);
        Rename::RowCells cells;
        cells.ColNouvNom = item.name();
        cells.ColExt = item.isFolder() ? Rename::MarqueDossier : QString();
        cells.ColVerr = Rename::lockCell(false, false);
        list.model().addElement(item, FileList::urlPathOf(item), Fncts::AbsPath_f(item, true), cells);
        list.model().commitRows();
        if (selected)
            list.selection().select(list.model().index(list.model().rows() - 1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Settings whose normal algorithm is the argument and whose special algorithm is SHA-256. The
    // folder path is empty and setting it does nothing; tests that check the remembered folder
    // replace these two.
    ChecksumSettings settings(const QString& normal = QStringLiteral("SHA-256"))
    {
        ChecksumSettings s;
        // normal is captured by value because the lambda is called after this function has
        // returned.
        s.normalAlgo = [normal] { return normal; };
        s.specialAlgo = [] { return QStringLiteral("SHA-256"); };
        s.folderPath = [] { return QString(); };
        s.setFolderPath = [](const QString&) {};
        return s;
    }

    // Starts the walk, for the information sheet when info is true and for the digest otherwise.
    // It then lets the event loop run until the walk ends, failing after 20 seconds.
    void walk(bool info, const QString& normal = QStringLiteral("SHA-256"))
    {
        InfoHashWalk::InfoHash(list, info, settings(normal));
        QTRY_VERIFY_WITH_TIMEOUT(!InfoHashWalk::running(), 20000);
    }
};

} // namespace

// An upper-case SHA-256 on the clipboard matches the file. One note dialog appears, naming
// SHA2-256, since the family order tries SHA-256 last, with the lower-case digest as explanation
// and no alternate button. Afterwards the host is not busy and the menus are enabled again.
void TestChecksums::walkComparesWithClipboard()
{
    TempTree tree;
    ListFixture f;
    const QByteArray path = tree.file("photo.jpg", "picture bytes");
    f.add(path);
    auto& fakes = TestSupport::fakes();
    fakes.desktop.clipboard = sha256Of("picture bytes").toUpper();
    f.walk(false);
    QCOMPARE(fakes.dialogs.messages.size(), 1);
    const Platform::MessageRequest& match = fakes.dialogs.messages.front();
    QCOMPARE(match.message,
             QStringLiteral("Nom : photo.jpg\n \nLe Checksum SHA2-256 de ce fichier correspond à "
                            "celui qui était dans presse-papiers."));
    QCOMPARE(match.explanation, sha256Of("picture bytes"));
    QCOMPARE(match.icon, int(Platform::MessageRequest::Note));
    QVERIFY(match.alternateCaption.isEmpty());
    QVERIFY(!f.host.busy);
    QVERIFY(Fncts::DrapMenu);

    // One byte changed: no match, the copy offered; Option copies the name too.
    tree.file("photo.jpg", "picture bytez");
    // Only the messages are cleared; the queued answer and the held Option key set next apply to
    // this second walk.
    fakes.dialogs.messages.clear();
    // The alternate answer takes the offered copy. With Option held, the clipboard receives the
    // name, a tab and the new digest.
    fakes.dialogs.answers.enqueue(Platform::DiagAlternate);
    fakes.modifiers.held.option = true;
    f.walk(false);
    QCOMPARE(fakes.dialogs.messages.size(), 1);
    const Platform::MessageRequest& differs = fakes.dialogs.messages.front();
    // On no match, the message names the normal SHA-256, the type offered for copying.
    QVERIFY(differs.message.contains(QStringLiteral("Le Checksum SHA-256 de ce fichier ne correspond pas")));
    QCOMPARE(differs.icon, int(Platform::MessageRequest::Caution));
    QCOMPARE(differs.alternateCaption, QStringLiteral("Presse-papiers"));
    QCOMPARE(fakes.desktop.clipboard, QStringLiteral("photo.jpg\t") + sha256Of("picture bytez"));
    // A plain mismatch makes no beep.
    QCOMPARE(fakes.sounds.beeps, 0);
}

// readFacts shows a tab in a name as U+2409, and the walk's dialog uses the same symbol on its Nom
// line.
void TestChecksums::namesShowControlCharactersAsSymbols()
{
    TempTree tree;
    const QByteArray path = tree.file("a\tb.jpg", "picture bytes");
    QCOMPARE(readFacts(FileItem(path)).displayedName, QStringLiteral("a\u2409b.jpg"));
    ListFixture f;
    f.add(path);
    auto& fakes = TestSupport::fakes();
    fakes.desktop.clipboard = sha256Of("picture bytes");
    f.walk(false);
    QCOMPARE(fakes.dialogs.messages.size(), 1);
    QVERIFY(fakes.dialogs.messages.front().message.startsWith(QStringLiteral("Nom : a\u2409b.jpg\n")));
}

// Five rows, four of them selected: gone1 and after2 are deleted after being added, skipped is
// left unselected, and Folder.app is a package. The first queued answer, DiagAction, closes the
// package refusal; the second, DiagCancel, answers after1's result and ends the walk.
void TestChecksums::walkRowsAndCancel()
{
    TempTree tree;
    ListFixture f;
    f.add(tree.file("gone1", "x"));
    f.add(tree.file("skipped", "x"), false);
    f.add(tree.folder("Folder.app"));
    f.add(tree.file("after1", "x"));
    f.add(tree.file("after2", "x"));
    ::unlink(tree.path("gone1").constData());
    ::unlink(tree.path("after2").constData());
    auto& fakes = TestSupport::fakes();
    fakes.dialogs.answers.enqueue(Platform::DiagAction);
    fakes.dialogs.answers.enqueue(Platform::DiagCancel);
    f.walk(false);
    // The missing row is marked with one beep and no dialog; the package is refused; "Annuler" on the next
    // row leaves the rows after it alone, missing or not.
    QCOMPARE(fakes.sounds.beeps, 1);
    // The vanished row is marked as a problem, its new-name cell gets the not-processed mark, and
    // its path is shown in italics.
    QCOMPARE(f.list.model().cell(0, FileList::ColEtat), Rename::EtatProbleme);
    QCOMPARE(f.list.model().cell(0, FileList::ColNouvNom), Rename::MarqueNonTraite);
    QVERIFY(f.list.model().isItalic(0, FileList::ColChemin));
    QCOMPARE(fakes.dialogs.messages.size(), 2);
    QVERIFY(fakes.dialogs.messages[0].message.endsWith(
        QStringLiteral("ne peut se calculer que sur un fichier (pas sur un dossier, ni sur un package).")));
    QVERIFY(fakes.dialogs.messages[0].alternateCaption.isEmpty());
    // after2 is also gone, but the walk stopped before it, so its row keeps its name and no second
    // beep sounds.
    QCOMPARE(f.list.model().cell(4, FileList::ColNouvNom), QStringLiteral("after2"));

    // The element back in place: its row is previewed again and no longer italic.
    tree.file("gone1", "x");
    f.list.selection().clearSelection();
    f.list.selection().select(f.list.model().index(0, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Clears the recorded dialogs and beeps between the two walks.
    fakes.reset();
    f.walk(false);
    QVERIFY(!f.list.model().isItalic(0, FileList::ColChemin));
    QCOMPARE(f.list.model().cell(0, FileList::ColNouvNom), QStringLiteral("gone1"));
    QCOMPARE(fakes.dialogs.messages.size(), 1);

    // Nothing selected: one beep, no dialog.
    f.list.selection().clearSelection();
    fakes.reset();
    // info is true here: an empty selection beeps once for the sheet walk as well.
    f.walk(true);
    QCOMPARE(fakes.sounds.beeps, 1);
    QVERIFY(fakes.dialogs.messages.isEmpty());
}

// A read-only file (0444) counts as locked. The walk sets the row's lock cell to the yes mark, and
// the sheet's eighth line, index 7, ticks Verrouillé. The alternate answer with Option held
// reveals the item in the file manager.
void TestChecksums::infoWalkRefreshesLockMark()
{
    TempTree tree;
    ListFixture f;
    const QByteArray path = tree.file("locked.txt", "x", 0444);
    f.add(path);
    auto& fakes = TestSupport::fakes();
    fakes.dialogs.answers.enqueue(Platform::DiagAlternate);
    fakes.modifiers.held.option = true;
    f.walk(true);
    QCOMPARE(f.list.model().cell(0, FileList::ColVerr), Rename::MarqueVerrOui);
    QCOMPARE(fakes.dialogs.messages.size(), 1);
    const QStringList lines = fakes.dialogs.messages.front().message.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[7], QStringLiteral("Verrouillé : ☑"));
    QCOMPARE(fakes.dialogs.messages.front().alternateCaption,
             QStringLiteral("Afficher dans le gestionnaire de fichiers"));
    // No alias target: Option reveals the item itself.
    QCOMPARE(fakes.desktop.revealed, QList<QByteArray>{path});
}

void TestChecksums::walkFollowsItsRowsWhenTheListIsSorted()
{
    TempTree tree;
    ListFixture f;
    for (const char* name : {"a", "b", "c"})
        f.add(tree.file(name, name));
    // Sorting by number in descending order makes the walk meet the rows as c, b, a.
    f.list.model().sort(FileList::ColNo, Qt::DescendingOrder);
    // Called directly, not through walk(), so that the list can be sorted again before the wait
    // begins.
    InfoHashWalk::InfoHash(f.list, false, f.settings());
    // A heading click while the first digest runs: the busy list goes back to number order.
    f.list.model().sort(FileList::ColNo, Qt::AscendingOrder);
    QTRY_VERIFY_WITH_TIMEOUT(!InfoHashWalk::running(), 20000);
    QStringList named;
    for (const Platform::MessageRequest& m : std::as_const(TestSupport::fakes().dialogs.messages))
        named.append(m.message.section(QLatin1Char('\n'), 0, 0));
    // The walk visits c, b, a, the order it started with, even though the list went back to
    // ascending order meanwhile.
    QCOMPARE(named,
             QStringList({QStringLiteral("Nom : c"), QStringLiteral("Nom : b"), QStringLiteral("Nom : a")}));
}

namespace {

// Records each dialog, whether it came while another was up, and answers from a script ("none" when it
// runs out). The step set in during runs inside the next message, as the user would act while it is up.
class ProbeDialogs final : public Platform::DialogService
{
public:
    // Installs itself as the dialog service for as long as it lives; the destructor puts the
    // shared fakes back.
    ProbeDialogs() { Platform::seams().dialogs = this; }
    ~ProbeDialogs() override { TestSupport::fakes().install(); }

    // depth counts the showMessage calls in progress, so nested is true for a message that arrives
    // while another is up. during is taken out with std::exchange before it runs, so it runs once
    // only, and a message shown from inside it cannot start it again.
    Platform::DiagBoxResult showMessage(const Platform::MessageRequest& r) override
    {
        messages.append(r);
        nested.append(depth > 0);
        ++depth;
        if (const std::function<void()> step = std::exchange(during, {}))
            step();
        --depth;
        return answers.isEmpty() ? Platform::DiagNone : answers.dequeue();
    }
    // Records each chooser request and returns chosen. Left empty, as in
    // checksumFilesChooserCancelled, the run gives up with no message.
    QByteArray choose(const Platform::ChooserRequest& r) override
    {
        choosers.append(r);
        return chosen;
    }

    QList<Platform::MessageRequest> messages;
    QList<bool> nested;
    QQueue<Platform::DiagBoxResult> answers;
    QList<Platform::ChooserRequest> choosers;
    QByteArray chosen;
    std::function<void()> during;
    int depth = 0;
};

} // namespace

// A stop asked for while a file is digested (Esc, or "Arrêter" in the quit question) is no failure: the
// walk ends as "Annuler" ends it, with no dialog; the checksum-file run reports no line for that row.
// With whilePainting, the stop is asked once a window has been painted while the file is being read, the
// pool Qt paints with cut to one thread as on a one-core machine.
void TestChecksums::stopEndsAsCancel_data()
{
    // files selects the checksum-file run over the digest walk. After a stop, the run still shows
    // its report, whose only line is "Aucune opération effectuée.", while the walk shows nothing.
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("whilePainting");
    QTest::addColumn<QStringList>("messages");
    const QStringList report{
        QStringLiteral("Terminé, rapport :\n0 / 1 ⇨ # 1\n ◊ Aucune opération effectuée.")};
    QTest::newRow("digest") << false << false << QStringList();
    QTest::newRow("checksum files") << true << false << report;
    QTest::newRow("digest, a window painted") << false << true << QStringList();
    QTest::newRow("checksum files, a window painted") << true << true << report;
}

// huge is a sparse file of a tebibyte and comes before small. beforeOpening fires when huge is
// opened: without painting, it sets the stop flag at once; with painting, it releases the
// semaphore, and the test paints a window under a one-thread pool before setting the flag itself.
// small's checksum file must stay untouched, showing that the job ended at the stop.
void TestChecksums::stopEndsAsCancel()
{
    QFETCH(bool, files);
    QFETCH(bool, whilePainting);
    QFETCH(QStringList, messages);
    TempTree tree;
    ListFixture f;
    const QByteArray huge = tree.file("huge");
    // Sparse, and too large to be read before the stop: a tebibyte.
    if (::truncate(huge.constData(), qint64(1) << 40) != 0)
        QSKIP("This file system cannot hold a sparse file of a tebibyte.");
    f.add(huge);
    f.add(tree.file("small", "s"));
    tree.file("sums/huge-cs.txt", "SHA-256_Checksum huge\n\nold");
    tree.file("sums/small-cs.txt", "SHA-256_Checksum small\n\nold");
    ProbeDialogs dialogs;
    dialogs.chosen = tree.path("sums");
    // The clipboard holds a well-formed SHA-256, the digest of the empty input, so the digest walk
    // has a checksum to compare with.
    TestSupport::fakes().desktop.clipboard = sha256Of(QByteArray());
    QSemaphore opened;
    // huge is captured by value; opened is captured by reference and outlives the job, since the
    // wait below ends before the slot returns.
    beforeOpening() = [huge, whilePainting, &opened](const QByteArray& path) {
        if (path != huge)
            return;
        if (whilePainting)
            opened.release();
        else
            Fncts::ArretUrg = true;
    };
    std::optional<TestSupport::OneThreadSharedPool> oneCore;
    if (whilePainting)
        oneCore.emplace();
    if (files)
        QVERIFY(ChecksumFilesRun::CreerFichTxtHash(f.list, f.settings()));
    else
        QVERIFY(InfoHashWalk::InfoHash(f.list, false, f.settings()));
    // The job runs in the background: the host is busy as soon as the call returns.
    QVERIFY(f.host.busy);
    if (whilePainting) {
        // Waits up to 60 seconds for the worker to reach the opening of huge.
        QVERIFY(opened.tryAcquire(1, 60000));
        TestSupport::HangWatchdog watchdog("a window painted while a file is digested", 60);
        TestSupport::paintAWindow();
        // Painting has finished while the huge file is still being read.
        QVERIFY(InfoHashWalk::running());
        Fncts::ArretUrg = true;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!InfoHashWalk::running(), 20000);
    QStringList shown;
    for (const Platform::MessageRequest& m : std::as_const(dialogs.messages))
        shown.append(m.message + m.explanation);
    QCOMPARE(shown, messages);
    // small's checksum file keeps its old text, so no row after the stop was handled.
    QCOMPARE(tree.read("sums/small-cs.txt"), QByteArray("SHA-256_Checksum small\n\nold"));
    QVERIFY(!f.host.busy);
    QVERIFY(!f.host.wheel);
    QVERIFY(Fncts::DrapMenu);
    // The stop flag is cleared when the job ends, so the next job does not start stopped.
    QVERIFY(!Fncts::ArretUrg);
}

// The item opened is the one whose status was read: a file put in its place in between (here at the very
// moment it is opened) is neither digested, read nor replaced, and the row fails.
void TestChecksums::swappedItemIsLeft_data()
{
    QTest::addColumn<QString>("job");        // walk, run or sheet
    QTest::addColumn<QByteArray>("swapped"); // the path swapped with the outside file
    QTest::addColumn<int>("atOpening");      // of that path, counted from 1
    QTest::addColumn<QString>("expected");
    // The walk's digest fails and the error message names SHA-256.
    QTest::newRow("digest of the walk") << "walk" << QByteArray("files/f.txt") << 1
                                        << "Nom : f.txt\n \nError ! Please contact the authors.\n"
                                           "Unable to calculate SHA-256 Checksum !";
    QTest::newRow("digest of the checksum-file run")
        << "run" << QByteArray("files/f.txt") << 1 << "Terminé, rapport :\n0 / 1 ⇨ # 1\n #※ f.txt";
    // atOpening 1 swaps the checksum file on its first opening, which reads it, and gives "#r".
    QTest::newRow("checksum file read")
        << "run" << QByteArray("sums/f-cs.txt") << 1 << "Terminé, rapport :\n0 / 1 ⇨ # 1\n #r f-cs.txt";
    // The second opening of the checksum file is the one for rewriting it, so the failure shows as
    // "#w".
    QTest::newRow("checksum file rewritten")
        << "run" << QByteArray("sums/f-cs.txt") << 2 << "Terminé, rapport :\n0 / 1 ⇨ # 1\n #w f-cs.txt";
    // For the sheet job the expected value is the empty string, not "none": the swapped PkgInfo
    // reads as present but empty, not as the outside file's content.
    QTest::newRow("package information read")
        << "sheet" << QByteArray("Tool.app/Contents/PkgInfo") << 1 << "";
}

// RENAME_EXCHANGE swaps the listed path and the outside file atomically, at the chosen opening of
// the listed path. Openings are counted with atomics because the hook may run on a worker thread.
// Afterwards the swap is undone, and the outside file must still hold its original bytes.
void TestChecksums::swappedItemIsLeft()
{
    QFETCH(QString, job);
    QFETCH(QByteArray, swapped);
    QFETCH(int, atOpening);
    QFETCH(QString, expected);
    TempTree tree;
    const QByteArray victim = "outside/victim.txt";
    const QByteArray victimBytes = "XXXXvict\nthe outside file";
    tree.file(victim, victimBytes);
    tree.file("files/f.txt", "listed");
    tree.file("sums/f-cs.txt", "SHA-256_Checksum f\n\nold");
    tree.file("Tool.app/Contents/PkgInfo", "APPLabcd");
    const QByteArray target = tree.path(swapped);
    auto exchange = [&] {
        return ::renameat2(AT_FDCWD, target.constData(), AT_FDCWD, tree.path(victim).constData(),
                           RENAME_EXCHANGE) == 0;
    };
    std::atomic<int> openings{0};
    std::atomic<bool> exchanged{false};
    beforeOpening() = [&](const QByteArray& path) {
        // Every opening of the target counts, so atOpening selects which opening is intercepted.
        if (path == target && ++openings == atOpening)
            exchanged = exchange();
    };

    QString got;
    if (job == QLatin1String("walk")) {
        ListFixture f;
        f.add(tree.path("files/f.txt"));
        f.walk(false);
        QCOMPARE(TestSupport::fakes().dialogs.messages.size(), 1);
        got = TestSupport::fakes().dialogs.messages.front().message +
              TestSupport::fakes().dialogs.messages.front().explanation;
    } else if (job == QLatin1String("run")) {
        const FilesRunResult r = runChecksumFiles(
            FileItem(tree.path("sums")),
            {RowSnapshot{FileItem(tree.path("files/f.txt")), QStringLiteral("f"), QStringLiteral(".txt")}},
            QStringLiteral("SHA-256"));
        got = Localisation::checksumFileReport(r.agreed, r.selected, r.lines);
    } else {
        // value_or("none") tells a missing first line apart from an empty one.
        got = readFacts(FileItem(tree.path("Tool.app"))).pkgInfoFirstLine.value_or(QStringLiteral("none"));
    }
    // Cleared before the checks, so the exchange back below runs without the hook.
    beforeOpening() = {};
    QVERIFY(exchanged);
    QCOMPARE(got, expected);
    // Swaps back; a failure here means the exchange did not happen as planned.
    QVERIFY(exchange());
    QCOMPARE(tree.read(victim), victimBytes);
}

// The same check for the digest walk and for the checksum-file run.
void TestChecksums::endUnderAnotherDialogWaitsForIt_data()
{
    QTest::addColumn<bool>("files");
    QTest::newRow("digest") << false;
    QTest::newRow("checksum files") << true;
}

// A program question is shown while a job runs. Inside it, during waits for the job's threads and
// delivers their posted events, as if the user left the question up until the job ended. The job's
// own dialog must come after the question closes, not nested inside it, and the program must then
// be idle.
void TestChecksums::endUnderAnotherDialogWaitsForIt()
{
    QFETCH(bool, files);
    TempTree tree;
    ListFixture f;
    f.add(tree.file("photo.jpg", "picture bytes"));
    ProbeDialogs dialogs;
    dialogs.chosen = tree.folder("sums");
    if (files)
        ChecksumFilesRun::CreerFichTxtHash(f.list, f.settings());
    else
        InfoHashWalk::InfoHash(f.list, false, f.settings());
    QVERIFY(InfoHashWalk::running());
    // A question of the program (the quit refused while a job runs) stays up until the job's worker has
    // finished and its end has been delivered.
    dialogs.during = [] {
        // Waits up to 60 seconds for the job threads to finish.
        Platform::jobThreads().waitForDone(60000);
        // Delivers the worker's posted end while the question is still up.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    // Shown through the probe, which records it as the first message.
    Fncts::MyDialogBox(QStringLiteral("Question"), QString(), QStringLiteral("Ok"), QString(), QString(),
                       Fncts::IconNote, nullptr, true);
    QTRY_VERIFY_WITH_TIMEOUT(!InfoHashWalk::running(), 20000);
    // The job's own dialog came after the question, not inside it.
    QCOMPARE(dialogs.messages.size(), 2);
    // Neither message arrived while another was up.
    QCOMPARE(dialogs.nested, QList<bool>({false, false}));
    QVERIFY(dialogs.messages[1].message.contains(files ? QStringLiteral("Terminé, rapport :")
                                                       : QStringLiteral("Nom : photo.jpg")));
    // Idle again: the quit and the menus are open.
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!Fncts::DrapDiagBox);
    QVERIFY(!f.host.busy);
}

// ---- The checksum-file run over the selected rows

void TestChecksums::checksumFilesChooserCancelled()
{
    // chosen stays empty, so the chooser comes back with nothing. The run returns nullptr after
    // one chooser request, shows no message, plays no sound, keeps the remembered folder, and
    // leaves the list idle with its one row.
    TempTree tree;
    ListFixture f;
    f.add(tree.file("photo.jpg", "x"));
    ProbeDialogs dialogs;
    QString remembered = QStringLiteral("kept");
    ChecksumSettings settings = f.settings();
    settings.setFolderPath = [&remembered](const QString& path) { remembered = path; };
    QCOMPARE(ChecksumFilesRun::CreerFichTxtHash(f.list, settings), nullptr);
    QCOMPARE(dialogs.choosers.size(), 1);
    QVERIFY(!InfoHashWalk::running());
    QCOMPARE(remembered, QStringLiteral("kept"));
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(TestSupport::fakes().sounds.played.isEmpty());
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!f.host.busy);
    QCOMPARE(f.list.model().rows(), 1);
}

// DiagAction is the "Reset Liste" button, which empties the list and adds the Zoum sound;
// DiagCancel is "Ok", which keeps all four rows.
void TestChecksums::checksumFilesRunReportsAndRemembersTheFolder_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("Reset Liste") << int(Platform::DiagAction) << true;
    QTest::newRow("Ok") << int(Platform::DiagCancel) << false;
}

// Four rows, three selected; other.txt is not. photo.jpg agrees, stale.txt's checksum file is
// rewritten and new.txt has none. during records the host's busy and wheel state while the report
// is up.
void TestChecksums::checksumFilesRunReportsAndRemembersTheFolder()
{
    QFETCH(int, answer);
    QFETCH(bool, emptied);
    TempTree tree;
    ListFixture f;
    f.add(tree.file("photo.jpg", "picture bytes"));
    f.add(tree.file("other.txt", "o"), false);
    f.add(tree.file("stale.txt", "s"));
    f.add(tree.file("new.txt", "n"));
    const QByteArray sums = tree.folder("sums");
    tree.file("sums/photo.jpg-cs.txt",
              expectedText(QStringLiteral("SHA-256"), QStringLiteral("photo.jpg"), sha256Of("picture bytes"))
                  .toUtf8());
    tree.file("sums/stale.txt-cs.txt", "SHA-256_Checksum stale.txt\n\nold");

    ProbeDialogs dialogs;
    dialogs.chosen = sums;
    dialogs.answers.enqueue(Platform::DiagBoxResult(answer));
    // The stored folder is in the AbsPath_f form of start.
    QString remembered = Fncts::AbsPath_f(FileItem(tree.folder("start")), true);
    ChecksumSettings settings = f.settings();
    settings.folderPath = [&remembered] { return remembered; };
    settings.setFolderPath = [&remembered](const QString& path) { remembered = path; };
    bool busyAtReport = true, wheelAtReport = true;
    dialogs.during = [&] {
        busyAtReport = f.host.busy;
        wheelAtReport = f.host.wheel;
    };

    QVERIFY(ChecksumFilesRun::CreerFichTxtHash(f.list, settings));
    QCOMPARE(dialogs.choosers.size(), 1);
    // The chooser starts from the plain path of start, not from the form stored in the settings.
    QCOMPARE(dialogs.choosers[0].initialFolder, QString::fromUtf8(tree.path("start")));
    // The chosen folder is remembered as soon as the chooser returns, while the job is still
    // running.
    QCOMPARE(remembered, Fncts::AbsPath_f(FileItem(sums), true));
    QVERIFY(f.host.busy);
    QVERIFY(f.host.wheel);
    // The menus stay disabled while the job runs.
    QVERIFY(!Fncts::DrapMenu);
    QTRY_VERIFY_WITH_TIMEOUT(!InfoHashWalk::running(), 20000);

    QCOMPARE(dialogs.messages.size(), 1);
    const Platform::MessageRequest& report = dialogs.messages[0];
    // 2 / 3: photo.jpg agrees and stale.txt is rewritten; new.txt has no checksum file, which
    // leaves 1.
    QCOMPARE(report.message,
             QStringLiteral(
                 "Terminé, rapport :\n2 / 3 ⇨ # 1\n ◊= photo.jpg\n •≠ stale.txt-cs.txt\n #? new.txt-cs.txt"));
    QCOMPARE(report.actionCaption, QStringLiteral("Reset Liste"));
    QCOMPARE(report.cancelCaption, QStringLiteral("Ok"));
    QVERIFY(report.alternateCaption.isEmpty());
    QCOMPARE(report.icon, int(Platform::MessageRequest::Note));
    // By the time the report is up, the host is neither busy nor showing its wheel.
    QVERIFY(!busyAtReport);
    QVERIFY(!wheelAtReport);
    const auto& sounds = TestSupport::fakes().sounds;
    // Bop is played for the report; Zoum follows only when the list is reset.
    QCOMPARE(sounds.played, emptied ? QList<Platform::Sound>({Platform::Sound::Bop, Platform::Sound::Zoum})
                                    : QList<Platform::Sound>({Platform::Sound::Bop}));
    QCOMPARE(f.list.model().rows(), emptied ? 0 : 4);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!f.host.busy);
    QVERIFY(!f.host.wheel);
    QVERIFY(!Fncts::ArretUrg);
}

// Defines the program's main for this test class.
VORTHANEL_TEST_MAIN(TestChecksums)
#include "tst_checksums.moc"
