#pragma once
// The movable-modal pattern of the secondary windows (WinModale): while such a window is up the program
// counts as busy (the idle flag is kept and held down), the window closes only through its own buttons
// (the close box, Esc and Ctrl+W press its cancelling one), it opens within the screen's free area, and
// its activation takes part in the dialog blocking. Content and buttons are the subclass's.

#include <QDialog>
#include <QPointer>

#include <functional>

class QAbstractButton;

namespace Fncts {

// Ctrl+W in a window that carries no menu commands (a modal one): it runs cancel, as the Close command
// closes an ordinary window.
void InstallCloseKey(QWidget* window, std::function<void()> cancel);

class BlockLabelSet;

class MovableModalWindow : public QDialog
{
    Q_OBJECT
public:
    explicit MovableModalWindow(QWidget* parent = nullptr);

    bool DrapMovableModal() const { return drapMovableModal_; }
    bool DrapMenuTemp() const { return drapMenuTemp_; }
    BlockLabelSet* blockLabels() const { return blockLabels_; }

    void done(int result) override;
    // Esc.
    void reject() override;

    // The button that the close box, Esc and Ctrl+W press: the window's cancelling button, or its only
    // one. Without it they are refused with a beep.
    void SetCancelButton(QAbstractButton* button);

protected:
    // The window's own work at opening, after the idle flag has been taken down.
    virtual void Opening() {}
    // The window's own steps when a close goes through, before the idle flag is put back.
    virtual void Closing() {}
    // The closing routine of the window's own buttons.
    void CloseFromOwnButton(int result);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool refuseClose();
    void finishClose();
    void pressCancel();

    bool drapMovableModal_ = false;
    bool drapMenuTemp_ = false;
    bool open_ = false;
    BlockLabelSet* blockLabels_ = nullptr;
    QPointer<QAbstractButton> cancel_;
};

} // namespace Fncts
