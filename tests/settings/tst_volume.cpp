/*
 * Checks the stored sound volume and the list-length helper. With apply set, SoundVolume stores a
 * volume from 0 to 100 or else 80, and sets the sound output; without apply it only returns what
 * is stored. ModifNbEltsTab resizes a list in place between last indexes.
 */
#include "tst_settings.h"

#include "Fakes.h"
#include "SoundVolume.h"

#include <QtTest>

using namespace Settings;

void TestSettings::volumeStartsAtZero()
{
    SoundVolume v;
    QCOMPARE(v.DefVolSon(-1, false), qint16(0));
}

void TestSettings::volumeRange_data()
{
    QTest::addColumn<int>("vol");
    QTest::addColumn<int>("expected");
    QTest::newRow("50") << 50 << 50;
    QTest::newRow("0 stays") << 0 << 0;
    QTest::newRow("100 stays") << 100 << 100;
    // 101 is just past 100, so it falls back to 80 rather than being cut to 100.
    QTest::newRow("101") << 101 << 80;
    QTest::newRow("-1, the missing key") << -1 << 80;
    QTest::newRow("-32768") << -32768 << 80;
}

void TestSettings::volumeRange()
{
    QFETCH(int, vol);
    QFETCH(int, expected);
    SoundVolume v;
    QCOMPARE(int(v.DefVolSon(qint16(vol), true)), expected);
    QCOMPARE(TestSupport::fakes().sounds.volume, expected);
    QCOMPARE(int(v.DefVolSon(-1, false)), expected);
}

void TestSettings::volumeReadWithoutApplyChangesNothing()
{
    SoundVolume v;
    v.DefVolSon(50, true);
    // -1 marks the output so any write by the next call would show.
    TestSupport::fakes().sounds.volume = -1;
    // Without apply, 500 is ignored: the stored 50 comes back.
    QCOMPARE(v.DefVolSon(500, false), qint16(50));
    QCOMPARE(TestSupport::fakes().sounds.volume, -1);
}

void TestSettings::listLengthMatching_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("newLast");
    QTest::addColumn<int>("oldLast");
    QTest::addColumn<QStringList>("expected");
    // Indexes are of last elements: old last 2 is three items, new last 0 keeps one, -1 is empty.
    QTest::newRow("cut to one") << QStringList{"a", "b", "c"} << 0 << 2 << QStringList{"a"};
    QTest::newRow("padded") << QStringList{"a"} << 2 << 0 << QStringList{"a", "", ""};
    QTest::newRow("from empty") << QStringList{} << 1 << -1 << QStringList{"", ""};
    QTest::newRow("to empty") << QStringList{"a", "b"} << -1 << 1 << QStringList{};
}

void TestSettings::listLengthMatching()
{
    QFETCH(QStringList, list);
    QFETCH(int, newLast);
    QFETCH(int, oldLast);
    QFETCH(QStringList, expected);
    QStringList& same = ModifNbEltsTab(list, newLast, oldLast);
    QCOMPARE(&same, &list);
    QCOMPARE(list, expected);
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
}

void TestSettings::listLengthEqualIndexesReported()
{
    QStringList list{"a", "b"};
    // Equal indexes leave the list unchanged and send one message to the developer check.
    ModifNbEltsTab(list, 1, 1);
    QCOMPARE(list, (QStringList{"a", "b"}));
    QCOMPARE(
        TestSupport::fakes().devCheck.messages,
        QStringList{"Error ! Please contact the authors.\nModifNbEltsTab, shouldn't come here if equal !\n"
                    "NoDerEltF = 1\nNoDerEltR = 1"});
}
