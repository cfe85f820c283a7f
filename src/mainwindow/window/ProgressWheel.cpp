/*
 * Draws a ring of twelve spokes whose shading moves on by one spoke on each 80 ms timer tick. The
 * timer runs only from showEvent to hideEvent, and each tick advances step_ modulo twelve and asks
 * for a repaint.
 */
#include "ProgressWheel.h"

#include <QPainter>

namespace {
constexpr int kSpokes = 12;
}

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    spin_.setInterval(80);
    connect(&spin_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    // The ring fits the smaller side, so a non-square widget still gets a round wheel.
    const qreal outer = qMin(width(), height()) / 2.0;
    QColor c = palette().color(QPalette::WindowText);
    // With step_ at 3, spoke 3 gets alpha 0.15 and spoke 2 gets 1.0, and each spoke in between
    // rises by 0.85/11.
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke under the step is darkest; the others fade behind it.
        c.setAlphaF(0.15 + 0.85 * ((i - step_ + kSpokes) % kSpokes) / double(kSpokes - 1));
        p.setPen(QPen(c, qMax(1.5, outer / 5), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -outer * 0.45), QPointF(0, -outer * 0.9));
        p.rotate(360.0 / kSpokes);
    }
}

void ProgressWheel::showEvent(QShowEvent*)
{
    spin_.start();
}

void ProgressWheel::hideEvent(QHideEvent*)
{
    spin_.stop();
}
