/*
 * Keeps the file list's table of rows and, beside it, the element arrays that a row reaches
 * through its number, for Qt views. A row's number is one more than its entry's index in
 * TabEltsList, parents_ and identities_, and a removed row leaves its entry empty. Rows are
 * appended out of sight and shown by commitRows, since views only count committed rows. A hash
 * counts how many entries hold each path; moves mark it stale and it is rebuilt when next read.
 * Cell changes inside beginRowUpdates/endRowUpdates are gathered into row ranges before views are
 * told.
 */
#include "FileListModel.h"

#include "Prefault.h"

#include "ColonPath.h"
#include "ComposedTexts.h"
#include "FnctsFiles.h"
#include "FnctsState.h"
#include "FnctsText.h"
#include "Localisation.h"

#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <numeric>

namespace FileList {

namespace {

qint64 numberOf(const QString& text)
{
    // Text that is not a whole number gives 0, e.g. "12" gives 12, while "abc" and "" give 0; a
    // zero number is out of range for every lookup below.
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : 0;
}

bool validRow(qsizetype row, qsizetype count)
{
    // Callers pass committed_ when answering views and rows_.size() otherwise, so uncommitted rows
    // can be edited before views see them.
    return row >= 0 && row < count;
}
bool validColumn(int column)
{
    return column >= 0 && column < ColumnCount;
}

} // namespace

QString urlPathOf(const FileItem& item)
{
    // A null item gives the empty text, which isListed and the duplicate test never match.
    if (item.isNull())
        return {};
    // Percent-encoding every byte outside the unreserved set keeps names that are not UTF-8 apart.
    return QString::fromLatin1("file://" + item.path().toPercentEncoding("/"));
}

QString UrlPathCache::text(const FileItem& item)
{
    const QByteArray& path = item.path();
    // Example: "/a/b/c.txt" gives slash 4, folder "/a/b" and name part "/c.txt"; a path without
    // '/' gives -1 and "/x" gives 0.
    const qsizetype slash = path.lastIndexOf('/');
    // The root and the items right under it: as they are.
    if (slash <= 0)
        return urlPathOf(item);
    const QByteArrayView folder(path.constData(), slash);
    // The folder is encoded again only when it differs from the last one, so items of one folder
    // taken in a row encode it once; isNull tells the first call apart from an empty cached
    // folder.
    if (folder_.isNull() || folder != QByteArrayView(folder_)) {
        folder_ = path.left(slash);
        folderText_ = QString::fromLatin1("file://" + folder_.toPercentEncoding("/"));
    }
    // '/' is left as it is, so encoding the folder and the name apart gives the same text.
    // Made to its exact size: a list keeps one per row.
    return folderText_ % QLatin1StringView(path.mid(slash).toPercentEncoding("/"));
}

FileListModel::FileListModel(QObject* parent)
    : QAbstractTableModel(parent), headings_(Localisation::columnHeadings(Localisation::ListBoxFichTitre()))
{}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    // Only committed rows are reported, so rows added by addElement stay out of views until
    // commitRows sends the insertion.
    return parent.isValid() ? 0 : committed_;
}

int FileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row(), committed_) || !validColumn(index.column()))
        return {};
    const Row& row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // A line end or a TAB in a name would break or widen the cell: shown as its symbol, the stored
        // text (sorting, search, renaming, copies) left as it is.
        return Fncts::visibleControls(row.cells.at(index.column()));
    case Qt::EditRole:
        return row.cells.at(index.column());
    case Qt::TextAlignmentRole:
        if (index.column() == ColNo)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (index.column() == ColVerr)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    case ItalicRole:
        // Bit n of italic stands for column n, as setItalic sets it.
        return bool(row.italic & (1u << index.column()));
    default:
        return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections past the headings given by Localisation get no text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= headings_.size())
        return {};
    return headings_.at(section);
}

void FileListModel::sort(int column, Qt::SortOrder order)
{
    // The settings come first: sortBySettings reads them, and setSortSettings tells listeners only
    // when they change.
    setSortSettings(column, order);
    sortBySettings();
}

bool FileListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // Checked against all rows, committed or not; removeRowsAt commits first, so views learn of
    // every row before any goes.
    if (parent.isValid() || count <= 0 || row < 0 || qint64(row) + count > rows_.size())
        return false;
    QList<int> all;
    for (int r = row; r < row + count; ++r)
        all.append(r);
    removeRowsAt(all);
    return true;
}

