#pragma once
// The blocking label pair that every window carries (LabBlockUI): member 0 as designed, member 1 made at
// opening, which the dialog wrappers stretch over the window while another window holds a dialog; and the
// window's share of the pattern when it is activated. The covering itself is BlockUi's.

#include "ControlPlacement.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRect>

#include <functional>

namespace Fncts {

// A member of a set. While it covers its window it swallows the clicks meant for the controls below.
class BlockLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit BlockLabel(QWidget* window);

protected:
    bool event(QEvent* e) override;
};

class BlockLabelSet final : public QObject
{
    Q_OBJECT
public:
    struct Design
    {
        QString name;
        QRect frame;
        Locks locks;
        QString text;
        QColor color;
    };
    // LabBlockUI of every window.
    static Design uiDesign();
    // LabBlockHI of the date picker, at the top right corner of its 304-pixel width.
    static Design hiDesign();

    // Makes member 0 as designed.
    BlockLabelSet(QWidget* window, const Design& design);

    // Member index of the set, or null.
    QLabel* member(int index) const;
    // LabBlockUI_Opening: makes member 1 and sets the pair up, once.
    void opening();

private:
    BlockLabel* makeMember();

    QWidget* window_;
    Design design_;
    QList<QPointer<BlockLabel>> members_;
};

// Whether the window's activation sends command 2 itself or leaves it to the window's own handler.
enum class ActivationCommand { Send, LeaveToWindow };

// Gives a window its LabBlockUI pair, registers it among the program's windows and answers its
// activations: onActivated receives true when no window holds a dialog (the main and tool windows then
// record their name as the front window). Call at the end of the window's construction.
BlockLabelSet* AttachBlockUi(QWidget* window, std::function<void(bool noDialog)> onActivated = {},
                             ActivationCommand command = ActivationCommand::Send);

} // namespace Fncts
