#pragma once
// The attachment-link window ("Autres fonctions"): files and folders dropped on its group box or chosen
// with its button go to the attachment-link removal, confirmed item by item when its box is ticked. It
// shows the last item handled, keeps its place and its box in the settings when it closes, and keeps the
// main window's switch in step. The removal itself is AttachmentLinks'; the frame pieces are src/common's.

#include "FileItem.h"

#include <QMainWindow>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace Fncts {
class DropHighlight;
class PathLabel;
} // namespace Fncts

class WinFncts final : public QMainWindow
{
    Q_OBJECT
public:
    // One instance at a time, made on first use and again after each close.
    static WinFncts* get();
    static WinFncts* instanceIfExists();

    // Shows the window: a new one runs its opening first; an open one comes to the front.
    static void showWindow();

    // The frame's two-line path label writer.
    void StTextEcrire(const QString& text);
    // The window's copy of the drop highlight; a negative width or height parks it.
    void AffCanvDrag(int left, int top, int width, int height, bool lockLeft, bool lockTop, bool lockRight,
                     bool lockBottom);
    // Saves the place and the box; called by the close rule unless the application quits.
    void FermFenetr();

    // Controls, by their names.
    QLabel* LabBlockUI = nullptr;
    QGroupBox* GroupBoxSuppLienPj = nullptr;
    QPushButton* PushButtSuppAtLnk = nullptr;
    QLabel* StTextDerEltSuppPj = nullptr;
    QWidget* CanvFocus = nullptr;
    QCheckBox* CheckBoxConfSuppLienPj = nullptr;
    Fncts::DropHighlight* CanvDrag = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinFncts();
    void Event_Opening();
    void PushButtSuppAtLnk_Pressed();
    void GroupBoxSuppLienPj_DropObject(const QList<Platform::FileItem>& dropped);

    Fncts::PathLabel* pathLabel_ = nullptr;
    bool opened_ = false;
};
