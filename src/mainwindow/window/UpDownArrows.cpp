/*
 * Paints a rounded frame split at mid-height into an up half and a down half, each with a filled
 * triangle. A left-button press on either half is reported through UpPressed or DownPressed.
 * pressed_ records the half being held, so that paintEvent can darken it until the release clears
 * it.
 */
#include "UpDownArrows.h"

#include "FrameUi.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent)
{
    Fncts::SetCtrlKind(this, Fncts::CtrlKind::UpDownArrows);
    setFocusPolicy(Qt::NoFocus);
}

void UpDownArrows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(pal.color(QPalette::Mid));
    p.setBrush(pal.color(QPalette::Button));
    p.drawRoundedRect(frame, 3, 3);
    const qreal mid = height() / 2.0;
    if (pressed_ != None) {
        p.setPen(Qt::NoPen);
        p.setBrush(pal.color(QPalette::Dark));
        // Each half is inset by one pixel. For a 23-pixel-high control, mid is 11.5, so the up
        // half spans y 1 to 11.5 and the down half spans 11.5 to 22.
        p.drawRect(pressed_ == Up ? QRectF(1, 1, width() - 2, mid - 1)
                                  : QRectF(1, mid, width() - 2, mid - 1));
    }
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(QPointF(1, mid), QPointF(width() - 1, mid));

    const QColor arrow = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    const qreal cx = width() / 2.0;
    // The triangle's half width is never below 2. For the 13-pixel-wide arrows, 13/2 − 3 gives
    // 3.5, so each triangle is 7 pixels wide.
    const qreal half = qMax<qreal>(2.0, width() / 2.0 - 3.0);
    QPainterPath up;
    // The apex lies 2 pixels above the middle of the upper half and the base 2 pixels below it;
    // the down triangle mirrors this in the lower half.
    up.moveTo(cx, mid / 2 - 2);
    up.lineTo(cx + half, mid / 2 + 2);
    up.lineTo(cx - half, mid / 2 + 2);
    up.closeSubpath();
    QPainterPath down;
    down.moveTo(cx, mid + mid / 2 + 2);
    down.lineTo(cx + half, mid + mid / 2 - 2);
    down.lineTo(cx - half, mid + mid / 2 - 2);
    down.closeSubpath();
    p.drawPath(up);
    p.drawPath(down);
}

void UpDownArrows::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The emit comes on the press itself, not on the release, and it comes after the repaint has
    // been requested.
    pressed_ = event->position().y() < height() / 2.0 ? Up : Down;
    update();
    if (pressed_ == Up)
        Q_EMIT UpPressed();
    else
        Q_EMIT DownPressed();
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent*)
{
    // Any button's release clears the highlight, even one whose press was ignored.
    pressed_ = None;
    update();
}