QString FileListModel::cell(int row, int column) const
{
    if (!validRow(row, rows_.size()) || !validColumn(column))
        return {};
    return rows_.at(row).cells.at(column);
}

void FileListModel::setCell(int row, int column, const QString& text)
{
    if (!validRow(row, rows_.size()) || !validColumn(column))
        return;
    Row& r = rows_[row];
    r.cells[column] = text;
    // The cached number and seconds follow their cells, so sorting and lookups never parse text
    // again.
    if (column == ColNo)
        r.number = numberOf(text);
    else if (column == ColDateSec)
        r.dateSec = numberOf(text);
    emitRowChanged(row, column, column);
}

Rename::RowCells FileListModel::rowCells(int row) const
{
    if (!validRow(row, rows_.size()))
        return {};
    const auto& c = rows_.at(row).cells;
    // The number and path cells are not part of RowCells; they are handled by addElement, renumber
    // and replaceElement.
    return {c[ColVerr], c[ColNouvNom], c[ColExt], c[ColModif], c[ColEtat], c[ColNomComplet], c[ColDateSec]};
}

void FileListModel::setRowCells(int row, const Rename::RowCells& cells)
{
    if (!validRow(row, rows_.size()))
        return;
    Row& r = rows_[row];
    r.cells[ColVerr] = cells.ColVerr;
    r.cells[ColNouvNom] = cells.ColNouvNom;
    r.cells[ColExt] = cells.ColExt;
    r.cells[ColModif] = cells.ColModif;
    r.cells[ColEtat] = cells.ColEtat;
    r.cells[ColNomComplet] = cells.ColNomComplet;
    r.cells[ColDateSec] = cells.ColDateSec;
    // ColNo is left alone, so the row keeps its number and its entry.
    r.dateSec = numberOf(cells.ColDateSec);
    emitRowChanged(row, ColVerr, ColDateSec);
}

bool FileListModel::isItalic(int row, int column) const
{
    if (!validRow(row, rows_.size()) || !validColumn(column))
        return false;
    return rows_.at(row).italic & (1u << column);
}

void FileListModel::setItalic(int row, int column, bool italic)
{
    if (!validRow(row, rows_.size()) || !validColumn(column))
        return;
    quint16& bits = rows_[row].italic;
    const quint16 before = bits;
    // Example: bits 0b0101 with column 1 set gives 0b0111; clearing column 2 gives 0b0011.
    bits = italic ? quint16(bits | (1u << column)) : quint16(bits & ~(1u << column));
    // Views are told only when a bit actually changed.
    if (bits != before)
        emitRowChanged(row, column, column);
}

std::optional<Rename::ItemIdentity> FileListModel::listedIdentity(int row) const
{
    // A row with no valid number gives 0 here, so index -1, and nothing is returned.
    const qint64 index = rowNumber(row) - 1;
    return index >= 0 && index < identities_.size() ? identities_.at(index) : std::nullopt;
}

qint64 FileListModel::rowNumber(int row) const
{
    return validRow(row, rows_.size()) ? rows_.at(row).number : 0;
}

FileItem FileListModel::element(qint64 number) const
{
    // Numbers run from 1; 0, negative numbers and numbers past the last entry give a null item.
    if (number < 1 || number > tabEltsList_.size())
        return {};
    return tabEltsList_.at(number - 1);
}

QStringList FileListModel::TabUpathElts() const
{
    QStringList out;
    out.reserve(tabEltsList_.size());
    for (const FileItem& item : tabEltsList_)
        out.append(urlPathOf(item));
    return out;
}

bool FileListModel::isListed(const FileItem& item) const
{
    // The hash may be stale after replaceElement, so it is rebuilt before the lookup.
    freshIndex();
    return !item.isNull() && pathIndex_.contains(item.path());
}

qint64 FileListModel::addElement(const FileItem& item, const QString&, const QString& colChemin,
                                 const Rename::RowCells& cells, const Rename::ParentRecord& parent)
{
    // The URL path is dropped: it can always be made again from the item with urlPathOf.
    return addElement(item, colChemin, cells, parent);
}

