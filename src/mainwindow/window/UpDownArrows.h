#pragma once
// Up-down arrows: two halves of a small control, each with its own press, that never take the keyboard
// focus. What a press changes is the handler's business.

#include <QWidget>

class UpDownArrows final : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

Q_SIGNALS:
    void DownPressed();
    void UpPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum Half { None, Up, Down };
    Half pressed_ = None;
};
