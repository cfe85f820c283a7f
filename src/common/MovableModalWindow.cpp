#include "MovableModalWindow.h"

#include "BlockLabel.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FrameUi.h"
#include "WindowUtilities.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace Fncts {

MovableModalWindow::MovableModalWindow(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // These windows never record themselves as the front window.
    blockLabels_ = AttachBlockUi(this);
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
    // Esc and every other way to reject come here too.
    if (refuseClose())
        return;
    finishClose();
    QDialog::done(result);
}

void MovableModalWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (refuseClose())
        return;
    finishClose();
    QDialog::done(result());
}

} // namespace Fncts
