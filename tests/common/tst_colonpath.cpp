/*
 * Tests conversion between items and colon paths, which start with a volume name and separate
 * levels with colons, using fake volumes over a temporary tree. Naff swaps colons and slashes in a
 * name. AbsPath_f writes an item's colon path, and GetFitemAbsPath reads one back: it matches
 * volume names without regard to case, accepts either Unicode form on disk, and chooses among
 * volumes with the same name. Round-trip rows require that writing then reading returns the same
 * item. The last two cases check volume order and the real root volume.
 */
#include "ColonPath.h"
#include "TempTree.h"
#include "TestMain.h"
#include "Volumes.h"

#include <unistd.h>

using Platform::FileItem;
using Platform::Volume;
using TestSupport::TempTree;

namespace {

// Each test sets the list; once installed, the path functions use it in place of the mounted
// volumes.
class FixedVolumes final : public Platform::VolumeSource
{
public:
    QList<Volume> volumes() const override { return list; }
    QList<Volume> list;
};

const QString eAcute = QStringLiteral("\u00e9");       // composed
const QString eDecomposed = QStringLiteral("e\u0301"); // decomposed

} // namespace

// Volumes are folders of a temporary tree: the root volume "Disk", two volumes both named "Backup", one
// named "vm" listed second, one that is not readable.
class TestColonPath : public QObject
{
    Q_OBJECT

private:
    TempTree tree_;
    FixedVolumes volumes_;

    // An empty relative path stands for the null item, so table rows expect no match with an empty
    // array.
    FileItem at(const QByteArray& rel) const
    {
        return rel.isEmpty() ? FileItem() : FileItem(tree_.path(rel));
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* v : {"disk", "vm", "b1", "b2", "closed"})
            tree_.folder(v);
        // The extra values on the Closed entry make it the unreadable volume. The last volume sits
        // inside a Backup folder and has a colon in its name.
        volumes_.list = {{tree_.path("disk"), QStringLiteral("Disk")},
                         {tree_.path("vm"), QStringLiteral("VM")},
                         {tree_.path("b1"), QStringLiteral("Backup")},
                         {tree_.path("b2"), QStringLiteral("Backup")},
                         {tree_.path("closed"), QStringLiteral("Closed"), true, false},
                         {tree_.path("b1/nested"), QStringLiteral("Nested:Vol")}};
        Platform::setVolumeSource(&volumes_);

