#pragma once
// Widget-free arithmetic of the extension table window: where it opens, which sort column it keeps, and
// the column-width text that its list reports and takes back. The window itself applies them.

#include "ExtTable.h"
#include "FileItem.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QUrl>

#include <array>

#include <optional>

namespace ExtWindow {

inline constexpr int kMinWidth = 260;
inline constexpr int kMinHeight = 300;
inline constexpr int kColumnCount = 4;
// The highest a remembered window may stand: its title bar stays clear of the desktop's top panel.
inline constexpr int kMinTop = 68;
// Where the window goes when the remembered place is unusable.
inline constexpr QRect kFallbackRect(500, 60, 280, 500);
inline constexpr char kDesignedWidths[] = "*,60,60,0";

// The remembered rectangle (left, top, width, height) can be used on a main display of that size.
bool positionUsable(const QRect& rect, const QSize& display);

// The rectangle the window opens with: the remembered one when usable, else the fallback brought within
// what the check accepts (on a display too small for that, onto the screen at least).
QRect openingRect(const QRect& remembered, const QSize& display);

// The sort column kept within the list's columns.
int clampSortColumn(int column);

// The background of the list's row r, 24-bit RGB, or nothing when the row keeps the list's own.
std::optional<quint32> rowStripe(int row, bool darkAppearance);

// A column-width text: one entry per column separated by ",", each "*" (shares the room the others
// leave) or a whole number of points. Gives -1 for "*"; nothing when the text is not of that form.
std::optional<QList<int>> parseColumnWidths(const QString& text);
QString formatColumnWidths(const QList<int>& widths);

// Points for each column of a parsed text in a list of that width; the stars share what is left, never
// below minStar points.
QList<int> resolveColumnWidths(const QList<int>& widths, int available, int minStar);

// What the window reads and writes of the application's state besides the table itself.
struct WinExtPrefs
{
    // left, top, width, height; left and top -1 when none was saved.
    QRect WExtPos{-1, -1, 0, 0};
    int ColTriListTabExt = 0;
    bool SortTriListTabExt = true;
    // The list's column-width text; empty when none is remembered.
    QString LargeColListTabExt;
    // Indexes into the font name, size and row-height tables; 0 keeps the list's own setting.
    std::array<int, 3> IndLstBxFont{0, 0, 0};
    // The last file or folder chosen: where the add dialog starts. Null for none.
    Platform::FileItem DerEltSelect;
};

// The extension an item adds to the table: "." and its extension as the file system spells it; empty
// for a folder that is not a package, for a name without extension and for a name whose only dot leads.
QString itemExtension(const Platform::FileItem& item);

// A drag entering the list: accepted when the add button is enabled and at least one dragged URL is an
// existing file item (files, folders, packages and links alike).
bool dragEnterAccepts(bool gateEnabled, const QList<QUrl>& urls);

// What a drop adds, in the drag's order: existing items, a link replaced by its target; the rest skipped.
struct DropPlan
{
    QList<Platform::FileItem> toAdd;
    int skipped = 0;
};
DropPlan planDrop(const QList<QUrl>& urls);

} // namespace ExtWindow
