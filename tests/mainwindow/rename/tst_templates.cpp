// Numbering templates: a run of colons becomes the zero-padded number of an element.

#include "Fakes.h"
#include "GabaritNum.h"

#include <QtTest>

using namespace Rename;

class TstTemplates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts with cleared fakes, so the devCheck message counts below see only that
    // test's messages.
    void init() { TestSupport::fakes().reset(); }
    void numbering_data();
    void numbering();
    void storeAndTextForm_data();
    void storeAndTextForm();
    void refusedTemplateKeepsThePrevious();
    void storesAreIndependent();
    void requests();
    void cpterDeuxPt_data();
    void cpterDeuxPt();
};

void TstTemplates::numbering_data()
{
    QTest::addColumn<QString>("tpl");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("addend");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("result");

    // A run of three colons becomes the value n × multiplier + addend padded to three digits: 7
    // gives "007".
    QTest::newRow("A-:::-B") << "A-:::-B" << 1 << 0 << qint64(7) << "A-007-B";
    // 3 × 2 - 10 = -4: the sign stands before "004", outside the three-digit width.
    QTest::newRow("negative value keeps its sign outside the width")
        << "A-:::-B" << 2 << -10 << qint64(3) << "A--004-B";
    QTest::newRow("run at the start") << "::-" << 1 << 0 << qint64(5) << "05-";
    // 123 needs three digits, more than the run's two, so it is written whole.
    QTest::newRow("wider than the run") << "::-" << 1 << 0 << qint64(123) << "123-";
    // 1 × -1 + 100 = 99, padded to two digits after the template's leading hyphen.
    QTest::newRow("run at the end, negative multiplier") << "-::" << -1 << 100 << qint64(1) << "-99";
    QTest::newRow("number alone") << ":::" << 1 << 0 << qint64(42) << "042";
    QTest::newRow("plain text") << "Photo" << 7 << 3 << qint64(9) << "Photo";
    QTest::newRow("element 0") << "::" << 1 << 0 << qint64(0) << "00";
    QTest::newRow("negative element") << "::" << 1 << 0 << qint64(-3) << "-03";
    // 4294967295 × -99 - 999999 = -425202762204, a value past 32 bits; the multiplier fits qint8.
    QTest::newRow("extreme factors") << ":" << -99 << -999999 << qint64(4294967295) << "-425202762204";
}

void TstTemplates::numbering()
{
    QFETCH(QString, tpl);
    QFETCH(int, multiplier);
    QFETCH(int, addend);
    QFETCH(qint64, n);
    QFETCH(QString, result);
    GabaritNum g;
    // store answers an empty string when it accepts the template. A refused template answers the
    // text it kept instead.
    QCOMPARE(g.store(tpl), QString());
    QCOMPARE(g.numbered(n, qint8(multiplier), addend), result);
    // MemPreSuffix with an empty text numbers through the stored template, so it matches numbered.
    QCOMPARE(MemPreSuffix(g, QString(), n, qint8(multiplier), addend), result);
}

void TstTemplates::storeAndTextForm_data()
{
    QTest::addColumn<QString>("tpl");
    QTest::addColumn<QString>("textForm");
    QTest::addColumn<QString>("formNbre");

    QTest::newRow("plain") << "Photo"
                           << "Photo"
                           << "";
    QTest::newRow("run") << "a::b"
                         << "a::b"
                         << "00";
    // A run of 31 colons is cut to 30, both in the text form and in the digit pattern.
    QTest::newRow("31 colons number with 30 digits")
        << QString(31, QLatin1Char(':')) + "x" << QString(30, QLatin1Char(':')) + "x" << QString(30, '0');
    // e followed by a combining acute is stored composed, as é.
    QTest::newRow("decomposed input is kept composed")
        << QStringLiteral("e\u0301:") << QStringLiteral("\u00e9:") << "0";
}

