#pragma once
// The clean-up tool's list of names: the two index-aligned arrays kept between runs, the routine that
// moves the list between those arrays and the window's rows (FaireTabList), and the small rules of the
// window's name editing, its report and its placement. No widget here: the window adapts these.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace Cleanup {

// The name of the file that holds a folder's custom icon, and its form in the settings file (which
// cannot hold a carriage return inside a line).
inline const QString CustomIconName = QStringLiteral("Icon\r");
inline const QString SavedIconName = QStringLiteral("Icon?");
inline const QString DsStoreName = QStringLiteral(".DS_Store");

// One row of the window's list: its check mark and its name.
struct NameRow
{
    bool checked = false;
    QString name;
    bool operator==(const NameRow&) const = default;
};

// App.NomsAnettDrp and App.NomsAnettTxt.
struct NamesList
{
    QList<bool> NomsAnettDrp;
    QStringList NomsAnettTxt;
    bool operator==(const NamesList&) const = default;
};

// Mode -2 takes rows into the arrays; any other mode checks the arrays as they stand, mode being their
// common last index. Either way the two mandatory entries are put in place and the first later copy of
// each name is merged into it. Broken expectations go to the self-check sink. Returns the rows the
// arrays give (what a fill shows).
QList<NameRow> FaireTabList(int mode, const QList<NameRow>& rows, NamesList& list);

// The window's opening: the arrays cut to one length, "Icon?" turned back, then checked; the rows to show.
QList<NameRow> openingRows(NamesList& list);
// The window's closing: the rows taken into the arrays, entry 0 in its saved form.
void closingArrays(const QList<NameRow>& rows, NamesList& list);

// TabNomsAeff: the checked names as the walk matches them ("/" given as ":"), "Icon" + LF beside the
// custom icon name when that is checked.
QStringList namesToDelete(const NamesList& list);

// A name typed into a cell: the custom icon name silently, else the text without NUL, TAB, LF and CR.
struct TypedName
{
    QString text;
    bool beep = false;
};
TypedName cleanTypedName(const QString& typed);

// The "-" button over the rows' names and selection.
struct Removal
{
    QList<int> rowsToRemove; // highest first
    bool refused = false;    // a selected "Icon" or ".DS_Store" stays: message
    int rowToSelect = -1;    // after the removals; -1 for none
    bool beepOnly = false;   // nothing removed, nothing refused
};
Removal planRemoval(const QStringList& names, const QList<bool>& selected);

// The rectangle the window opens with: the saved one unless a test fails, else 20, 60 at the minimum.
inline constexpr QSize kMinSize(380, 290);
QRect openingRect(const QRect& saved, const QSize& display);

// The background of row r, 24-bit RGB, or nothing when the list's own stays.
std::optional<quint32> rowStripe(int row, bool darkAppearance);

// " • #" code TAB path, its control characters shown as visible symbols.
QString errorLogLine(const QString& code, const QString& colonPath);

} // namespace Cleanup