qint64 FileListModel::addElement(const FileItem& item, const QString& colChemin,
                                 const Rename::RowCells& cells, const Rename::ParentRecord& parent,
                                 const std::optional<Rename::ItemIdentity>& identity)
{
    // Made again before the entry is in: a rebuild would count it, and so would the addition.
    freshIndex();
    tabEltsList_.append(item);
    parents_.append(parent);
    identities_.append(identity);
    indexAdd(item);
    // Taken after the append, so the first element gets 1; it always equals the new size, which is
    // why a reset starts numbering at 1 again.
    const qint64 number = tabEltsList_.size();
    Row row;
    row.cells[ColNo] = QString::number(number);
    row.cells[ColChemin] = colChemin;
    row.number = number;
    rows_.append(std::move(row));
    // The row is not committed yet, so emitRowChanged sends no signal for it; views hear of it as
    // part of the insertion.
    setRowCells(int(rows_.size() - 1), cells);
    return number;
}

void FileListModel::reserveRows(qsizetype more)
{
    if (more <= 0)
        return;
    rows_.reserve(rows_.size() + more);
    tabEltsList_.reserve(tabEltsList_.size() + more);
    parents_.reserve(parents_.size() + more);
    identities_.reserve(identities_.size() + more);
    // Any pending rebuild happens before the reserve, so a rebuild cannot clear the hash and lose
    // the room reserved for it.
    freshIndex();
    pathIndex_.reserve(pathIndex_.size() + more);
    // The rows are filled one after another while the view waits: their new pages are made ready aside.
    Platform::prefaultInBackground(rows_.constData() + rows_.size(), more * qsizetype(sizeof(Row)));
    Platform::prefaultInBackground(parents_.constData() + parents_.size(),
                                   more * qsizetype(sizeof(Rename::ParentRecord)));
    Platform::prefaultInBackground(tabEltsList_.constData() + tabEltsList_.size(),
                                   more * qsizetype(sizeof(FileItem)));
}

void FileListModel::commitRows()
{
    if (committed_ == rows_.size())
        return;
    // Covers only the rows appended since the last commit, e.g. committed_ 5 and 8 rows insert
    // rows 5 to 7 in one go.
    beginInsertRows({}, committed_, int(rows_.size() - 1));
    committed_ = int(rows_.size());
    endInsertRows();
}

void FileListModel::replaceElement(int row, const FileItem& item)
{
    if (!validRow(row, rows_.size()))
        return;
    const qint64 number = rows_.at(row).number;
    // A row whose number has no entry has nothing to replace.
    if (number < 1 || number > tabEltsList_.size())
        return;
    const qsizetype k = number - 1;
    // A pass moves many rows at once: the index is made again when next asked rather than kept in step
    // with each. Its keys go now, so that they hold no old path.
    tabEltsList_[k] = item;
    if (!indexStale_) {
        // Clearing now is enough: the stale flag makes every reader rebuild it from TabEltsList
        // first.
        pathIndex_.clear();
        indexStale_ = true;
    }
    // A pass hands its renamed rows back folder by folder: the folder's part is made once. A rename keeps
    // the item's kind, which the old colon path tells by its trailing colon.
    const QString& before = rows_.at(row).cells.at(ColChemin);
    // A row without a path cell yet falls back to what the item itself reports.
    const bool isFolder = before.isEmpty() ? item.isFolder() : before.endsWith(QLatin1Char(':'));
    setCell(row, ColChemin, absPaths_.text(item, isFolder));
}

void FileListModel::resetElements(bool removeRows)
{
    tabEltsList_.clear();
    parents_.clear();
    identities_.clear();
    pathIndex_.clear();
    indexStale_ = false;
    if (!removeRows)
        return;
    // Rows still uncommitted are first made known to views, so the single removal below covers
    // exactly the rows views count.
    commitRows();
    if (!rows_.isEmpty()) {
        beginRemoveRows({}, 0, int(rows_.size() - 1));
        rows_.clear();
        committed_ = 0;
        endRemoveRows();
    }
    // The sort settings go back to number order; listeners hear of it only if that is a change.
    setSortSettings(ColNo, Qt::AscendingOrder);
}