void TstTemplates::storeAndTextForm()
{
    QFETCH(QString, tpl);
    QFETCH(QString, textForm);
    QFETCH(QString, formNbre);
    GabaritNum g;
    QCOMPARE(g.store(tpl), QString());
    QCOMPARE(g.textForm(), textForm);
    QCOMPARE(g.formNbre(), formNbre);
    // What the settings file keeps is accepted again unchanged.
    GabaritNum again;
    QCOMPARE(again.store(g.textForm()), QString());
    // Storing the text form again yields an equal template, so a saved value loads back unchanged.
    QCOMPARE(again, g);
}

void TstTemplates::refusedTemplateKeepsThePrevious()
{
    GabaritNum g;
    g.store(QStringLiteral("::-"));
    // Each bad text holds a second colon run or text between colons. Each is refused, answers the
    // kept "::-", and numbering 5 still gives "05-".
    for (const QString& bad : {QStringLiteral(":a:"), QStringLiteral("a::b:"), QStringLiteral("::x::")}) {
        QCOMPARE(g.store(bad), QStringLiteral("::-"));
        QCOMPARE(g.numbered(5, 1, 0), QStringLiteral("05-"));
    }
}

void TstTemplates::storesAreIndependent()
{
    // Two GabaritNum objects each keep their own template: storing into one leaves the other's
    // text form as it was.
    GabaritNum prefix;
    GabaritNum suffix;
    prefix.store(QStringLiteral("::-"));
    suffix.store(QStringLiteral("-::"));
    prefix.store(QStringLiteral("P"));
    QCOMPARE(suffix.textForm(), QStringLiteral("-::"));
}

void TstTemplates::requests()
{
    GabaritNum g;
    // Before anything is stored every request answers empty.
    QCOMPARE(MemPreSuffix(g, QString(), 3, 1, 0), QString());
    // Index -1 with a text stores it and answers empty. Index -2 answers the stored text form and
    // -3 its digit pattern, and the texts passed with those two are not stored.
    QCOMPARE(MemPreSuffix(g, QStringLiteral("::-"), -1, 1, 0), QString());
    QCOMPARE(MemPreSuffix(g, QStringLiteral("a"), -2, 1, 0), QStringLiteral("::-"));
    QCOMPARE(MemPreSuffix(g, QStringLiteral(":a:"), -3, 1, 0), QStringLiteral("00"));
    // An empty text always numbers, even with -1, and stores nothing.
    QCOMPARE(MemPreSuffix(g, QString(), -1, 1, 0), QStringLiteral("-01-"));
    QCOMPARE(g.textForm(), QStringLiteral("::-"));
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());

    // Index 7 with a non-empty text is not a request it knows. It answers empty, adds one devCheck
    // message and keeps the template.
    QCOMPARE(MemPreSuffix(g, QStringLiteral("a"), 7, 1, 0), QString());
    QCOMPARE(TestSupport::fakes().devCheck.messages,
             QStringList{QStringLiteral("Error !\nPlease contact the authors.\nMemPreSuffix\n"
                                        "What to do ?   CeTexte = ''\nIndNbre = 7")});
    QCOMPARE(g.textForm(), QStringLiteral("::-"));
}

void TstTemplates::cpterDeuxPt_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("devCheck");

    // CpterDeuxPt counts the colons from start when they run to the end or to text with no colon
    // after it. A later colon gives -1, and a negative start gives -1 plus one devCheck message.
    QTest::newRow("run to the end") << 1 << "a:::" << 3 << false;
    QTest::newRow("run in the middle") << 0 << "::b" << 2 << false;
    QTest::newRow("a colon after the run") << 0 << ":b:" << -1 << false;
    QTest::newRow("negative start") << -1 << "::" << -1 << true;
}

void TstTemplates::cpterDeuxPt()
{
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(bool, devCheck);
    QCOMPARE(CpterDeuxPt(start, text), result);
    QCOMPARE(TestSupport::fakes().devCheck.messages.size(), devCheck ? 1 : 0);
}

int runTemplateTests(int argc, char** argv)
{
    TstTemplates t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_templates.moc"
