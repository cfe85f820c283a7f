#pragma once
// The darkening of a drop target while an acceptable drag hovers over it (CanvDrag): a translucent
// black rounded rectangle laid over the target, parked hidden in the window's corner otherwise.
// Deciding whether a drag is acceptable is the target's handlers' business.

#include <QWidget>

namespace Fncts {

class DropHighlight final : public QWidget
{
    Q_OBJECT
public:
    // Laid out parked over window, above its other controls; it takes no part in drags or clicks.
    explicit DropHighlight(QWidget* window);

    // AffCanvDrag: a negative width or height parks the highlight; otherwise it covers the frame and
    // follows the window's edges by the given locks.
    void AffCanvDrag(int left, int top, int width, int height, bool lockLeft, bool lockTop, bool lockRight,
                     bool lockBottom);
    // Over target's frame with target's locks, as an accepting DragEnter shows it.
    void showOver(QWidget* target);
    // As DragExit and a drop hide it.
    void park();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Fncts
