#pragma once
// Texts built from several named texts and values: placeholder filling, the program's composed messages,
// the information sheet, the About texts and the radio-group item lists. Pure functions over Localisation;
// showing them (dialogs, beeps, sounds, widgets) and gathering the values (files, clipboard) is the callers'.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace Localisation {

// The mark of a place where a caller inserts a value.
inline constexpr char16_t kPlaceholder[] = u"¿%";

// The line end that callers join texts with.
inline constexpr QChar kEol = u'\n';

// ---- Placeholders and list texts

qsizetype placeholderCount(QStringView templ);

// Fragment `part` (from 1) of a template cut at its placeholders: the text before the first placeholder is
// fragment 1, the text after the last one the last fragment. Nothing for a part that does not exist.
std::optional<QString> fragment(QStringView templ, int part);

// Fragment 1, value 1, fragment 2, value 2 … up to fragment n + 1 for n values. A translation with fewer
// placeholders gives empty fragments where its own run out; text past fragment n + 1 is not shown.
QString fill(QStringView templ, const QStringList& values);

// Rows of a CR-separated pop-up text and headings of a TAB-separated list text; none for an empty text.
QStringList popupRows(const QString& text);
QStringList columnHeadings(const QString& text);

// ---- Build description, help message and About window

struct BuildInfo
{
    QString platform; // "Linux x86-64"
    QString toolkit;  // "Qt 6.4.2"
    QString stamp;    // date and time of the build, blanks as no-break spaces
};

// This very build.
BuildInfo currentBuild();

// Platform, the caller's connecting word, toolkit: "Linux x86-64 with Qt 6.4.2".
QString buildDescription(const QString& middle, const BuildInfo& build = currentBuild());

// The Help item's message: product name, the About item's text, the build description and stamp.
QString helpMessage(const BuildInfo& build = currentBuild());

// Help tag of the About window's version label; its last line is the copy hint.
QString versionHelpTag(const QString& version, const BuildInfo& build = currentBuild());

// The About window's rights line: the rights notice followed by its localised tail.
QString rightsNotice();
QString rightsLine();

// The About text as the About window opens: the localised text, two blank lines and the licence notice.
QString licenceNotice();
QString aboutText();

// The donation request: the donation caption as a title line, an empty line and the request. The title
// (the first titleLength characters) is the part the window emphasises.
struct DonationText
{
    QString text;
    qsizetype titleLength = 0;
};
DonationText donationText();

// ---- Messages of the main window

// The report at the end of a drop; empty when nothing went wrong (no dialog, no sound).
QString dropReport(bool duplicates, bool emptyAliases, bool otherFailures);

// Shift of the modification date: "+1 days 1:01:01", "-0 days 0:00:59", "+1 000 days 0:00:00".
QString dateShiftText(qint64 seconds);

// A number with its thousands grouped by blanks and no padding: "12 345", "-1 000", "0".
QString groupedNumber(qint64 value);

struct MessageAndDetail
{
    QString message;
    QString explanation;
};

// Each field right-aligned in `width` characters (a longer one keeps its last `width` characters), the
// fields joined with `separator`.
QString alignFields(const QStringList& fields, int width, const QString& separator);

// The extension editor's row messages: rows are {extension, type, creator}.
QString invalidCombinationMessage(const QStringList& row);
MessageAndDetail duplicateCombinationMessage(const QStringList& rowShownAs1, const QStringList& rowShownAs2);

enum class ChecksumOutcome {
    NotAFile,              // a folder or a package
    Match,                 // `algorithm` gave the clipboard's checksum
    NoMatch,               // `algorithm` is the candidate the message names
    NoChecksumOnClipboard, // `algorithm` is the normal checksum type
    NotComputed            // `algorithm` could not be computed (the file could not be read)
};
// One dialog of the checksum check: the name line, an empty line and the outcome. The copy offer that
// follows NoMatch and NoChecksumOnClipboard names copyAlgorithm (the normal checksum type), or
// `algorithm` when it is empty.
QString checksumMessage(const QString& displayedName, ChecksumOutcome outcome, const QString& algorithm,
                        const QString& copyAlgorithm = QString());

