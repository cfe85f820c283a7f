#pragma once
// A segmented button of one segment that each press toggles between selected and not selected: the main
// window's switches and its calendar and extension-table buttons. The segment may be narrower than the
// control; what a press does is the handler's business.

#include <QPushButton>
#include <QWidget>

class SegmentedButton final : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedButton(QWidget* parent = nullptr);

    // Makes the one segment; the control keeps its own size until ResizeSegmentsToFit.
    void addSegment(const QString& caption, int width);
    int segmentCount() const { return segment_ ? 1 : 0; }

    bool segmentSelected(int index = 0) const;
    // Changed by code: no Pressed.
    void setSegmentSelected(bool selected, int index = 0);

    int segmentWidth(int index = 0) const;
    void setSegmentWidth(int width, int index = 0);
    // The control takes the width of its segments.
    void ResizeSegmentsToFit();

    // The segment as a button, for the keyboard focus and for tests.
    QPushButton* segment(int index = 0) const { return index == 0 ? segment_ : nullptr; }

Q_SIGNALS:
    // A user's press, after the segment has toggled.
    void Pressed(int segmentIndex);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeSegment();

    QPushButton* segment_ = nullptr;
    int segmentWidth_ = 0;
};
