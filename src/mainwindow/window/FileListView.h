#pragma once
// The file list's view: ten text columns under a header, several rows selectable, a vertical scroll bar
// that never hides, column widths given as one text ("40,*,40,25%,…") and a row-height increment. Its rows,
// their cells, sorting and drops belong to the file list; until it installs its own model the view shows
// an empty model with the headings.

#include <QStandardItemModel>
#include <QTreeView>

class FileListView final : public QTreeView
{
    Q_OBJECT
public:
    static constexpr int kColumnCount = 10;
    // The row numbers' column ("No"): never narrower than six digits of the list's font, so that row
    // 100,000 still reads whole, whatever width the text gives it (0 still hides it).
    static constexpr int kNumberColumn = 0;
    // The designed column widths.
    static QString designWidths() { return QStringLiteral("40,*,40,25%,60,140,20,0,0,0"); }

    explicit FileListView(QWidget* parent = nullptr);

    // The list's own font, which a list font of "System" and the standard size stand for.
    static QFont standardFont();

    // The model the view starts with, holding the headings.
    QStandardItemModel* defaultModel() const { return defaultModel_; }

    // The last text set, or the plain widths once the user has dragged a column border.
    QString columnWidthsText() const { return widthsText_; }
    // False, and nothing changes, for a text that is not a column-width text. A width of 0 hides its column.
    bool setColumnWidthsText(const QString& text);

    // Points added to the height each row takes for its font; 0 is the automatic height.
    int rowHeightIncrement() const { return rowIncrement_; }
    void setRowHeightIncrement(int points);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A new list font measures the row numbers again.
    void changeEvent(QEvent* event) override;
    // Copy takes the current cell as stored (Qt::EditRole), not as shown with its control symbols.
    void keyPressEvent(QKeyEvent* event) override;
    // A tree view walks every row of a changed range to find what to repaint, so a pass over a long list
    // would pay for rows off screen: only the rows on screen are passed on.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    void applyWidths();
    // Six of the font's widest digit with the cell's margins, as the cell itself would ask for them.
    int numberColumnMinimum() const;

    QStandardItemModel* defaultModel_;
    QString widthsText_;
    int rowIncrement_ = 0;
    bool applying_ = false;
};
