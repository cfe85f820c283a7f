#pragma once
// The two-line path label of the tool windows: fits a path into a label of two lines' height, one font
// size smaller when it would need more than two lines, cut at any character, and lays the last path out
// again whenever the label's width changes. Cutting is layoutPathLabel's; measuring is the label font's.

#include <QObject>
#include <QString>

class QLabel;

namespace Fncts {

class PathLabel final : public QObject
{
    Q_OBJECT
public:
    // stateKey names the window: its normal size and last path outlive the window's closing.
    PathLabel(QLabel* label, const QString& stateKey);

    // StTextEcrire: "" lays the previous text out again at the label's current width.
    void StTextEcrire(const QString& text);
    // The text as last laid out, with the line ends put between its lines.
    QString RetPath() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
    QString key_;
};

} // namespace Fncts
