#pragma once
// The control that had the keyboard gets it back after every job that closed it. When an enabling of the
// busy state closes the control holding the keys, the keys wait at its window (where Esc stops the job);
// once the program is idle again and that control open, it gets them back, unless the person has put them
// elsewhere meanwhile. The windows only open and close their controls; this keeps the keyboard.

class QWidget;

namespace Shell {

class FocusKeeper
{
public:
    // Put in place once, around App::EnableMenuBoutons; later calls do nothing.
    static void install();
    // Opens or closes one control. A control about to close that holds the keys hands them to its window
    // first, so that they never pass through the controls after it on the way.
    static void setOpen(QWidget* control, bool open);
    // A job about to start puts the keys on its window's focus canvas; the control that had them gets them
    // back at its end.
    static void park(QWidget* canvas);
};

} // namespace Shell
