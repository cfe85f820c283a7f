#include "PathLabel.h"

#include "LabelText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QResizeEvent>

namespace Fncts {

namespace {

struct State
{
    int normalSize = 0; // DefStTextSize
    QString lines;      // RetPath
};

State& stateOf(const QString& key)
{
    static QHash<QString, State> states;
    return states[key];
}

} // namespace

PathLabel::PathLabel(QLabel* label, const QString& stateKey) : QObject(label), label_(label), key_(stateKey)
{
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(false);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label follows its window's width; its last text is laid out again at each new width.
    label_->installEventFilter(this);
}

void PathLabel::StTextEcrire(const QString& text)
{
    State& state = stateOf(key_);
    if (state.normalSize == 0)
        state.normalSize = int(label_->font().pointSizeF());
    const QFont base = label_->font();
    const TextWidth width = [&base](const QString& s, int pointSize) {
        QFont font = base;
        font.setPointSize(qMax(1, pointSize));
        return QFontMetricsF(font).horizontalAdvance(s);
    };
    const PathLabelLayout layout =
        layoutPathLabel(text, state.lines, state.normalSize, label_->width(), width);
    state.lines = layout.lines;
    QFont font = base;
    font.setPointSize(qMax(1, layout.fontSize));
    label_->setFont(font);
    // Qt labels read "&" as a mnemonic only with a buddy, which this one never has: the path goes in as is.
    label_->setText(layout.lines);
}

QString PathLabel::RetPath() const
{
    return stateOf(key_).lines;
}

bool PathLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->oldSize().width() != resize->size().width())
            StTextEcrire(QString());
    }
    return false;
}

} // namespace Fncts
