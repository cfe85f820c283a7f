/*
 * Declares the Qt Test object for the named and composed texts. QtTest runs each private slot as
 * one test function, in declaration order. A slot ending in _data runs first and fills the row
 * table that its namesake then reads once per row.
 */
#pragma once
// Tests of the named texts (table, lookup, translation) and of the texts composed from them.

#include <QObject>

// The Q_OBJECT macro and the private Q_SLOTS section are what let the test runner find these
// functions through the meta-object system.
class TestTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The table of named texts and its lookup.
    void tableHoldsEveryNameOnce();
    // Each _data slot only adds columns and rows; the matching slot without the suffix does the
    // checking, through QFETCH.
    void accessorsGiveTheirFrenchText_data();
    void accessorsGiveTheirFrenchText();
    void textsAreWellFormed_data();
    void textsAreWellFormed();
    void separatorsAndPlaceholders_data();
    void separatorsAndPlaceholders();
    // A slot with no _data partner, such as this one, runs once with no row table.
    void onlyTheKnownPairsShareATranslation();
    void frenchDefaults_data();
    void frenchDefaults();
    void keysAndProgramsByTheirLinuxNames_data();
    void keysAndProgramsByTheirLinuxNames();
    void noTextNamesAKeyByItsSign();
    void listTextsSplitIntoRowsAndHeadings();
    void unknownNameGivesNothing();
    void translationReplacesOnlyItsOwnName();
    void frenchTextsAreInTheBinary();
    void literalForWidget_data();
    void literalForWidget();
    void lineBreaksForDisplay_data();
    void lineBreaksForDisplay();

    // Composed texts.
    void fragment_data();
    // The composed-text group follows the same pairing: each _data slot feeds the slot that bears
    // its name.
    void fragment();
    void fill_data();
    void fill();
    void dateShiftText_data();
    void dateShiftText();
    void groupedNumber_data();
    void groupedNumber();
    void dropReport_data();
    void dropReport();
    void alignFields_data();
    void alignFields();
    void extensionEditorMessages();
    void checksumMessage_data();
    void checksumMessage();
    void checksumFileReport_data();
    void checksumFileReport();
    void permissionsText();
    void pkgInfoCodes_data();
    void pkgInfoCodes();
    void infoSheetSizeAndKind_data();
    void infoSheetSizeAndKind();
    void infoSheetWholeSheet();
    void errorLogReport_data();
    void errorLogReport();
    void specialHashMessage_data();
    void specialHashMessage();
    void toolWindowMessages();
    void buildDescriptionDescribesThisBuild();
    void helpAndVersionTexts();
    void aboutTexts();
    void radioItems_data();
    void radioItems();
    void iconSizeItems();
    void composedTextsFollowTheTranslation();
};
