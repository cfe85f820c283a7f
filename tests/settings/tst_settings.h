#pragma once
// Tests of the settings file: value forms, key rules, the steps after the lines, writing, and the file
// on disk. One test object whose slots are spread over one source file per concern.

#include "SettingsCodec.h"
#include "SettingsModel.h"

#include <QObject>
#include <QStringList>

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    // Value forms (tst_forms.cpp).
    void booleanForm_data();
    void booleanForm();
    void integerForm_data();
    void integerForm();
    void exactInteger_data();
    void exactInteger();
    void rectangleForm_data();
    void rectangleForm();
    void listForms_data();
    void listForms();
    void joinKeepsPlaces_data();
    void joinKeepsPlaces();
    void linesOfAFile_data();
    void linesOfAFile();

    // Key rules and load rules (tst_codec.cpp).
    void keyRules_data();
    void keyRules();
    void missingKeysLeaveDefaults();
    void missingFileTakesDefaultExtensionTable();
    void emptyFileKeepsExtensionTableEmpty();
    void failedReadAppliesTheLinesRead();
    void helpTagLine_data();
    void helpTagLine();
    void lineSplitsAtFirstSeparator();
    void laterDuplicateWins();
    void repeatedCheckMarkListReportsOnce();
    void cleanupNamesBounded_data();
    void cleanupNamesBounded();
    void iconSizeChoiceAfterTheLines_data();
    void iconSizeChoiceAfterTheLines();
    void mainWindowRectangle_data();
    void mainWindowRectangle();
    void panelPlacement_data();
    void panelPlacement();
    void webListsMatchedInLength_data();
    void webListsMatchedInLength();
    void webListsNormalised();
    void fontTextSplitAfterTheLines();
    void badValuesNeverStopTheLoad();

    // Writing (tst_codec.cpp).
    void writesEightyTwoLinesByteExact();
    void roundTripGivesTheSameFile();
    void eachKeyCarriesItsOwnField_data();
    void eachKeyCarriesItsOwnField();
    void valueBreakingItsLineIsWrittenEmpty_data();
    void valueBreakingItsLineIsWrittenEmpty();
    void emptyListsRoundTrip();
    void oneRowExtensionTableWithEmptyCodesRoundTrips();

    // The file on disk (tst_file.cpp).
    void loadBadInput_data();
    void loadBadInput();
    void loadFolderInPlaceOfFileFails();
    void loadCutShortAppliesWholeLinesOnly();
    void loadAppliesVolumeAndHelpTag();
    void saveWritesAndReadsBack();
    void loadRemovesOnlyOurStaleTemporaries();
    void loadDropsNulBytes();
    void saveFailureLeavesOldFile();
    void saveKeepsBackupAfterFailedLoad();
    void saveWithoutBackupReplacesOnlyTheFile();
    void saveRecreatesMissingDataFolder();
    void saveReportsFolderThatCannotBeMade();
    void saveNeverWritesThroughALink();
    void administratorRefusesUnsafeFolder_data();
    void administratorRefusesUnsafeFolder();
    void writerKeepsToTheFolderItChecked_data();
    void writerKeepsToTheFolderItChecked();
    void administratorFolderMadeWhateverTheUmask();

    // Sound volume and list length (tst_volume.cpp).
    void volumeStartsAtZero();
    void volumeRange_data();
    void volumeRange();
    void volumeReadWithoutApplyChangesNothing();
    void listLengthMatching_data();
    void listLengthMatching();
    void listLengthEqualIndexesReported();
};

namespace SettingsTest {

// A fixed launch time and one 1920x1080 screen.
Settings::ReadContext context();
// Reads the given lines as a whole file.
Settings::SettingsModel readLines(const QStringList& lines,
                                  Settings::FileState state = Settings::FileState::Read);
// A model whose every value differs from its default.
Settings::SettingsModel sampleModel();
// The value of one model field by its name, as text, for the tables.
QString field(const Settings::SettingsModel& m, const QString& name);

} // namespace SettingsTest
