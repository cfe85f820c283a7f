#pragma once
// The progress wheel: a small spinning mark shown while a pass or an intake runs. Showing and hiding it
// is its owner's business.

#include <QTimer>
#include <QWidget>

class ProgressWheel final : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer spin_;
    int step_ = 0;
};