void FileListModel::renumber()
{
    commitRows();
    // Copies first: a row takes the entry of its old number, which another row may already have rewritten.
    QList<FileItem> items;
    items.reserve(tabEltsList_.size());
    for (const FileItem& item : std::as_const(tabEltsList_))
        items.append(Fncts::GetItemMoT_f(item, false));
    const QList<Rename::ParentRecord> parents = parents_;
    const QList<std::optional<Rename::ItemIdentity>> identities = identities_;

    for (qsizetype i = 0; i < tabEltsList_.size(); ++i) {
        // Every entry is emptied first, so entries whose old number no longer belongs to any row
        // stay empty.
        tabEltsList_[i] = FileItem();
        parents_[i] = {};
        identities_[i].reset();
    }
    for (int i = 0; i < rows_.size(); ++i) {
        const qint64 k = rows_.at(i).number - 1;
        // Example: three entries and rows numbered 3, 1 in display order; row 0 takes old entry 2
        // and row 1 old entry 0, and entry 2 is left empty.
        if (i < tabEltsList_.size() && k >= 0 && k < items.size()) {
            tabEltsList_[i] = items.at(k);
            parents_[i] = parents.at(k);
            identities_[i] = identities.at(k);
        }
        rows_[i].cells[ColNo] = QString::number(i + 1);
        rows_[i].number = i + 1;
    }
    // Entries moved wholesale, so counts are rebuilt from scratch rather than adjusted.
    rebuildIndex();
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0, ColNo), index(int(rows_.size() - 1), ColNo));
    setSortSettings(ColNo, Qt::AscendingOrder);
    // Numbers now follow display order, so this sort finds every row already in place and sends no
    // layout change.
    sortBySettings();
}

int FileListModel::removeRowsAt(QList<int> rowsToRemove)
{
    commitRows();
    std::sort(rowsToRemove.begin(), rowsToRemove.end());
    // Duplicates and rows that do not exist are dropped, so each row is removed once and no range
    // leaves the list.
    rowsToRemove.erase(std::unique(rowsToRemove.begin(), rowsToRemove.end()), rowsToRemove.end());
    rowsToRemove.erase(std::remove_if(rowsToRemove.begin(), rowsToRemove.end(),
                                      [this](int r) { return !validRow(r, rows_.size()); }),
                       rowsToRemove.end());
    if (rowsToRemove.isEmpty())
        return -1;
    const int bottom = rowsToRemove.constLast();
    for (int r : std::as_const(rowsToRemove)) {
        const qint64 k = rows_.at(r).number - 1;
        if (k >= 0 && k < tabEltsList_.size())
            emptyEntry(k);
    }
    // From the bottom, one removal per run of adjacent rows.
    qsizetype i = rowsToRemove.size() - 1;
    while (i >= 0) {
        const int last = rowsToRemove.at(i);
        int first = last;
        while (i > 0 && rowsToRemove.at(i - 1) == first - 1) {
            --i;
            --first;
        }
        beginRemoveRows({}, first, last);
        // Runs are taken from the bottom, so removing one never shifts the indices of the runs
        // still to come.
        rows_.remove(first, last - first + 1);
        // rowCount must already give the smaller count when endRemoveRows lets views ask.
        committed_ = int(rows_.size());
        endRemoveRows();
        --i;
    }
    // Each removed row lies at or above the bottom one, so the next row moves up by their number;
    // e.g. rows 2, 3 and 7 removed give 7 - 2 = 5, where old row 8 now stands.
    return bottom - int(rowsToRemove.size() - 1);
}

void FileListModel::setSortSettings(int column, Qt::SortOrder order)
{
    // Any column out of range becomes -1, meaning no sort.
    if (column < -1 || column >= ColumnCount)
        column = -1;
    if (column == sortColumn_ && order == sortOrder_)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    Q_EMIT sortSettingsChanged(column, order);
}

