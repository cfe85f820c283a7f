/*
 * Builds the blocking labels a window carries and ties its activation to the shared blocking state
 * in BlockUi. A BlockLabelSet makes member 0 from a Design when it is constructed and member 1 at
 * opening, then hands the pair to CmLabBlockUI command 0. AttachBlockUi does both and installs an
 * event filter that, on each activation, asks command 2 whether a window holds a dialog and passes
 * the answer to the window's handler.
 */
#include "BlockLabel.h"

#include "BlockUi.h"
#include "FrameUi.h"

#include <QEvent>
#include <QFontDatabase>

namespace Fncts {

BlockLabel::BlockLabel(QWidget* window) : QLabel(window)
{
    setTextFormat(Qt::PlainText);
}

bool BlockLabel::event(QEvent* e)
{
    // Every mouse, wheel and context-menu event is accepted and reported handled, so it ends at
    // the label and never reaches the controls under it; other events go to QLabel as usual.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        e->accept();
        return true;
    default:
        return QLabel::event(e);
    }
}

BlockLabelSet::Design BlockLabelSet::uiDesign()
{
    return {QStringLiteral("LabBlockUI"), QRect(0, 0, 16, 16), Locks{true, true, false, false},
            QStringLiteral("UI"), QColor(0xFF, 0x00, 0x00)};
}

BlockLabelSet::Design BlockLabelSet::hiDesign()
{
    return {QStringLiteral("LabBlockHI"), QRect(288, 0, 16, 16), Locks{false, true, true, false},
            QStringLiteral("HI"), QColor(0xFF, 0x26, 0x00)};
}

BlockLabelSet::BlockLabelSet(QWidget* window, const Design& design)
    : QObject(window), window_(window), design_(design)
{
    members_.append(makeMember());
}

BlockLabel* BlockLabelSet::makeMember()
{
    auto* label = new BlockLabel(window_);
    label->setObjectName(design_.name);
    label->setGeometry(design_.frame);
    label->setText(design_.text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, design_.color);
    label->setPalette(palette);
    // Created hidden: a member shows only when it is made to cover its window.
    label->setVisible(false);
    SetLocks(label, design_.locks);
    return label;
}

QLabel* BlockLabelSet::member(int index) const
{
    return index >= 0 && index < members_.size() ? members_.at(index).data() : nullptr;
}

void BlockLabelSet::opening()
{
    // Only the first call adds member 1; later calls return at once, so the set never grows past
    // two members.
    if (members_.size() > 1)
        return;
    BlockLabel* clone = makeMember();
    members_.append(clone);
    // Above every control the window laid out before.
    clone->raise();
    CmLabBlockUI(0, window_, members_.first().data(), clone);
}

BlockLabelSet* AttachBlockUi(QWidget* window, std::function<void(bool)> onActivated,
                             ActivationCommand command)
{
    RegisterWindow(window);
    auto* set = new BlockLabelSet(window, BlockLabelSet::uiDesign());
    set->opening();

    class Activation final : public QObject
    {
    public:
        Activation(QWidget* w, std::function<void(bool)> handler, ActivationCommand cmd)
            : QObject(w), handler_(std::move(handler)), command_(cmd)
        {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::WindowActivate) {
                // With LeaveToWindow no command is sent and the handler is always told true,
                // leaving the dialog check to the window's own handler.
                const bool noDialog = command_ == ActivationCommand::Send ? CmLabBlockUI(2, watched) : true;
                if (handler_)
                    handler_(noDialog);
            }
            return false;
        }

    private:
        std::function<void(bool)> handler_;
        ActivationCommand command_;
    };
    window->installEventFilter(new Activation(window, std::move(onActivated), command));
    return set;
}

} // namespace Fncts
