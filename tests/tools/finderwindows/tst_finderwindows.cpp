// The folder-window settings without widgets: the panel's docking rules, the script's twelve texts and
// what a failed answer does, and the view-properties writer on real temporary folders.

#include "App.h"
#include "Docking.h"
#include "FnctsState.h"
#include "IconViewSettings.h"
#include "SameItem.h"
#include "TempTree.h"
#include "TestMain.h"
#include "ViewProperties.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/xattr.h>

Q_DECLARE_METATYPE(FinderWindows::IconViewSettings)

using FinderWindows::IconViewSettings;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

// Records every call of the settings script and answers from a script of its own.
class RecordingScripts final : public Fncts::FolderWindowScripts
{
public:
    // Appends the parameters before it may throw, so a call that fails is still in calls;
    // otherwise it returns answer unchanged, which is what Manage_Fenetr then judges.
    QString manageFenetr(const QStringList& params) override
    {
        calls.append(params);
        if (throws)
            throw std::runtime_error("runner gone");
        return answer;
    }
    QString majIconesFenetres(const QStringList&) override { return {}; }

    // One entry per manageFenetr call, in call order; twelveTexts requires exactly one entry,
    // equal to the expected twelve texts.
    QList<QStringList> calls;
    // A single space is the text the success checks in this file compare against
    // (writeViewProperties returns it on success), so the default answer makes every recorded call
    // succeed.
    QString answer = QStringLiteral(" ");
    // When set, manageFenetr throws after recording; failedAnswer expects the exception's text in
    // the alert, after "ManageFenetr failed: ".
    bool throws = false;
};

// Reads the view-properties attribute with lgetxattr, so a symlink is never followed. Any error,
// including an absent attribute or a value over the 65536-byte buffer, gives an empty array, so
// the tests treat isEmpty() as "not written".
QByteArray xattrOf(const QByteArray& path)
{
    QByteArray value(65536, '\0');
    const ssize_t n = ::lgetxattr(path.constData(), FinderWindows::kViewPropertiesXattr, value.data(),
                                  size_t(value.size()));
    // lgetxattr returns the byte count filled; left(n) drops the zero padding left in the buffer.
    return n < 0 ? QByteArray() : value.left(n);
}

// An INI text read back the way the file manager reads it: group/key -> value.
QMap<QString, QString> entries(const QByteArray& ini)
{
    // Keys are "group/key". A later duplicate key replaces an earlier one, and keys seen before
    // any header get an empty group, as in "/key".
    QMap<QString, QString> map;
    QString group;
    for (const QByteArray& raw : ini.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // "[Dolphin]" has size 9, so mid(1, 7) gives "Dolphin"; the next line "ViewMode=0" then
        // becomes "Dolphin/ViewMode" -> "0". A line whose '=' is at index 0 is skipped because eq
        // must be above 0.
        if (line.startsWith(QLatin1Char('[')))
            group = line.mid(1, line.size() - 2);
        else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0)
            map.insert(group + QLatin1Char('/') + line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return map;
}

// A settings set that, as merge's "new" row shows with 64, writes ViewMode=0, PreviewsShown=true,
// Icons_text,Icons_size, SortRole=modificationtime and ZoomLevel=4. The default size 32 gives
// ZoomLevel=2 in attributeCreated.
IconViewSettings iconsBelowWithSize(int iconSize = 32)
{
    IconViewSettings s;
    s.RadGrpPosTxt = 1;
    s.RadGrpAffInfoF = 2;
    s.RadGrpApIcon = 2;
    s.RadGrpRang = 1;
    s.PopupRang = 3;
    s.RadGrpTaillicon = 1;
    s.SliderTaillicon = iconSize;
    return s;
}

} // namespace

class TstFinderWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test row. Nulling the scripts means a test that installs none runs with no
    // writer, which noWriterInstalledIsAFailure relies on.
    void init()
    {
        fakes().reset();
        Fncts::ArretUrg = false;
        App::get().TraitEnCours = false;
        Fncts::setFolderWindowScripts(nullptr);
    }
    // The hooks hold lambdas that capture locals of a finished test by reference; clearing them
    // keeps a later write from calling into a dead stack frame. The scripts pointer likewise
    // points at a destroyed local.
    void cleanup()
    {
        Fncts::setFolderWindowScripts(nullptr);
        FinderWindows::beforeDirectoryFileReplaced() = {};
        Platform::replaceFileCalls() = {};
    }

    // ---- Docking

    void docking_data()
    {
        QTest::addColumn<QList<int>>("memoryBefore"); // DecalageL, DecalageT, MemWMw, MemWMh
        QTest::addColumn<bool>("followMain");
        QTest::addColumn<bool>("besideMain");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("panelAt");
        QTest::addColumn<int>("displayWidth");
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<bool>("move");
        QTest::addColumn<QList<int>>("memoryAfter");
        // Every row uses a 488x404 panel and a display 1080 high; the clamps below follow from
        // those sizes.
        const QRect main(100, 100, 800, 500);
        const QList<int> none{0, 0, 0, 0};
        // Offsets of a panel docked beside this main window: 810 = 800 wide + 10 gap, 48 down; the
        // main size 800x500 is remembered with them.
        const QList<int> docked{810, 48, 800, 500};
        // 100+810 = 910 and 100+48 = 148; the memory becomes the docked offsets.
        QTest::newRow("first start beside the main window")
            << none << false << true << main << QPoint(0, 0) << 1920 << QPoint(910, 148) << true << docked;
        // On a 1280-wide display, 910+488 would run past the edge, so the left is clamped to
        // 1280-488 = 792, and the remembered offset becomes 792-100 = 692.
        QTest::newRow("narrow display: kept on it")
            << none << false << true << main << QPoint(0, 0) << 1280 << QPoint(792, 148) << true
            << QList<int>{692, 48, 800, 500};
        // Main moved by (30,20): the target keeps the remembered offsets, 130+810 = 940 and 120+48
        // = 168.
        QTest::newRow("main window moved: the panel follows")
            << docked << true << false << QRect(130, 120, 800, 500) << QPoint(910, 148) << 1920
            << QPoint(940, 168) << true << docked;
        // Main grew by 100 and the panel lies right of the remembered middle (800/2 = 400 from
        // main's left), so it shifts by the 100 to 1010.
        QTest::newRow("main window wider, panel on its right side")
            << docked << true << false << QRect(100, 100, 900, 500) << QPoint(910, 148) << 1920
            << QPoint(1010, 148) << true << docked;
        // Offset 300 lies left of the remembered middle 400, so the panel keeps its place and move
        // is false.
        QTest::newRow("main window wider, panel on its left side stays")
            << QList<int>{300, 48, 800, 500} << true << false << QRect(100, 100, 900, 500) << QPoint(400, 148)
            << 1920 << QPoint(400, 148) << false << QList<int>{300, 48, 800, 500};
        // 801/2 gives 400 in integer arithmetic; an offset of exactly 400 is treated as the left
        // side and stays.
        QTest::newRow("left exactly at the remembered middle counts as the left side")
            << QList<int>{400, 48, 801, 500} << true << false << QRect(100, 100, 901, 500) << QPoint(500, 148)
            << 1920 << QPoint(500, 148) << false << QList<int>{400, 48, 801, 500};
        // A top of 65 is put at 60; the offset is stored relative to main, so 60-100 gives -40.
        QTest::newRow("dragged to top 65: put at 60")
            << docked << false << false << main << QPoint(700, 65) << 1920 << QPoint(700, 60) << true
            << QList<int>{600, -40, 800, 500};
        QTest::newRow("kept at 60: not moved again")
            << docked << false << false << main << QPoint(700, 60) << 1920 << QPoint(700, 60) << false
            << QList<int>{600, -40, 800, 500};
        // A left edge below 0 is clamped to 0, and the offset becomes 0-100 = -100.
        QTest::newRow("dragged to left -20: put at 0")
            << docked << false << false << main << QPoint(-20, 300) << 1920 << QPoint(0, 300) << true
            << QList<int>{-100, 200, 800, 500};
        // Clamped to 1920-488 = 1432 on the right.
        QTest::newRow("dragged past the right edge")
            << docked << false << false << main << QPoint(1700, 300) << 1920 << QPoint(1432, 300) << true
            << QList<int>{1332, 200, 800, 500};
        QTest::newRow("dragged elsewhere: offset remembered, no move")
            << docked << false << false << main << QPoint(300, 400) << 1920 << QPoint(300, 400) << false
            << QList<int>{200, 300, 800, 500};
        // besideMain wins over the remembered offset {200,300}: the panel goes back to the docked
        // place and the memory to the docked offsets.
        QTest::newRow("dragged with Option: back beside")
            << QList<int>{200, 300, 800, 500} << false << true << main << QPoint(300, 400) << 1920
            << QPoint(910, 148) << true << docked;
        // Clamped to 1080-404 = 676 at the bottom, giving offset 576.
        QTest::newRow("dragged below the display")
            << docked << false << false << main << QPoint(300, 900) << 1920 << QPoint(300, 676) << true
            << QList<int>{200, 576, 800, 500};
    }
    void docking()
    {
        QFETCH(QList<int>, memoryBefore);
        QFETCH(bool, followMain);
        QFETCH(bool, besideMain);
        QFETCH(QRect, main);
        QFETCH(QPoint, panelAt);
        QFETCH(int, displayWidth);
        QFETCH(QPoint, target);
        QFETCH(bool, move);
        QFETCH(QList<int>, memoryAfter);
        // A fresh Docking; its memory is set only by the first call below.
        FinderWindows::Docking docking;
        // Set the memory through the rule itself: a keep-in-place call remembers exactly its offsets.
        const QRect reference(1000, 1000, memoryBefore[2], memoryBefore[3]);
        // The reference at (1000,1000) on a 100000-square display keeps every edge clamp out of
        // reach, so the offsets from memoryBefore are stored as given.
        docking.RePosFenetr(
            false, false, reference,
            QRect(reference.topLeft() + QPoint(memoryBefore[0], memoryBefore[1]), QSize(488, 404)),
            QSize(100000, 100000));
        // The call under test, with the row's flags, main rectangle and display.
        const FinderWindows::DockPlacement p = docking.RePosFenetr(
            followMain, besideMain, main, QRect(panelAt, QSize(488, 404)), QSize(displayWidth, 1080));
        QCOMPARE(p.target, target);
        QCOMPARE(p.move, move);
        const FinderWindows::DockMemory& m = docking.memory();
        // DecalageL and DecalageT are the panel's offsets from main's top-left; MemWMw and MemWMh
        // are main's size as remembered.
        QCOMPARE((QList<int>{m.DecalageL, m.DecalageT, m.MemWMw, m.MemWMh}), memoryAfter);
    }

    // ---- The twelve texts

    void twelveTexts_data()
    {
        QTest::addColumn<IconViewSettings>("settings");
        QTest::addColumn<QStringList>("texts");
        const QString path = QStringLiteral("/tmp/Été 2024");
        IconViewSettings leave; // every choice "Laisser": still sent, with the dependent values
        // Position 0 is the path; the rest follow in a fixed order. With every choice left, the
        // defaults still go out: text size 12, icon size 32 and "False".
        QTest::newRow("all left") << leave << QStringList{path, "0", "0", "0", "0",  "0",
                                                          "12", "0", "0", "0", "32", "False"};
        IconViewSettings textSize;
        textSize.PopupTaillTxt = QStringLiteral("14");
        QTest::newRow("text size row sent without its choice")
            << textSize << QStringList{path, "0", "0", "0", "0", "0", "14", "0", "0", "0", "32", "False"};
        IconViewSettings label;
        label.RadGrpRang = 1;
        label.PopupRang = 7;
        // The arrangement choice goes in position 7 and the popup's row index 7 in position 8.
        QTest::newRow("arrangement sent as its row index")
            << label << QStringList{path, "0", "0", "0", "0", "0", "12", "1", "7", "0", "32", "False"};
        IconViewSettings ends;
        ends.RadGrpBarOutilsF = 2;
        ends.RadGrpPosTxt = 1;
        ends.RadGrpAffInfoF = 2;
        ends.RadGrpApIcon = 1;
        ends.RadGrpTaillTxt = 1;
        ends.PopupTaillTxt = QStringLiteral("16");
        ends.RadGrpTaillicon = 1;
        ends.SliderTaillicon = 512;
        ends.CheckBoxTicIgQDoss = true;
        // The slider's top, 512, and a checked box as "True" with a capital T.
        QTest::newRow("every choice set, slider at its top")
            << ends << QStringList{path, "2", "1", "2", "1", "1", "16", "0", "0", "1", "512", "True"};
        IconViewSettings low;
        low.SliderTaillicon = 16;
        // The slider's bottom, 16; with 512 it gives the ends that scriptArguments' 15 and 513
        // rows lie just outside.
        QTest::newRow("slider at its bottom")
            << low << QStringList{path, "0", "0", "0", "0", "0", "12", "0", "0", "0", "16", "False"};
    }
    void twelveTexts()
    {
        QFETCH(IconViewSettings, settings);
        QFETCH(QStringList, texts);
        RecordingScripts scripts;
        Fncts::setFolderWindowScripts(&scripts);
        // The byte literal is the UTF-8 form of the path in the data table, so the comparison
        // checks that the path arrives decoded.
        FinderWindows::Manage_Fenetr(QByteArrayLiteral("/tmp/\xC3\x89t\xC3\xA9 2024"), settings);
        // Exactly one script call, with these twelve texts; with the one-space answer there is no
        // alert and no stop.
        QCOMPARE(scripts.calls, QList<QStringList>{texts});
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(!Fncts::ArretUrg);
    }

    void failedAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("passRuns");
        QTest::addColumn<QString>("shown");
        // The explanation quotes the answer in single quotes, so an empty answer shows as ''.
        QTest::newRow("empty answer during a pass") << QString() << false << true << QStringLiteral("''");
        // Two spaces differ from the one-space success text and count as a failure.
        QTest::newRow("two spaces") << QStringLiteral("  ") << false << true << QStringLiteral("'  '");
        // With no pass running the alert still appears, but ArretUrg stays false.
        QTest::newRow("failure outside a pass")
            << QStringLiteral("no xattr") << false << false << QStringLiteral("'no xattr'");
        QTest::newRow("runner breaks down")
            << QString() << true << true << QStringLiteral("'ManageFenetr failed: runner gone'");
    }
    // Each row must raise exactly one alert with a fixed message; ArretUrg must equal whether a
    // pass (TraitEnCours) was running.
    void failedAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, throws);
        QFETCH(bool, passRuns);
        QFETCH(QString, shown);
        RecordingScripts scripts;
        scripts.answer = answer;
        scripts.throws = throws;
        Fncts::setFolderWindowScripts(&scripts);
        App::get().TraitEnCours = passRuns;
        // Set beforehand so the check below can show that the failure path leaves this flag as it
        // was.
        Fncts::DrapMenu = true;
        FinderWindows::Manage_Fenetr("/tmp/x", {});
        QCOMPARE(bool(Fncts::ArretUrg), passRuns);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        QCOMPARE(m.message, QStringLiteral("Error ! Please contact the authors. Manage_Fenetr :"));
        QCOMPARE(m.explanation, shown);
        // A plain alert: the program's dialog flags are left alone.
        QVERIFY(!Fncts::DrapDiagBox);
        QVERIFY(Fncts::DrapMenu);
        // Reset so the next test does not start inside a pass; init also does this.
        App::get().TraitEnCours = false;
    }

    void noWriterInstalledIsAFailure()
    {
        // With no scripts installed, Fncts::ManageFenetr must not return the one-space success
        // text.
        QVERIFY(Fncts::ManageFenetr(FinderWindows::manageFenetrArgs("/tmp", {})) != QStringLiteral(" "));
    }

    void scriptArguments_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // The indices follow twelveTexts' order: 1 toolbar, 2 next choice, 5 text-size choice, 6
        // text size, 8 arrangement row, 10 icon size, 11 box.
        QTest::newRow("toolbar 3") << 1 << "3" << false;
        QTest::newRow("text size choice 2") << 5 << "2" << false;
        QTest::newRow("arrangement 8") << 8 << "8" << false;
        QTest::newRow("icon size 15") << 10 << "15" << false;
        QTest::newRow("icon size 513") << 10 << "513" << false;
        QTest::newRow("not a number") << 2 << "x" << false;
        // The box text is case-sensitive: only the exact forms produced in twelveTexts, such as
        // "False" and "True", are read.
        QTest::newRow("box in lower case") << 11 << "true" << false;
        // Position 6 is not checked by settingsFromArgs, so even 99 is accepted.
        QTest::newRow("text size is not read") << 6 << "99" << true;
    }
    void scriptArguments()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // Starts from the valid texts of default settings and spoils just one position, so any
        // rejection comes from that position alone.
        QStringList args = FinderWindows::manageFenetrArgs("/tmp", {});
        args[index] = text;
        QString failure;
        QCOMPARE(FinderWindows::settingsFromArgs(args, &failure).has_value(), accepted);
        // A failure text is filled in exactly when the parse is rejected.
        QCOMPARE(failure.isEmpty(), accepted);
    }

    // ---- Mapping and merging

    void zoomLevels_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("level");
        QTest::newRow("16") << 16 << 0;
        QTest::newRow("32") << 32 << 2;
        // The row's name states the rule: at an equal distance the smaller level wins.
        QTest::newRow("40: a tie goes to the smaller") << 40 << 2;
        // 100 gives level 5; merge's 64 row gives level 4.
        QTest::newRow("100 nearer 128") << 100 << 5;
        QTest::newRow("512") << 512 << 7;
    }
    void zoomLevels()
    {
        QFETCH(int, size);
        QFETCH(int, level);
        QCOMPARE(FinderWindows::zoomLevelFor(size), level);
    }

    void merge_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<IconViewSettings>("settings");
        QTest::addColumn<QStringList>("expected"); // "group/key=value" entries of the result
        QTest::addColumn<QStringList>("absent");
        IconViewSettings s = iconsBelowWithSize(64);
        QTest::newRow("new") << QByteArray() << s
                             << QStringList{"Dolphin/Version=4",
                                            "Dolphin/ViewMode=0",
                                            "Dolphin/PreviewsShown=true",
                                            "Dolphin/VisibleRoles=Icons_text,Icons_size",
                                            "Dolphin/SortRole=modificationtime",
                                            "Dolphin/ZoomLevel=4"}
                             << QStringList{};
        // Changed keys are replaced, other keys and groups survive, and the new Icons_ roles come
        // before the kept Details_ roles.
        QTest::newRow("other entries and groups kept")
            << QByteArray(
                   "[Dolphin]\nVersion=4\nViewMode=1\nSortOrder=1\nVisibleRoles=Details_text,Details_size\n\n"
                   "[Settings]\nHiddenFilesShown=true\n")
            << s
            << QStringList{"Dolphin/ViewMode=0", "Dolphin/SortOrder=1",
                           "Dolphin/VisibleRoles=Icons_text,Icons_size,Details_text,Details_size",
                           "Settings/HiddenFilesShown=true"}
            << QStringList{};
        IconViewSettings hide;
        hide.RadGrpPosTxt = 2;
        hide.RadGrpAffInfoF = 1;
        hide.RadGrpApIcon = 1;
        hide.RadGrpRang = 1;
        // Label 7 has no sort role, so SortRole keeps its old "size".
        hide.PopupRang = 7; // by label: no such sort role
        // This row hides Icons_size and writes no ZoomLevel, and leaves the Details_text role in
        // place.
        QTest::newRow("compact, size hidden, sort left")
            << QByteArray("[Dolphin]\nSortRole=size\nVisibleRoles=Icons_text,Icons_size,Details_text\n")
            << hide
            << QStringList{"Dolphin/ViewMode=2", "Dolphin/PreviewsShown=false",
                           "Dolphin/VisibleRoles=Icons_text,Details_text", "Dolphin/SortRole=size"}
            << QStringList{"Dolphin/ZoomLevel"};
        IconViewSettings toolbarAndText;
        toolbarAndText.RadGrpBarOutilsF = 1;
        toolbarAndText.RadGrpTaillTxt = 1;
        // Only a toolbar and a text-size choice give no changes, so not even Version is written.
        QTest::newRow("toolbar and text size have nothing to write")
            << QByteArray("[Settings]\nHiddenFilesShown=true\n") << toolbarAndText
            << QStringList{"Settings/HiddenFilesShown=true"} << QStringList{"Dolphin/Version"};
    }
    void merge()
    {
        QFETCH(QByteArray, before);
        QFETCH(IconViewSettings, settings);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // A fixed time is passed so that the Timestamp entry can be compared exactly.
        const QByteArray after =
            FinderWindows::mergeViewProperties(before, FinderWindows::viewChangesFor(settings, false),
                                               QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        const QMap<QString, QString> e = entries(after);
        for (const QString& entry : expected) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            QCOMPARE(e.value(entry.left(eq), QStringLiteral("<none>")), entry.mid(eq + 1));
        }
        for (const QString& key : absent)
            QVERIFY2(!e.contains(key), qPrintable(key));
        // With no changes, the output must equal the input byte for byte, so no Timestamp is
        // added.
        if (FinderWindows::viewChangesFor(settings, false).isEmpty())
            QCOMPARE(after, before);
        else
            QCOMPARE(e.value(QStringLiteral("Dolphin/Timestamp")), QStringLiteral("2026,3,4,5,6,7"));
    }

    // ---- The writer on real folders

    void attributeCreated()
    {
        TempTree tree;
        // Rows that need user extended attributes are skipped on file systems that lack them.
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray folder = tree.folder("Photos");
        QCOMPARE(FinderWindows::writeViewProperties(folder, iconsBelowWithSize()), QStringLiteral(" "));
        const QMap<QString, QString> e = entries(xattrOf(folder));
        QCOMPARE(e.value(QStringLiteral("Dolphin/Version")), QStringLiteral("4"));
        QCOMPARE(e.value(QStringLiteral("Dolphin/ViewMode")), QStringLiteral("0"));
        QCOMPARE(e.value(QStringLiteral("Dolphin/ZoomLevel")), QStringLiteral("2"));
        // The attribute is the default target, and no .directory file is created alongside it.
        QVERIFY(!tree.exists("Photos/.directory"));
    }

    void attributeKeepsItsOtherEntries()
    {
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray folder = tree.folder("Photos");
        const QByteArray old =
            "[Dolphin]\nVersion=4\nSortOrder=1\nViewMode=1\n\n[Settings]\nHiddenFilesShown=true\n";
        // Plants an existing attribute so that the write must merge into it rather than overwrite
        // it.
        QCOMPARE(::lsetxattr(folder.constData(), FinderWindows::kViewPropertiesXattr, old.constData(),
                             size_t(old.size()), 0),
                 0);
        IconViewSettings s;
        s.RadGrpPosTxt = 2;
        QCOMPARE(FinderWindows::writeViewProperties(folder, s), QStringLiteral(" "));
        const QMap<QString, QString> e = entries(xattrOf(folder));
        // Only ViewMode changes; SortOrder and the whole Settings group survive the merge.
        QCOMPARE(e.value(QStringLiteral("Dolphin/ViewMode")), QStringLiteral("2"));
        QCOMPARE(e.value(QStringLiteral("Dolphin/SortOrder")), QStringLiteral("1"));
        QCOMPARE(e.value(QStringLiteral("Settings/HiddenFilesShown")), QStringLiteral("true"));
    }

    void directoryFileUpdatedInstead()
    {
        TempTree tree;
        const QByteArray folder = tree.folder("Photos");
        const QByteArray old =
            "[Desktop Entry]\nIcon=folder-pictures\n\n[Dolphin]\nViewMode=1\nSortOrder=1\n";
        // A .directory that already holds a Dolphin group is updated in place of the attribute; no
        // xattr skip is needed here.
        tree.file("Photos/.directory", old, 0640);
        QCOMPARE(FinderWindows::writeViewProperties(folder, iconsBelowWithSize()), QStringLiteral(" "));
        const QMap<QString, QString> e = entries(tree.read("Photos/.directory"));
        QCOMPARE(e.value(QStringLiteral("Desktop Entry/Icon")), QStringLiteral("folder-pictures"));
        QCOMPARE(e.value(QStringLiteral("Dolphin/ViewMode")), QStringLiteral("0"));
        QCOMPARE(e.value(QStringLiteral("Dolphin/SortOrder")), QStringLiteral("1"));
        // The groups keep their order, and the Desktop Entry lines stay byte for byte at the
        // start.
        QVERIFY(tree.read("Photos/.directory")
                    .startsWith("[Desktop Entry]\nIcon=folder-pictures\n\n[Dolphin]\n"));
        // The replacement keeps the old file's permission bits, 0640.
        QCOMPARE(tree.mode("Photos/.directory") & 0777, 0640);
        QVERIFY(xattrOf(folder).isEmpty());
        // No temporary file is left beside .directory.
        QCOMPARE(tree.list("Photos"), QList<QByteArray>{".directory"});
    }

    // Only the .directory read is replaced: a file put in its place meanwhile is left whole, and the
    // folder's settings fail.
    void directoryFileSwappedMeanwhileIsLeft()
    {
        TempTree tree;
        const QByteArray folder = tree.folder("Photos");
        const QByteArray old = "[Dolphin]\nViewMode=1\n";
        const QByteArray other = "[Dolphin]\nViewMode=2\nSortRole=size\n";
        tree.file("Photos/.directory", old);
        const QByteArray outside = tree.file("outside.ini", other);
        // The inode proves that the file now at .directory is the outside one and was not
        // rewritten.
        const ino_t otherInode = ino_t(Platform::FileItem(outside).status().inode);
        // RENAME_EXCHANGE swaps the two paths atomically, so .directory is replaced by another
        // file between the read and the replacement.
        auto exchange = [&] {
            return ::renameat2(AT_FDCWD, tree.path("Photos/.directory").constData(), AT_FDCWD,
                               outside.constData(), RENAME_EXCHANGE) == 0;
        };
        bool exchanged = false;
        // The hook runs after the .directory is read and before it is replaced.
        FinderWindows::beforeDirectoryFileReplaced() = [&](const QByteArray&) { exchanged = exchange(); };
        const QString result = FinderWindows::writeViewProperties(folder, iconsBelowWithSize());
        QVERIFY(exchanged);
        // The write reports the folder path and " : .directory was replaced meanwhile".
        QCOMPARE(result, QString::fromUtf8(folder) + QStringLiteral(" : .directory was replaced meanwhile"));
        QCOMPARE(tree.read("Photos/.directory"), other);
        QCOMPARE(ino_t(Platform::FileItem(tree.path("Photos/.directory")).status().inode), otherInode);
        QCOMPARE(tree.list("Photos"), QList<QByteArray>{".directory"});
        // Swapping back shows the original content was not rewritten either.
        QVERIFY(exchange());
        QCOMPARE(tree.read("Photos/.directory"), old);
    }

    // Another program renames a link to an outside file over the new .directory's temporary name just
    // before it is swapped in: the outside file keeps its mode, the link is never put in the .directory's
    // place, and the folder's settings fail.
    void linkPutUnderTheTemporaryNameIsNeverInstalled()
    {
        TempTree tree;
        const QByteArray folder = tree.folder("Photos");
        const QByteArray old = "[Dolphin]\nViewMode=1\n";
        tree.file("Photos/.directory", old, 0604);
        const QByteArray outside = tree.file("outside", "secret", 0600);
        tree.symlink("Photos/.zz-lnk", outside);
        bool moved = false;
        // The hook gets the folder's descriptor and the temporary name just before the swap, and
        // renames the planted link over that name.
        Platform::replaceFileCalls().beforeSwap = [&](int fd, const QByteArray& temporary) {
            moved = ::renameat(fd, ".zz-lnk", fd, temporary.constData()) == 0;
        };
        const QString result = FinderWindows::writeViewProperties(folder, iconsBelowWithSize());
        QVERIFY(moved);
        QCOMPARE(result, QString::fromUtf8(folder) + QStringLiteral(" : .directory was replaced meanwhile"));
        // The outside file's mode and content are unchanged, so nothing was written through the
        // link.
        QCOMPARE(tree.mode("outside"), 0600);
        QCOMPARE(tree.read("outside"), QByteArray("secret"));
        QVERIFY(!tree.isSymlink("Photos/.directory"));
        QCOMPARE(tree.read("Photos/.directory"), old);
        // The old .directory stays, with its 0604 mode.
        QCOMPARE(tree.mode("Photos/.directory"), 0604);
    }

    void directoryFileWithoutTheGroupIsLeftAlone()
    {
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray folder = tree.folder("Photos");
        // No Dolphin group, so this file is not the target: it stays byte for byte, and the
        // attribute takes the settings.
        tree.file("Photos/.directory", "[Desktop Entry]\nIcon=folder-red\n");
        QCOMPARE(FinderWindows::writeViewProperties(folder, iconsBelowWithSize()), QStringLiteral(" "));
        QCOMPARE(tree.read("Photos/.directory"), QByteArray("[Desktop Entry]\nIcon=folder-red\n"));
        QVERIFY(!xattrOf(folder).isEmpty());
    }

    void linksAreNeverWrittenThrough_data()
    {
        QTest::addColumn<bool>("linkedFolder"); // else the .directory is a link
        QTest::newRow("a link in the folder's place") << true;
        QTest::newRow("a link in the .directory's place") << false;
    }
    void linksAreNeverWrittenThrough()
    {
        QFETCH(bool, linkedFolder);
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray real = tree.folder("real");
        const QByteArray target = tree.file("elsewhere.ini", "[Dolphin]\nViewMode=1\n");
        QString result;
        // A folder path that is a symlink is refused: nothing lands on the real folder, neither an
        // attribute nor a file.
        if (linkedFolder) {
            const QByteArray link = tree.symlink("linked", real);
            result = FinderWindows::writeViewProperties(link, iconsBelowWithSize());
            QVERIFY(result != QStringLiteral(" "));
            QVERIFY(xattrOf(real).isEmpty());
            QCOMPARE(tree.list("real"), QList<QByteArray>{});
        } else {
            // A .directory that is a symlink is not followed: the link stays, and the settings go
            // to the folder's attribute.
            tree.symlink("real/.directory", target);
            result = FinderWindows::writeViewProperties(real, iconsBelowWithSize());
            QCOMPARE(result, QStringLiteral(" "));
            QVERIFY(tree.isSymlink("real/.directory"));
            QVERIFY(!xattrOf(real).isEmpty());
        }
        // In both rows the link's target keeps its content.
        QCOMPARE(tree.read("elsewhere.ini"), QByteArray("[Dolphin]\nViewMode=1\n"));
    }

    void iconSizeLeftForFoldersOfFolders_data()
    {
        QTest::addColumn<QList<QByteArray>>("folders");
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<bool>("zoomWritten");
        QTest::newRow("only folders") << QList<QByteArray>{"a", "b"} << QList<QByteArray>{} << false;
        // The hidden file does not count as a file, so the folder still holds only folders.
        QTest::newRow("only folders and an invisible file")
            << QList<QByteArray>{"a"} << QList<QByteArray>{".hidden"} << false;
        QTest::newRow("a file among folders") << QList<QByteArray>{"a"} << QList<QByteArray>{"f.txt"} << true;
        // An empty folder gets the zoom level.
        QTest::newRow("empty") << QList<QByteArray>{} << QList<QByteArray>{} << true;
    }
    void iconSizeLeftForFoldersOfFolders()
    {
        QFETCH(QList<QByteArray>, folders);
        QFETCH(QList<QByteArray>, files);
        QFETCH(bool, zoomWritten);
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray folder = tree.folder("top");
        for (const QByteArray& f : folders)
            tree.folder("top/" + f);
        for (const QByteArray& f : files)
            tree.file("top/" + f);
        IconViewSettings s = iconsBelowWithSize();
        // With this box checked, ZoomLevel is left out for a folder that holds only folders.
        s.CheckBoxTicIgQDoss = true;
        QCOMPARE(FinderWindows::writeViewProperties(folder, s), QStringLiteral(" "));
        QCOMPARE(entries(xattrOf(folder)).contains(QStringLiteral("Dolphin/ZoomLevel")), zoomWritten);
    }

    void nothingToWriteTouchesNothing()
    {
        TempTree tree;
        const QByteArray folder = tree.folder("top");
        IconViewSettings s;
        s.RadGrpBarOutilsF = 2;
        // Nothing to write is still a success, and neither an attribute nor a file is created.
        QCOMPARE(FinderWindows::writeViewProperties(folder, s), QStringLiteral(" "));
        QVERIFY(xattrOf(folder).isEmpty());
        QCOMPARE(tree.list("top"), QList<QByteArray>{});
    }

    void throughTheScriptStandIn()
    {
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray folder = tree.folder("Été");
        // The writer's own script object, not a recording one, so Manage_Fenetr reaches a real
        // write.
        FinderWindows::ViewPropertiesScripts scripts;
        Fncts::setFolderWindowScripts(&scripts);
        // 0 means success here; failures return an errno value, such as ENOENT below.
        QCOMPARE(FinderWindows::Manage_Fenetr(folder, iconsBelowWithSize()), 0);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QCOMPARE(entries(xattrOf(folder)).value(QStringLiteral("Dolphin/ViewMode")), QStringLiteral("0"));
        // A folder that is not there is an ordinary failure, the row's to report: no alert, no stop.
        App::get().TraitEnCours = true;
        QCOMPARE(FinderWindows::Manage_Fenetr(tree.path("missing"), iconsBelowWithSize()), ENOENT);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(fakes().devCheck.messages.isEmpty());
        QVERIFY(!Fncts::ArretUrg);
        // Texts no control of the panel gives are the program's own fault: reported, and the pass stops.
        IconViewSettings wrong = iconsBelowWithSize();
        // The arrangement row 9 is outside what the panel gives (scriptArguments already rejects
        // 8), so this is not an ordinary failure.
        wrong.PopupRang = 9;
        QVERIFY(FinderWindows::Manage_Fenetr(folder, wrong) != 0);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        // The alert also stops the pass because TraitEnCours is set.
        QVERIFY(Fncts::ArretUrg);
        App::get().TraitEnCours = false;
    }
};

// Builds the test executable's main for this class; the moc include supplies the Q_OBJECT code.
VORTHANEL_TEST_MAIN(TstFinderWindows)
#include "tst_finderwindows.moc"
