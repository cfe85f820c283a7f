#pragma once
// A radio group: items stacked vertically, one selected. Replacing the items keeps the selected index
// when the new list still has it; a selection changed by code fires SelectionChanged like a click does,
// so handlers guard themselves. Tab enters the group on its selected item. What an item means is its
// handler's business.

#include <QButtonGroup>
#include <QList>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

class RadioGroup final : public QWidget
{
    Q_OBJECT
public:
    // Distance between the tops of two items.
    static constexpr int kItemStep = 22;

    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const;
    int count() const { return int(buttons_.size()); }

    // -1 when none.
    int SelectedIndex() const;
    // An index outside the items is ignored.
    void setSelectedIndex(int index);

    QRadioButton* item(int index) const
    {
        return index >= 0 && index < buttons_.size() ? buttons_.at(index) : nullptr;
    }

Q_SIGNALS:
    void SelectionChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeItems();
    void keysOnSelected();

    QButtonGroup group_;
    QList<QRadioButton*> buttons_;
};
