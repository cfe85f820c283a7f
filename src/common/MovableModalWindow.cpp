#include "MovableModalWindow.h"

#include "BlockLabel.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FrameUi.h"
#include "WindowUtilities.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QShortcut>
#include <QShowEvent>

namespace Fncts {

void InstallCloseKey(QWidget* window, std::function<void()> cancel)
{
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window);
    QObject::connect(key, &QShortcut::activated, window, std::move(cancel));
}

MovableModalWindow::MovableModalWindow(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // These windows never record themselves as the front window.
    blockLabels_ = AttachBlockUi(this);
    InstallCloseKey(this, [this] { pressCancel(); });
}

void MovableModalWindow::SetCancelButton(QAbstractButton* button)
{
    cancel_ = button;
}

void MovableModalWindow::showEvent(QShowEvent* event)
{
    if (!open_) {
        open_ = true;
        DecPosCtrl(this);
        drapMovableModal_ = true;
        drapMenuTemp_ = DrapMenu;
        DrapMenu = false;
        Opening();
    }
    QDialog::showEvent(event);
    // After the window's own placement (Opening) and Qt's (over the parent); a window shown again by the
    // window manager stays where the user left it.
    if (!event->spontaneous())
        FitOnFreeArea(this);
}

void MovableModalWindow::CloseFromOwnButton(int result)
{
    drapMovableModal_ = false;
    done(result);
}

bool MovableModalWindow::refuseClose()
{
    if (!drapMovableModal_)
        return false;
    BeepNbT(1);
    return true;
}

void MovableModalWindow::pressCancel()
{
    if (!drapMovableModal_) {
        QDialog::reject();
        return;
    }
    if (cancel_ && cancel_->isVisible() && cancel_->isEnabled())
        cancel_->click();
    else
        BeepNbT(1);
}

void MovableModalWindow::finishClose()
{
    if (!open_)
        return;
    open_ = false;
    Closing();
    DrapMenu = drapMenuTemp_;
    WAcrashWinClose(this);
}

void MovableModalWindow::done(int result)
{
    if (refuseClose())
        return;
    finishClose();
    QDialog::done(result);
}

void MovableModalWindow::reject()
{
    pressCancel();
}

void MovableModalWindow::closeEvent(QCloseEvent* event)
{
    if (drapMovableModal_) {
        // The close box is the cancelling button; the event goes through when that button closed the window.
        pressCancel();
        event->setAccepted(isHidden());
        return;
    }
    event->ignore();
    finishClose();
    QDialog::done(result());
}

} // namespace Fncts
