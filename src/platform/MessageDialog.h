#pragma once
// The program's message dialog as the user sees it: an icon, the message and its explanation as plain
// text, and up to three buttons. It never outgrows the screen it opens on: a long line wraps, inside a
// word where it must, a long text scrolls inside it and the buttons stay in view. Tab reaches the texts;
// Ctrl+C copies the selection of the text in focus, else the whole message, as desktop message boxes do.
// What the answer means is the dialog seam's caller's business.

#include "Seams.h"

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QPushButton;
class QScreen;
class QScrollArea;
class QTextEdit;

namespace Platform {

class MessageDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit MessageDialog(const MessageRequest& request, QWidget* parent = nullptr);

    // The answer once the dialog has closed: the button clicked, DiagNone when none was.
    DiagBoxResult answer() const;

    QPushButton* actionButton() const { return action_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* alternateButton() const { return alternate_; }
    QScrollArea* textArea() const { return scroll_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QScreen* targetScreen() const;
    void fitScreen();

    QTextEdit* message_ = nullptr;
    QTextEdit* explanation_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QPushButton* action_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* alternate_ = nullptr;
    QPushButton* escape_ = nullptr;
    QAbstractButton* clicked_ = nullptr;
};

} // namespace Platform