        tree_.file("disk/Documents/report.txt");
        tree_.folder("disk/Calc.app");
        tree_.file("disk/a:b.txt");
        tree_.file("disk/caf" + eDecomposed.toUtf8() + ".txt");
        tree_.file("disk/" + eAcute.toUtf8() + "t" + eAcute.toUtf8());
        // These names are not valid UTF-8. The two twins differ in one such byte, so both decode
        // to the same text.
        tree_.file("disk/raw\xe9");
        tree_.file("disk/twin\xe9");
        tree_.file("disk/twin\xe8");
        tree_.file("disk/target.txt");
        // One link to an existing file and one to a missing one, for the resolve rows.
        tree_.symlink("disk/alias", tree_.path("disk/target.txt"));
        tree_.symlink("disk/dangling", tree_.path("disk/nowhere"));
        tree_.file("vm/file.txt");
        tree_.file("b1/file.txt");
        tree_.folder("b1/Photos");
        tree_.folder("b2/Photos");
        tree_.file("b2/only-second.txt");
        tree_.file("b2/Photos/second.jpg");
        tree_.folder("b2/Music");
        tree_.file("closed/file.txt");
        tree_.file("b1/nested/inside.txt");
    }

    void cleanupTestCase()
    {
        Platform::setVolumeSource(nullptr);
        for (const char* n : {"disk/raw\xe9", "disk/twin\xe9", "disk/twin\xe8"})
            ::unlink(tree_.path(n).constData());
    }

    void naff_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("toDisplay");
        QTest::addColumn<bool>("normalise");
        QTest::addColumn<QString>("expected");
        // For display, a colon becomes a slash and normalise composes decomposed letters. Toward
        // disk, a slash becomes a colon and normalise has no effect.
        QTest::newRow("colon shown as slash") << "a:b" << true << false << "a/b";
        QTest::newRow("slash back to colon") << "a/b" << false << true << "a:b";
        QTest::newRow("display keeps decomposed") << eDecomposed << true << false << eDecomposed;
        QTest::newRow("display normalised") << eDecomposed + ":x" << true << true << eAcute + "/x";
        QTest::newRow("to disk ignores normalise") << eDecomposed << false << true << eDecomposed;
        QTest::newRow("empty") << "" << true << true << "";
    }
    void naff()
    {
        QFETCH(QString, name);
        QFETCH(bool, toDisplay);
        QFETCH(bool, normalise);
        QFETCH(QString, expected);
        QCOMPARE(Fncts::Naff(name, toDisplay, normalise), expected);
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<QString>("expected");
        // A folder, including a package folder, gets a trailing colon only when the flag is set.
        // Links are written as themselves, missing items are still written, and a colon in a file
        // or volume name is shown as a slash.
        QTest::newRow("file") << QByteArray("disk/Documents/report.txt") << true
                              << "Disk:Documents:report.txt";
        QTest::newRow("folder, flag") << QByteArray("disk/Documents") << true << "Disk:Documents:";
        QTest::newRow("folder, no flag") << QByteArray("disk/Documents") << false << "Disk:Documents";
        QTest::newRow("package gets the colon") << QByteArray("disk/Calc.app") << true << "Disk:Calc.app:";
        QTest::newRow("volume root, flag") << QByteArray("disk") << true << "Disk:";
        QTest::newRow("volume root, no flag") << QByteArray("disk") << false << "Disk";
        QTest::newRow("second volume") << QByteArray("b1/file.txt") << true << "Backup:file.txt";
        QTest::newRow("colon in a name") << QByteArray("disk/a:b.txt") << true << "Disk:a/b.txt";
        QTest::newRow("decomposed on disk")
            << "disk/caf" + eDecomposed.toUtf8() + ".txt" << true << "Disk:caf" + eAcute + ".txt";
        // Bytes that are not valid UTF-8 are written as the replacement character.
        QTest::newRow("not UTF-8") << QByteArray("disk/raw\xe9") << true << "Disk:raw\uFFFD";
        QTest::newRow("alias is itself") << QByteArray("disk/alias") << true << "Disk:alias";
        QTest::newRow("missing item") << QByteArray("disk/none/x") << true << "Disk:none:x";
        QTest::newRow("volume name with colon")
            << QByteArray("b1/nested/inside.txt") << true << "Nested/Vol:inside.txt";
        QTest::newRow("null") << QByteArray() << true << "";
    }
    void write()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, trailing);
        QFETCH(QString, expected);
        QCOMPARE(Fncts::AbsPath_f(at(item), trailing), expected);
    }

    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("resolve");
        QTest::addColumn<QByteArray>("expected"); // "" for null
        QTest::newRow("file") << "Disk:Documents:report.txt" << false
                              << QByteArray("disk/Documents/report.txt");
        QTest::newRow("folder with colon") << "Disk:Documents:" << false << QByteArray("disk/Documents");
        QTest::newRow("volume alone") << "Disk:" << false << QByteArray("disk");
        // Volume names match without regard to case; folder names inside do not, as the next row
        // shows.
        QTest::newRow("volume name ignores case")
            << "disk:Documents" << false << QByteArray("disk/Documents");
        QTest::newRow("folder names respect case") << "Disk:DOCUMENTS:report.txt" << false << QByteArray();
        QTest::newRow("slash is a colon") << "Disk:a/b.txt" << false << QByteArray("disk/a:b.txt");
        // The text and the name on disk match whichever normalisation form each uses.
        QTest::newRow("decomposed text, composed disk") << "Disk:" + eDecomposed + "t" + eDecomposed << false
                                                        << "disk/" + eAcute.toUtf8() + "t" + eAcute.toUtf8();
        QTest::newRow("composed text, decomposed disk")
            << "Disk:caf" + eAcute + ".txt" << false << "disk/caf" + eDecomposed.toUtf8() + ".txt";
        QTest::newRow("not UTF-8, one match") << "Disk:raw\uFFFD" << false << QByteArray("disk/raw\xe9");
        // A replacement character matches a non-UTF-8 name only when exactly one name decodes to
        // it. With the twins nothing matches, so the text's own UTF-8 is kept as a missing last
        // level.
        QTest::newRow("not UTF-8, two matches: none")
            << "Disk:twin\uFFFD" << false << "disk/twin" + QByteArray("\xef\xbf\xbd");
        // A missing last level still gives an item; a missing level before it gives none.
        QTest::newRow("missing last level")
            << "Disk:Documents:new.txt" << false << QByteArray("disk/Documents/new.txt");
        QTest::newRow("missing middle level") << "Disk:Nothing:new.txt" << false << QByteArray();
        QTest::newRow("second volume") << "Backup:file.txt" << false << QByteArray("b1/file.txt");
        // Among volumes with the same name, one where the item exists is preferred. If it exists
        // on neither, the first volume where only the last level is missing wins, which is b1 for
        // Photos but b2 for Music.
        QTest::newRow("same name, only on the second")
            << "Backup:only-second.txt" << false << QByteArray("b2/only-second.txt");
        QTest::newRow("same name, file in the second's folder")
            << "Backup:Photos:second.jpg" << false << QByteArray("b2/Photos/second.jpg");
        QTest::newRow("same name, absent from both")
            << "Backup:Photos:none.jpg" << false << QByteArray("b1/Photos/none.jpg");
        QTest::newRow("same name, folder only on the second")
            << "Backup:Music:x.mp3" << false << QByteArray("b2/Music/x.mp3");
        QTest::newRow("volume name with colon")
            << "Nested/Vol:inside.txt" << false << QByteArray("b1/nested/inside.txt");
        // VM is never matched while listed second; vmMatchesWhenNotSecond finds the same text with
        // VM in another place.
        QTest::newRow("vm listed second is never matched") << "VM:file.txt" << false << QByteArray();
        QTest::newRow("unreadable volume") << "Closed:file.txt" << false << QByteArray();
        QTest::newRow("unknown volume") << "Elsewhere:file.txt" << false << QByteArray();
        QTest::newRow("empty") << "" << false << QByteArray();
        // A lone colon, a leading colon, empty levels, dot and dot-dot levels, and a NUL character
        // are all refused.
        QTest::newRow("colon only") << ":" << false << QByteArray();
        QTest::newRow("begins with colon") << ":Documents" << false << QByteArray();
        QTest::newRow("double colon at the end") << "Disk:Documents::" << false << QByteArray();
        QTest::newRow("empty middle") << "Disk::report.txt" << false << QByteArray();
        QTest::newRow("dot dot climbs") << "Backup:..:disk:Documents:report.txt" << false << QByteArray();
        QTest::newRow("dot dot last") << "Disk:Documents:.." << false << QByteArray();
        QTest::newRow("dot") << "Disk:.:Documents" << false << QByteArray();
        QTest::newRow("NUL") << QStringLiteral("Disk:a") + QChar(0) + "b" << false << QByteArray();
        // A card's names may pass 255 bytes, up to 255 UTF-16 units; no file system takes a longer one.
        QTest::newRow("256-byte name of 128 letters")
            << "Disk:" + QString(128, QChar(0xe9)) << false << "disk/" + QString(128, QChar(0xe9)).toUtf8();
        // 256 units is over the 255-unit limit and is refused; 255 plain letters, which are 255
        // bytes, are accepted.
        QTest::newRow("256-unit name") << "Disk:" + QString(256, QLatin1Char('x')) << false << QByteArray();
        QTest::newRow("255-byte name")
            << "Disk:" + QString(255, QLatin1Char('x')) << false << "disk/" + QByteArray(255, 'x');
        // With resolve on, a link gives its target and a dangling link gives nothing, but a
        // missing plain item still gives its path.
        QTest::newRow("alias, resolved") << "Disk:alias" << true << QByteArray("disk/target.txt");
        QTest::newRow("alias, as itself") << "Disk:alias" << false << QByteArray("disk/alias");
        QTest::newRow("dangling alias, resolved") << "Disk:dangling" << true << QByteArray();
        QTest::newRow("missing item, resolved") << "Disk:none.txt" << true << QByteArray("disk/none.txt");
    }
    void read()
    {
        QFETCH(QString, text);
        QFETCH(bool, resolve);
        QFETCH(QByteArray, expected);
        QCOMPARE(Fncts::GetFitemAbsPath(text, resolve), at(expected));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::newRow("file") << QByteArray("disk/Documents/report.txt");
        QTest::newRow("folder") << QByteArray("disk/Documents");
        QTest::newRow("package") << QByteArray("disk/Calc.app");
        QTest::newRow("colon in a name") << QByteArray("disk/a:b.txt");
        QTest::newRow("decomposed on disk") << "disk/caf" + eDecomposed.toUtf8() + ".txt";
        QTest::newRow("not UTF-8") << QByteArray("disk/raw\xe9");
        // A file that exists only on the second volume of a shared name still reads back to that
        // volume.
        QTest::newRow("second volume of a name") << QByteArray("b2/Photos/second.jpg");
        QTest::newRow("volume root") << QByteArray("b1");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, item);
        QCOMPARE(Fncts::GetFitemAbsPath(Fncts::AbsPath_f(at(item), true), false), at(item));
    }

    void vmMatchesWhenNotSecond()
    {
        FixedVolumes other;
        // Moves VM from second place to third.
        other.list = {volumes_.list.at(0), volumes_.list.at(2), volumes_.list.at(1)};
        Platform::setVolumeSource(&other);
        const FileItem found = Fncts::GetFitemAbsPath(QStringLiteral("VM:file.txt"), false);
        // The shared list is restored before the compare, since a failing QCOMPARE returns at once
        // and would leave this local list installed.
        Platform::setVolumeSource(&volumes_);
        QCOMPARE(found, at("vm/file.txt"));
    }

    void realRootVolume()
    {
        Platform::setVolumeSource(nullptr);
        // Uses the real mounted volumes, taking the first one listed as the root that holds /etc.
        // The expected text is that volume's display name followed by etc and a trailing colon for
        // the folder.
        const Volume root = Platform::mountedVolumes().first();
        const FileItem etc(QByteArray("/etc"));
        const QString text = Fncts::AbsPath_f(etc, true);
        const FileItem back = Fncts::GetFitemAbsPath(text, false);
        // The fake list is restored before comparing, for the same reason as in
        // vmMatchesWhenNotSecond.
        Platform::setVolumeSource(&volumes_);
        QCOMPARE(text, Fncts::Naff(root.name, true, true) + QStringLiteral(":etc:"));
        QCOMPARE(back, etc);
    }
};

VORTHANEL_TEST_MAIN(TestColonPath)
#include "tst_colonpath.moc"
