#pragma once
// The file list: its rows of ten text cells in display order, and the element arrays that tie a row's
// number to its file item (TabEltsList), whose URL path (TabUpathElts) is made from the item when asked,
// with a hash index of the items' paths beside them (a URL path and its item's path tell the same apart).
// Sorting follows the list's own rule. Views, selections and the work that fills the cells (intake, preview,
// pass) are left to others.

#include "ColonPath.h"
#include "ListColumns.h"
#include "PasseTrait.h"
#include "RowMarks.h"

#include "FileItem.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace FileList {

using Platform::FileItem;

// The URL path of an item as the duplicate test compares it: every byte of the path kept, compared
// case-sensitively.
QString urlPathOf(const FileItem& item);

// urlPathOf for items that come folder by folder: the folder's part is encoded once.
class UrlPathCache
{
public:
    QString text(const FileItem& item);

private:
    QByteArray folder_;
    QString folderText_;
};

class FileListModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    // A cell shown in italics (bool).
    static constexpr int ItalicRole = Qt::UserRole + 1;

    explicit FileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Qt::DisplayRole shows control characters as symbols; Qt::EditRole gives the cell as stored.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A heading click: remembers the column and direction, then sorts by the list's rule.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Removes the rows as removeRowsAt does, their entries emptied.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    // ---- Rows, by index in display order. rows() also counts rows added but not yet committed to views.
    int rows() const { return int(rows_.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    Rename::RowCells rowCells(int row) const;
    void setRowCells(int row, const Rename::RowCells& cells);
    bool isItalic(int row, int column) const;
    void setItalic(int row, int column, bool italic);
    // The numeric value of the row's number cell, 0 when it holds none.
    qint64 rowNumber(int row) const;

    // ---- Elements: entry number - 1 of each array; a removed row leaves an empty entry.
    // The number of elements added since the last reset, the highest number given so far.
    quint32 NoElt() const { return quint32(tabEltsList_.size()); }
    const QList<FileItem>& TabEltsList() const { return tabEltsList_; }
    QStringList TabUpathElts() const;
    // Entry number - 1 of TabEltsList; null outside the arrays and for a removed row.
    FileItem element(qint64 number) const;
    FileItem elementOfRow(int row) const { return element(rowNumber(row)); }
    // What the intake recorded of the elements, entry number - 1 of each: their folders and the items
    // themselves (none: nothing recorded).
    Rename::IntakeRecords intakeRecords() const { return {parents_, identities_}; }
    // The item the intake recorded for the row (none: nothing recorded).
    std::optional<Rename::ItemIdentity> listedIdentity(int row) const;
    // Whether an element with this URL path is listed (the empty path of a removed entry matches nothing).
    bool isListed(const FileItem& item) const;
    // The number the next element will get.
    qint64 nextNumber() const { return qint64(tabEltsList_.size()) + 1; }

    // Adds one element and its row at the end; returns the element's number. Views learn of the rows at
    // the next commitRows(), so a batch costs one insertion.
    qint64 addElement(const FileItem& item, const QString& colChemin, const Rename::RowCells& cells,
                      const Rename::ParentRecord& parent = {},
                      const std::optional<Rename::ItemIdentity>& identity = {});
    // The same, for callers that hold the item's URL path: the list makes it from the item.
    qint64 addElement(const FileItem& item, const QString& urlPath, const QString& colChemin,
                      const Rename::RowCells& cells, const Rename::ParentRecord& parent = {});
    void commitRows();
    // Room for this many more rows, taken at once rather than grown (and copied) along the way.
    void reserveRows(qsizetype more);
    // Between the two, the rows changed tell the views once, in one range, at the end.
    void beginRowUpdates();
    void endRowUpdates();

    // An applied rename moved the row's element: its entry, its URL path and the row's path cell follow.
    void replaceElement(int row, const FileItem& item);

    // Empties the element arrays (numbers start again at 1); removeRows also removes every row and makes
    // column 0 ascending the sort.
    void resetElements(bool removeRows);
    // Numbers 1 … n in display order, the entries moved with their rows; entries past the last row are
    // emptied so that their items can be added again. Then column 0 ascending is the sort.
    void renumber();
    // Removes the rows and empties their entries. Returns the index where the row that followed the
    // bottom-most removed row now stands, -1 when no row was given.
    int removeRowsAt(QList<int> rows);

    // ---- Sort column and direction (-1: none).
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void setSortSettings(int column, Qt::SortOrder order);
    // Sorts by the current column and direction: while the program is busy (Fncts::DrapMenu false) rows
    // keep number order; the date column sorts by the hidden seconds; other columns by text, case
    // ignored; equal keys by number.
    void sortBySettings();

    // ---- The processing pass works on a copy of the rows and hands changed ones back.
    QList<Rename::PassRow> passRows() const;
    void updateFromPass(int row, const Rename::PassRow& passRow, bool pathChanged);

    // Empty when the rows and the arrays agree: equal lengths, every row's number in range and given once,
    // every non-empty entry owned by exactly one row, the index in step with the URL paths.
    QString consistencyError() const;

Q_SIGNALS:
    void sortSettingsChanged(int column, Qt::SortOrder order);

private:
    struct Row
    {
        std::array<QString, ColumnCount> cells;
        qint64 number = 0;  // ColNo read as a number
        qint64 dateSec = 0; // ColDateSec read as a number
        quint16 italic = 0; // one bit per column
    };

    void emptyEntry(qsizetype index);
    void indexAdd(const FileItem& item);
    void indexRemove(const FileItem& item);
    void rebuildIndex();
    // The index made again if moves left it behind.
    void freshIndex() const;
    void emitRowChanged(int row, int firstColumn, int lastColumn);
    void flushRowUpdates();

    QList<Row> rows_;
    int committed_ = 0;
    QList<FileItem> tabEltsList_;
    QList<Rename::ParentRecord> parents_;      // beside TabEltsList
    mutable QHash<QByteArray, int> pathIndex_; // path of a non-null item -> how many entries hold it
    mutable bool indexStale_ = false;          // moved entries not yet in pathIndex_
    // Beside TabEltsList too.
    QList<std::optional<Rename::ItemIdentity>> identities_;
    Fncts::AbsPathCache absPaths_;
    int updatesDepth_ = 0;
    int dirtyFirstRow_ = -1;
    int dirtyLastRow_ = -1;
    int dirtyFirstColumn_ = 0;
    int dirtyLastColumn_ = 0;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QStringList headings_;
};

} // namespace FileList
