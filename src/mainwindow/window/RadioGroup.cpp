#include "RadioGroup.h"

#include "Localisation.h"

RadioGroup::RadioGroup(QWidget* parent) : QWidget(parent)
{
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        keysOnSelected();
        Q_EMIT SelectionChanged(id);
    });
}

void RadioGroup::setItems(const QStringList& items)
{
    const int selected = SelectedIndex();
    // The rebuild is not a change of selection: the kept index is selected again without a signal.
    {
        const QSignalBlocker blocker(&group_);
        for (QRadioButton* b : std::as_const(buttons_)) {
            group_.removeButton(b);
            delete b;
        }
        buttons_.clear();
        for (int i = 0; i < items.size(); ++i) {
            auto* b = new QRadioButton(Localisation::literalForWidget(items.at(i)), this);
            group_.addButton(b, i);
            buttons_.append(b);
            b->show();
        }
        if (!buttons_.isEmpty())
            buttons_.at(selected >= 0 && selected < buttons_.size() ? selected : 0)->setChecked(true);
    }
    placeItems();
    // The focus chain follows the items.
    for (int i = 1; i < buttons_.size(); ++i)
        setTabOrder(buttons_.at(i - 1), buttons_.at(i));
    keysOnSelected();
}

void RadioGroup::keysOnSelected()
{
    // Tab enters the group on its selected item, as Qt keeps it once a person has used a group, whoever
    // changed the selection and however often the items were made again; the arrows go between the items.
    const int selected = SelectedIndex();
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_.at(i)->setFocusPolicy(i == selected ? Qt::StrongFocus : Qt::ClickFocus);
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (const QRadioButton* b : buttons_)
        out.append(b->text());
    return out;
}

int RadioGroup::SelectedIndex() const
{
    return group_.checkedId();
}

void RadioGroup::setSelectedIndex(int index)
{
    if (index >= 0 && index < buttons_.size())
        buttons_.at(index)->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent*)
{
    placeItems();
}

void RadioGroup::placeItems()
{
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_.at(i)->setGeometry(0, i * kItemStep, width(), qMin(kItemStep, height() - i * kItemStep));
}
