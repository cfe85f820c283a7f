// The list-box font tables: loading and saving the font list file, and the rebuild by measuring.

#include "FnctsState.h"
#include "FontTables.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QHash>
#include <QSet>

using namespace Fncts;
using Platform::FileItem;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

// The name of the list file that FontTables reads and writes inside the folder passed to load and
// save; the tests create, link and read the file under this name.
const QByteArray FileName("FontsList Prefs.txt");

// Every entry is a mark followed by a family name: sys puts any mark before System, and prop puts
// MarkProportional before a name.
QString sys(const QString& mark)
{
    return mark + QStringLiteral("System");
}
QString prop(const char* name)
{
    return MarkProportional + QLatin1String(name);
}

// Every text is 10 wide per character, but for the texts listed against a font, which are one wider.
class FakeFonts final : public FontSource
{
public:
    QStringList families() const override { return list; }
    // A text is 10 wide per character, plus 1 only when the family lists that text in wider, so a
    // family differs from the equal-width case only through the probe strings it draws wider. The
    // assert fixes the measuring size at 16 points.
    qreal width(const QString& family, const QString& text, int pointSize) const override
    {
        Q_ASSERT(pointSize == 16);
        return text.size() * 10 + (wider.value(family).contains(text) ? 1 : 0);
    }
    // rebuild sees the families in this order; the index it returns points into the rebuilt
    // TabFontNoms.
    QStringList list;
    QHash<QString, QSet<QString>> wider;
};

} // namespace

class TestFontTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The three tables are namespace-level lists shared by every FontTables object; clearing them
    // keeps one test's load from showing through in the next.
    void init()
    {
        fakes().reset();
        TabFontNoms.clear();
        TabFontTailles.clear();
        TabFontHauts.clear();
    }

    void firstStartWithoutTheFile()
    {
        TempTree tree;
        FontTables tables;
        // Without the file, load returns 0 and fills in the defaults: only the proportional System
        // entry, sizes 0 and then 6 to 16, and heights 0 and then +1 to +6. save then writes that
        // single entry with a trailing line feed.
        QCOMPARE(tables.load(FileItem(tree.root()), QStringLiteral("Arial")), 0);
        QCOMPARE(TabFontNoms, QStringList{prop("System")});
        QCOMPARE(TabFontTailles,
                 (QStringList{"0", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}));
        QCOMPARE(TabFontHauts, (QStringList{"0", "+1", "+2", "+3", "+4", "+5", "+6"}));
        QCOMPARE(tables.save(FileItem(tree.root())), 0);
        QCOMPARE(tree.read(FileName), prop("System").toUtf8() + '\n');
    }

    void loading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries");
        // rewritten says whether save must write the file again. A canonical file, even with CR
        // LF, a lone CR or tabs inside names, counts as unchanged and keeps its bytes and
        // modification time; any dropped, added or moved line makes save rewrite it with LF
        // endings.
        QTest::addColumn<bool>("rewritten");
        const QByteArray mono = MarkAllEqual.toUtf8();
        const QByteArray p = MarkProportional.toUtf8();
        const QByteArray digits = MarkDigits.toUtf8();
        QTest::newRow("canonical") << p + "System\n" + p + "Arial\n"
                                   << QStringList{prop("System"), prop("Arial")} << false;
        QTest::newRow("CR LF and TABs")
            << mono + "System\r\n" + p + "Ar\tial\r\n" + p + "Zeta\r"
            << QStringList{sys(MarkAllEqual), prop("Arial"), prop("Zeta")} << false;
        QTest::newRow("empty line and lone mark dropped")
            << p + "System\n\n" + p + "\n" + p + "Arial\n"
            << QStringList{prop("System"), prop("Arial")} << true;
        QTest::newRow("last line without its line end")
            << p + "System\n" + p + "Arial" << QStringList{prop("System"), prop("Arial")} << true;
        // A System entry found further down is moved to the front with its mark, and the other
        // entries keep their order.
        QTest::newRow("System entry on the third line")
            << p + "Arial\n" + mono + "Mono\n" + digits + "System\n" + p + "Zeta\n"
            << QStringList{sys(MarkDigits), prop("Arial"), MarkAllEqual + QStringLiteral("Mono"),
                           prop("Zeta")}
            << true;
        // With two System entries, the one marked MarkAllEqual goes to the front, and the
        // proportional one stays in place before Arial as an ordinary entry.
        QTest::newRow("the most monospaced System entry wins")
            << p + "System\n" + p + "Arial\n" + mono + "System\n"
            << QStringList{sys(MarkAllEqual), prop("System"), prop("Arial")} << true;
        // When the file has no System entry, a proportional one is put in front of the entries
        // read.
        QTest::newRow("no System entry") << p + "Arial\n" + p + "Zeta\n"
                                         << QStringList{prop("System"), prop("Arial"), prop("Zeta")} << true;
        // Lines without a known mark are dropped; if nothing is left, the list holds only the
        // default System entry.
        QTest::newRow("nothing usable") << QByteArray("\n\nx\n") << QStringList{prop("System")} << true;
        // No family name holds these: the lines are garbage.
        QTest::newRow("bytes that are not UTF-8 dropped") << p + "System\n" + p + "A\xff\n" + p + "B\n"
                                                          << QStringList{prop("System"), prop("B")} << true;
        // longest is exactly MaxFontNameLength bytes: a name of that length is kept and one a byte
        // longer is dropped. A line holding a control character is dropped, while U+FFFD is kept
        // as an ordinary character. The NUL line is built with an explicit length 5 so that it is
        // not cut at the NUL.
        const QByteArray longest(MaxFontNameLength, 'n');
        QTest::newRow("control characters and overlong names dropped")
            << p + "System\n" + p + QByteArray("N\0UL\n", 5) + p + "Bell\a\n" + p + "Del\x7f\n" + p +
                   "Next\xc2\x85\n" + p + longest + "n\n" + p + longest + "\n" + p + "\xef\xbf\xbd\n"
            << QStringList{prop("System"), MarkProportional + QString::fromLatin1(longest),
                           MarkProportional + QStringLiteral("\uFFFD")}
            << true;
    }
    void loading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        QFETCH(bool, rewritten);
        TempTree tree;
        tree.file(FileName, file);
        // The modification time is set three days back, so a file left untouched can be told apart
        // from one written during this test.
        const QDateTime old = QDateTime::currentDateTime().addDays(-3);
        tree.setModified(FileName, old);
        FontTables tables;
        tables.load(FileItem(tree.root()), QString());
        QCOMPARE(TabFontNoms, entries);

        tables.save(FileItem(tree.root()));
        if (rewritten) {
            QCOMPARE(tree.read(FileName), (entries.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        } else {
            QCOMPARE(tree.read(FileName), file);
            QCOMPARE(tree.modified(FileName), old);
        }
    }

    void fontIndex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // load returns the index of the named font in the loaded list; a name that is not listed,
        // is empty, or differs only in case gives 0, the index of the System entry.
        QTest::newRow("third entry") << "Zeta" << 2;
        QTest::newRow("System") << "System" << 0;
        QTest::newRow("not listed") << "Gone" << 0;
        QTest::newRow("empty name") << "" << 0;
        QTest::newRow("names compare exactly") << "zeta" << 0;
    }
    void fontIndex()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        TempTree tree;
        tree.file(FileName, (prop("System") + "\n" + prop("Arial") + "\n" + prop("Zeta") + "\n").toUtf8());
        FontTables tables;
        QCOMPARE(tables.load(FileItem(tree.root()), name), index);
    }

    void aLinkInTheFilesPlaceIsNeitherReadNorWrittenThrough()
    {
        TempTree tree;
        const QByteArray secret = prop("Secret").toUtf8() + '\n';
        tree.file("elsewhere/target.txt", secret);
        tree.folder("data");
        // The file's place holds a symbolic link to a valid list elsewhere: load must not take
        // that entry, and save must put a plain file in the link's place and leave the target's
        // bytes as they were.
        tree.symlink("data/" + FileName, tree.path("elsewhere/target.txt"));
        FontTables tables;
        tables.load(FileItem(tree.path("data")), QString());
        QCOMPARE(TabFontNoms, QStringList{prop("System")});
        QCOMPARE(tables.save(FileItem(tree.path("data"))), 0);
        QVERIFY(!tree.isSymlink("data/" + FileName));
        QCOMPARE(tree.read("data/" + FileName), prop("System").toUtf8() + '\n');
        QCOMPARE(tree.read("elsewhere/target.txt"), secret);
    }

    void aFailedWriteIsSilent()
    {
        TempTree tree;
        FontTables tables;
        // The folder does not exist: save returns a non-zero value, yet sends no message, makes no
        // beep and does not create the folder.
        tables.load(FileItem(tree.path("missing")), QString());
        QVERIFY(tables.save(FileItem(tree.path("missing"))) != 0);
        QVERIFY(fakes().devCheck.messages.isEmpty());
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(!tree.exists("missing"));
    }

    void rebuildClassifiesByWidths()
    {
        FakeFonts fonts;
        // The marks follow which probes draw wider: Prop and X become proportional, Digits gets
        // MarkDigits, DigPunct and UpperDiff get MarkDigitsPunct, and Mono and Mono2 stay
        // equal-width. The list is grouped by mark with System first, and the empty family name is
        // left out.
        fonts.list = {"Prop", "Mono", "", "DigPunct", "System", "Digits", "UpperDiff", "X", "Mono2"};
        fonts.wider["Prop"] = {"023456789"};
        fonts.wider["Digits"] = {"/-;"};
        fonts.wider["DigPunct"] = {"abcempqw"};
        fonts.wider["UpperDiff"] = {"ABCEMPQW"};
        fonts.wider["X"] = {"111111111"};
        fonts.wider["System"] = {".,:"};
        FontTables tables;
        // The old content must be replaced, not added to.
        TabFontNoms = QStringList{QStringLiteral("old")};
        // The result is the chosen family's index in the new list: UpperDiff is fifth, so 4;
        // System and a name that is not there both give 0.
        QCOMPARE(tables.rebuild(&fonts, QStringLiteral("UpperDiff")), 4);
        QCOMPARE(TabFontNoms, (QStringList{sys(MarkDigits), MarkAllEqual + "Mono", MarkAllEqual + "Mono2",
                                           MarkDigitsPunct + "DigPunct", MarkDigitsPunct + "UpperDiff",
                                           MarkDigits + "Digits", prop("Prop"), prop("X")}));
        QCOMPARE(tables.rebuild(&fonts, QStringLiteral("System")), 0);
        QCOMPARE(tables.rebuild(&fonts, QStringLiteral("Gone")), 0);
    }

    void fontsPastSixteenBitIndexesCanBeChosen()
    {
        FakeFonts fonts;
        for (int i = 0; i < 40000; ++i)
            fonts.list.append(QStringLiteral("F%1").arg(i));
        FontTables tables;
        // 40000 families pass 32767, the largest signed 16-bit value. With System at index 0,
        // F39999 sits at index 40000, and the returned index must keep that value.
        QCOMPARE(tables.rebuild(&fonts, QStringLiteral("F39999")), 40000);
        QCOMPARE(TabFontNoms.at(40000), MarkAllEqual + QStringLiteral("F39999"));
    }

    void quitAfterARebuildWritesTheNewList()
    {
        TempTree tree;
        tree.file(FileName, (prop("System") + "\n").toUtf8());
        FakeFonts fonts;
        fonts.list = {"Mono"};
        setFontSource(&fonts);
        DossierPref = FileItem(tree.root());
        // From the results: mode 0 loads the one-entry file and gives index 0, mode 2 rebuilds
        // from the font source and gives Mono's index 1, and mode 1 writes the rebuilt list over
        // the file.
        QCOMPARE(CreerTabFonts(QString(), 0), 0);
        QCOMPARE(CreerTabFonts(QStringLiteral("Mono"), 2), 1);
        QCOMPARE(CreerTabFonts(QString(), 1), 0);
        QCOMPARE(tree.read(FileName), (sys(MarkAllEqual) + "\n" + MarkAllEqual + "Mono\n").toUtf8());
        // DossierPref and the font source are program-wide; they are cleared here so later tests
        // do not use this tree or these fonts.
        DossierPref = FileItem();
        setFontSource(nullptr);
    }

    void unknownMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("3") << 3;
        QTest::newRow("-1") << -1;
    }
    void unknownMode()
    {
        QFETCH(int, mode);
        TabFontNoms = QStringList{prop("System")};
        // An unknown mode returns 0, sends one developer message naming the mode, and leaves
        // TabFontNoms and the size table as they were.
        QCOMPARE(CreerTabFonts(QStringLiteral("System"), mode), 0);
        QCOMPARE(fakes().devCheck.messages,
                 QStringList{
                     QStringLiteral("Error ! Please contact the authors, Fncts - CreerTabFonts. CetInd = ") +
                     QString::number(mode)});
        QCOMPARE(TabFontNoms, QStringList{prop("System")});
        QVERIFY(TabFontTailles.isEmpty());
    }
};

VORTHANEL_TEST_MAIN(TestFontTables)
#include "tst_fonttables.moc"
