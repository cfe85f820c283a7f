#pragma once
// The rules that read the extension table row by row: row validity, the lookup behind the automatic
// extension, the duplicate search and its proposal, the one-line form of a row, and the whole check that
// the window's Ok runs before it writes the table. The dialogs themselves are the caller's.

#include "ExtTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ExtRules {

// "****" as a type or creator matches any code; only that exact text is a joker.
inline constexpr QStringView kJoker = u"****";

struct ExtRow
{
    QString ext;
    QString type;
    QString creat;
    bool operator==(const ExtRow&) const = default;
};

// Rows of a table; lists of unequal length give as many rows as the shortest.
QList<ExtRow> rowsOf(const ExtTable& table);
// The table made of rows, in their order, texts as they stand.
ExtTable tableOf(const QList<ExtRow>& rows);

// "Ext" for the extension (as it stands, case kept), "TypeCreat" for the type and the creator.
bool rowIsValid(const ExtRow& row);

// The row whose extension the automatic extension takes for a type and a creator, or -1. Codes compare
// case-sensitively. The first row matching both codes wins; else the last row of that type whose creator
// is the joker; else the first row whose type is the joker and whose creator matches.
int CherchExt(const ExtTable& table, const QString& type, const QString& creat);

// A list of rows that the duplicate search reads and the Ok check edits: the window's list, or a vector.
class RowList
{
public:
    virtual ~RowList() = default;
    virtual int rowCount() const = 0;
    virtual ExtRow row(int index) const = 0;
    virtual void removeRow(int index) = 0;
};

class VectorRowList final : public RowList
{
public:
    explicit VectorRowList(QList<ExtRow> rows = {}) : rows(std::move(rows)) {}
    int rowCount() const override { return int(rows.size()); }
    ExtRow row(int index) const override { return rows.at(index); }
    void removeRow(int index) override { rows.removeAt(index); }
    QList<ExtRow> rows;
};

// The first row i (0 <= i < count) that the given row duplicates, or -1. Same extension (ignoring case)
// with codes equal or jokers; or, whatever the extensions, the same type and creator exactly ("****" is no
// joker there).
int VerifCombi(const RowList& list, const ExtRow& row, int count);

// Of two duplicate rows, true proposes to keep the first and delete the second; false the reverse.
bool Proposition(const ExtRow& first, const ExtRow& second);

// Each item right-aligned in width characters (a longer one keeps its last width characters), joined
// with separator.
QString MonFormat3(const QStringList& items, int width, const QString& separator);

// One row as a line of the Ok dialogs.
QString rowLine(const ExtRow& row);

// The column titles (tab-separated) as the line that heads the rows in the Ok dialogs, line ends included.
QString headingLine(const QString& columnTitles);

// The texts the Ok dialogs are made of.
struct OkTexts
{
    QString combiPasConf;    // invalid row message
    QString combiExisteDeja; // duplicate message
    QString columnTitles;    // tab-separated column titles
    QString supprimer;       // "Supprimer"
    QString editer;          // "Éditer"
};

// One question of the Ok check, ready for the message dialog.
struct OkQuestion
{
    enum Kind { InvalidRow, Duplicate };
    Kind kind = InvalidRow;
    int row = -1;      // the row reported (invalid) or the row labelled 1 (duplicate)
    int otherRow = -1; // the row labelled 2 and proposed for deletion (duplicate)
    QString message;
    QString explanation;
    QString actionCaption;
    QString cancelCaption;
    QString alternateCaption;
};

// Answers as the message dialog gives them: 1 action, 2 cancel, 3 alternate, 0 none.
using OkAsker = std::function<int(const OkQuestion&)>;

struct OkResult
{
    bool accepted = false; // both passes reached their end: the list may become the table
    int editRow = -1;      // otherwise the row whose type cell the user is sent to edit
};

// Invalid rows from the last up, then duplicates from the last up, each put to the user; a removal edits
// the list at once, any answer but a removal stops the check on the row to edit.
OkResult checkRowsOnOk(RowList& list, const OkTexts& texts, const OkAsker& ask);

} // namespace ExtRules
