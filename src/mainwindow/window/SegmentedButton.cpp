/*
 * Wraps one checkable push button as the control's single segment. addSegment creates it once, and
 * every accessor answers only for index 0. The segment sits at the top left, as wide as the
 * smaller of its stored width and the control, and is placed again on each resize or width change.
 * The control's tooltip is copied onto the segment whenever it changes.
 */
#include "SegmentedButton.h"

#include "FrameUi.h"
#include "Localisation.h"

#include <QEvent>

SegmentedButton::SegmentedButton(QWidget* parent) : QWidget(parent)
{
    Fncts::SetCtrlKind(this, Fncts::CtrlKind::SegmentedButton);
    setFocusPolicy(Qt::NoFocus);
}

void SegmentedButton::addSegment(const QString& caption, int width)
{
    // A second call leaves the first segment, its caption and its width as they were.
    if (segment_)
        return;
    segment_ = new QPushButton(Localisation::literalForWidget(caption), this);
    segment_->setCheckable(true);
    segment_->setFocusPolicy(Qt::NoFocus);
    // A tooltip set before this call is copied here; later changes arrive through changeEvent.
    segment_->setToolTip(toolTip());
    segmentWidth_ = width;
    // QPushButton::clicked comes from a user's activation and not from setChecked, so
    // setSegmentSelected emits no Pressed.
    connect(segment_, &QPushButton::clicked, this, [this] { Q_EMIT Pressed(0); });
    placeSegment();
}

bool SegmentedButton::segmentSelected(int index) const
{
    return index == 0 && segment_ && segment_->isChecked();
}

void SegmentedButton::setSegmentSelected(bool selected, int index)
{
    if (index == 0 && segment_)
        segment_->setChecked(selected);
}

int SegmentedButton::segmentWidth(int index) const
{
    return index == 0 && segment_ ? segmentWidth_ : 0;
}

void SegmentedButton::setSegmentWidth(int width, int index)
{
    if (index != 0 || !segment_)
        return;
    // A negative width is stored as 0, which gives the segment no width at the next placement.
    segmentWidth_ = qMax(0, width);
    placeSegment();
}

void SegmentedButton::ResizeSegmentsToFit()
{
    // Only the width follows the segment; the height stays as it was.
    if (segment_)
        resize(segmentWidth_, height());
}

void SegmentedButton::resizeEvent(QResizeEvent*)
{
    placeSegment();
}

void SegmentedButton::changeEvent(QEvent* event)
{
    // The help tag is the control's; the segment is what the pointer rests on.
    if (event->type() == QEvent::ToolTipChange && segment_)
        segment_->setToolTip(toolTip());
    QWidget::changeEvent(event);
}

void SegmentedButton::placeSegment()
{
    if (segment_)
        segment_->setGeometry(0, 0, qMin(segmentWidth_, width()), height());
}
