/*
 * A child widget that mouse events pass through. showOver maps a target's frame into the window
 * and hands it, with the target's locks, to AffCanvDrag, which places, shows and raises the
 * highlight. park sends a negative size, which hides it again.
 */
#include "DropHighlight.h"

#include "FrameUi.h"

#include <QPainter>

namespace Fncts {

DropHighlight::DropHighlight(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("CanvDrag"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);
    // The parked frame: 16 by 16 at (0, 18).
    setGeometry(0, 18, 16, 16);
    SetLocks(this, Locks{false, false, false, false});
    setVisible(false);
    raise();
}

void DropHighlight::AffCanvDrag(int left, int top, int width, int height, bool lockLeft, bool lockTop,
                                bool lockRight, bool lockBottom)
{
    // Parking also resets the locks to left and top, so the parked frame stays in the window's top
    // left corner when the window resizes.
    if (width < 0 || height < 0) {
        setVisible(false);
        update();
        setGeometry(0, 18, 16, 16);
        SetLocks(this, Locks{true, true, false, false});
        return;
    }
    setGeometry(left, top, width, height);
    SetLocks(this, Locks{lockLeft, lockTop, lockRight, lockBottom});
    // Raised each time so that controls added or raised since do not hide it.
    raise();
    setVisible(true);
}

void DropHighlight::showOver(QWidget* target)
{
    const QPoint origin = target->mapTo(parentWidget(), QPoint(0, 0));
    const Locks locks = GetLocks(target);
    // The frame travels as 16-bit values, as the windows lay their controls out.
    AffCanvDrag(qint16(origin.x()), qint16(origin.y()), qint16(target->width()), qint16(target->height()),
                locks.left, locks.top, locks.right, locks.bottom);
}

void DropHighlight::park()
{
    AffCanvDrag(0, 0, -1, -1, false, false, false, false);
}

void DropHighlight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // 70 % transparent black, corner arcs 8 pixels across.
    painter.setBrush(QColor(0, 0, 0, 77));
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 4, 4);
}

} // namespace Fncts