void FileListModel::sortBySettings()
{
    commitRows();
    // With no sort column, or fewer than two rows, nothing can move.
    if (sortColumn_ < 0 || rows_.size() < 2)
        return;
    const qsizetype n = rows_.size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto byNumber = [this](int a, int b) { return rows_.at(a).number < rows_.at(b).number; };

    if (!Fncts::DrapMenu || sortColumn_ == ColNo) {
        // Busy: whatever the heading, rows stay in ascending number order.
        std::sort(order.begin(), order.end(), byNumber);
        // Without Fncts::DrapMenu the direction is ignored and the order stays ascending.
        if (Fncts::DrapMenu && sortOrder_ == Qt::DescendingOrder)
            std::reverse(order.begin(), order.end());
    } else if (sortColumn_ == ColModif) {
        std::sort(order.begin(), order.end(), [this](int a, int b) {
            const Row& ra = rows_.at(a);
            const Row& rb = rows_.at(b);
            // Equal dates fall back to the number, so the order is fixed whatever std::sort does
            // with equal items.
            return ra.dateSec != rb.dateSec ? ra.dateSec < rb.dateSec : ra.number < rb.number;
        });
        if (sortOrder_ == Qt::DescendingOrder)
            std::reverse(order.begin(), order.end());
    } else {
        // Folded once per row, so each comparison is a plain one.
        QStringList keys;
        keys.reserve(n);
        for (const Row& r : std::as_const(rows_))
            keys.append(r.cells.at(sortColumn_).toCaseFolded());
        std::sort(order.begin(), order.end(), [this, &keys](int a, int b) {
            const int c = QString::compare(keys.at(a), keys.at(b), Qt::CaseSensitive);
            // Ties go by number: numbers are unique, so every pair is ordered and the same rows
            // always land in the same places.
            return c != 0 ? c < 0 : rows_.at(a).number < rows_.at(b).number;
        });
        if (sortOrder_ == Qt::DescendingOrder)
            std::reverse(order.begin(), order.end());
    }

    bool unchanged = true;
    for (qsizetype i = 0; i < n && unchanged; ++i)
        unchanged = order[i] == i;
    // An order already in place sends no layout signals, so views keep their scroll position and
    // selection untouched.
    if (unchanged)
        return;

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(n);
    QList<Row> sorted;
    sorted.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // newRowOf maps an old row to its new place, e.g. order {2, 0, 1} gives newRowOf {1, 2,
        // 0}.
        newRowOf[order[i]] = int(i);
        sorted.append(std::move(rows_[order[i]]));
    }
    rows_ = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before)
        after.append(index(newRowOf[idx.row()], idx.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QList<Rename::PassRow> FileListModel::passRows() const
{
    QList<Rename::PassRow> out;
    out.reserve(rows_.size());
    for (int r = 0; r < rows_.size(); ++r) {
        Rename::PassRow p;
        p.number = rows_.at(r).number;
        // The path is taken from the row's entry, so a row whose entry is empty gets the path of a
        // null item.
        p.path = elementOfRow(r).path();
        p.cells = rowCells(r);
        p.cheminItalic = isItalic(r, ColChemin);
        out.append(p);
    }
    return out;
}

void FileListModel::updateFromPass(int row, const Rename::PassRow& passRow, bool pathChanged)
{
    if (!validRow(row, rows_.size()))
        return;
    setRowCells(row, passRow.cells);
    setItalic(row, ColChemin, passRow.cheminItalic);
    // The element moves only when the pass says the path changed and gives one; otherwise the
    // cells alone are updated.
    if (pathChanged && !passRow.path.isEmpty())
        replaceElement(row, FileItem(passRow.path));
}

QString FileListModel::consistencyError() const
{
    if (committed_ != rows_.size())
        return QStringLiteral("%1 rows are not committed").arg(rows_.size() - committed_);
    QSet<qint64> numbers;
    for (int r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_.at(r);
        // Checks that the cached number was parsed from the current ColNo text.
        if (row.number != numberOf(row.cells.at(ColNo)))
            return QStringLiteral("row %1: number %2 does not match its cell").arg(r).arg(row.number);
        if (row.number < 1 || row.number > tabEltsList_.size())
            return QStringLiteral("row %1: number %2 outside 1..%3")
                .arg(r)
                .arg(row.number)
                .arg(tabEltsList_.size());
        if (numbers.contains(row.number))
            return QStringLiteral("number %1 is given to two rows").arg(row.number);
        numbers.insert(row.number);
        if (tabEltsList_.at(row.number - 1).isNull())
            return QStringLiteral("row %1: entry %2 is empty").arg(r).arg(row.number - 1);
    }
    freshIndex();
    QHash<QByteArray, int> counts;
    for (qsizetype k = 0; k < tabEltsList_.size(); ++k) {
        const FileItem& item = tabEltsList_.at(k);
        if (item.isNull())
            continue;
        if (!numbers.contains(k + 1))
            return QStringLiteral("entry %1 belongs to no row").arg(k);
        ++counts[item.path()];
    }
    // Counts made from the entries must equal the hash exactly, both path for path and in the
    // number of entries holding each.
    if (counts != pathIndex_)
        return QStringLiteral("the path index is out of step with TabEltsList");
    return {};
}

void FileListModel::emptyEntry(qsizetype index)
{
    // Taken out of the hash while the entry still holds its path.
    indexRemove(tabEltsList_.at(index));
    tabEltsList_[index] = FileItem();
    parents_[index] = {};
    identities_[index].reset();
}

void FileListModel::indexAdd(const FileItem& item)
{
    freshIndex();
    // The key shares the item's path: the index costs no copy of it.
    if (!item.isNull())
        ++pathIndex_[item.path()];
}

void FileListModel::indexRemove(const FileItem& item)
{
    freshIndex();
    if (item.isNull())
        return;
    auto it = pathIndex_.find(item.path());
    if (it == pathIndex_.end())
        return;
    // Several entries can hold one path; the key is removed only when the last of them goes, and a
    // path that is not in the hash is ignored.
    if (--it.value() <= 0)
        pathIndex_.erase(it);
}

void FileListModel::rebuildIndex()
{
    // Marking it stale makes freshIndex rebuild it even when nothing had moved.
    indexStale_ = true;
    freshIndex();
}

void FileListModel::freshIndex() const
{
    // const so that const lookups such as isListed can rebuild; the hash and the flag are mutable
    // for that.
    if (!indexStale_)
        return;
    indexStale_ = false;
    pathIndex_.clear();
    for (const FileItem& item : std::as_const(tabEltsList_)) {
        if (!item.isNull())
            ++pathIndex_[item.path()];
    }
}

void FileListModel::beginRowUpdates()
{
    // Pairs nest: only the outermost endRowUpdates sends the gathered range.
    ++updatesDepth_;
}

void FileListModel::endRowUpdates()
{
    // An end with no matching begin leaves the count at zero and sends nothing.
    if (updatesDepth_ > 0 && --updatesDepth_ == 0)
        flushRowUpdates();
}

void FileListModel::flushRowUpdates()
{
    if (dirtyFirstRow_ < 0)
        return;
    const int first = dirtyFirstRow_;
    // Rows may have been removed since they were marked; the range is cut to the rows views now
    // count, and is dropped if nothing is left.
    const int last = qMin(dirtyLastRow_, committed_ - 1);
    dirtyFirstRow_ = dirtyLastRow_ = -1;
    if (first <= last)
        Q_EMIT dataChanged(index(first, dirtyFirstColumn_), index(last, dirtyLastColumn_));
}

void FileListModel::emitRowChanged(int row, int firstColumn, int lastColumn)
{
    // Uncommitted rows are left out: views hear of them whole at commitRows.
    if (row >= committed_)
        return;
    if (updatesDepth_ == 0) {
        Q_EMIT dataChanged(index(row, firstColumn), index(row, lastColumn));
        return;
    }
    // A view walks every row of a changed range to find what to repaint: a range is told as soon as the
    // next row lies apart from it or it has grown long, so that the cost follows the rows changed rather
    // than the distance between them, and falls inside the slice that changed them.
    constexpr int kNear = 32;
    constexpr int kLongest = 1024;
    // Example: with 10..20 gathered, row 60 lies past 20 + 32 and sends 10..20 first, while row 40
    // extends the range to 10..40; once a range spans 1024 rows, the next row sends it.
    if (dirtyFirstRow_ >= 0 && (row < dirtyFirstRow_ - kNear || row > dirtyLastRow_ + kNear ||
                                dirtyLastRow_ - dirtyFirstRow_ >= kLongest))
        flushRowUpdates();
    if (dirtyFirstRow_ < 0) {
        dirtyFirstRow_ = dirtyLastRow_ = row;
        dirtyFirstColumn_ = firstColumn;
        dirtyLastColumn_ = lastColumn;
        return;
    }
    dirtyFirstRow_ = qMin(dirtyFirstRow_, row);
    dirtyLastRow_ = qMax(dirtyLastRow_, row);
    // Columns are the union of all changes, so the range sent is a rectangle over every gathered
    // row.
    dirtyFirstColumn_ = qMin(dirtyFirstColumn_, firstColumn);
    dirtyLastColumn_ = qMax(dirtyLastColumn_, lastColumn);
}

} // namespace FileList