struct ChecksumFileResult
{
    QString mark; // the mark of the result, blanks included
    QString text; // what follows the mark: the checksum file's name, or the row's new name and extension
};
// Report of the checksum-file check: `agreed` of `selected` rows, then one line per row that gave a result.
QString checksumFileReport(qint64 agreed, qint64 selected, const QList<ChecksumFileResult>& results);

// ---- Information sheet

struct AccessBits
{
    bool read = false;
    bool write = false;
    bool execute = false;
};
// "owner ☑☑☐ - group ☑☐☐ - Tous ☐☐☐"
QString permissionsText(const QString& owner, AccessBits ownerBits, const QString& group,
                        AccessBits groupBits, AccessBits otherBits);

enum class ItemKind { File, Folder, Package, Alias };

struct TypeCreator
{
    QString type;
    QString creator;
};
// Codes of a package from the first line of its Contents/PkgInfo; "????" without one.
TypeCreator pkgInfoCodes(const std::optional<QString>& firstLine);

struct InfoSheetItem
{
    QString displayedName; // the name as the list shows it
    QDateTime created;     // invalid: shown as 1 January 1970, 00:00:00 local time
    QDateTime modified;    // likewise
    qint64 size = 0;       // bytes
    ItemKind kind = ItemKind::File;
    std::optional<QString> pkgInfoFirstLine; // a package's Contents/PkgInfo, when it has one
    bool aliasTargetFound = false;
    bool locked = false;
    bool invisible = false;
    QString permissions; // permissionsText() of the item
};

// The ten lines of an item's sheet, and the sheet as the dialog shows it.
QStringList infoSheetLines(const InfoSheetItem& item, const QLocale& locale = QLocale());
QString infoSheet(const InfoSheetItem& item, const QLocale& locale = QLocale());

// Long date and time with seconds, as the sheet shows them.
QString sheetDateTime(const QDateTime& when, const QLocale& locale = QLocale());

// ---- Tool windows and preferences

// What the end of a clean-up or alias job with failures shows: the job's text and the FAQ hint, the log
// sorted ignoring case and cut to 200 characters (without a line end at the cut), and the whole sorted
// log for the clipboard. Every text is empty for an empty log: nothing went wrong.
struct ErrorLogReport
{
    QString message;
    QString explanation;
    QString clipboard;
};
ErrorLogReport errorLogReport(const QString& jobText, QStringList log);

// The names list refuses to remove its two fixed names.
QString cannotRemoveNamesMessage();

// The web character lists had to be corrected.
QString findReplaceListsMessage();

// Choosing the special checksum type: the current type, and a question when the choice differs from it.
struct SpecialHashMessage
{
    QString message;
    bool asksConfirmation = false;
};
SpecialHashMessage specialHashMessage(const QString& specialType, const QString& chosenType);

// ---- Radio groups

enum class RadioGroup {
    RadGrpCasseNom,
    RadGrpModifDate,
    RadGrpAjoutExt,
    RadGrpCasseExt,
    RadGrpMasqueExt,
    RadGrpVerrouil,
    RadGrpBarOutilsF,
    RadGrpPosTxt,
    RadGrpAffInfoF,
    RadGrpApIcon,
    RadGrpTaillTxt,
    RadGrpRang,
    RadGrpAlias,
};
// The items of a radio group, in item order, as its window sets them when it opens.
QStringList radioItems(RadioGroup group);

// The icon-size group is rebuilt at every slider change: "Laisser" and the slider's value. The selected
// index is the caller's to keep across the rebuild.
QStringList iconSizeItems(int sliderValue);
// Its items until the slider first moves.
QStringList iconSizeProvisionalItems();

} // namespace Localisation
