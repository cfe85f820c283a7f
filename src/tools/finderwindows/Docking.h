#pragma once
// Where the folder-window panel goes relative to the main window (WinIcDoss.RePosFenetr): beside it at
// the first start or with Option held, following its moves and resizes, kept where the user put it, and
// always on the main display. The remembered offsets live here; moving the window is the panel's.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace FinderWindows {

// The placement remembered for the whole run, 16 bits each as the panel's rules keep them.
struct DockMemory
{
    qint16 DecalageL = 0; // panel left - main left
    qint16 DecalageT = 0; // panel top - main top
    qint16 MemWMw = 0;    // main window's width
    qint16 MemWMh = 0;    // main window's height
    bool operator==(const DockMemory&) const = default;
};

struct DockPlacement
{
    QPoint target;
    bool move = false; // the panel is to go to target (never when it already is there)
};

class Docking
{
public:
    // followMain: the main window moved or was resized (besideMain is then ignored); besideMain: put the
    // panel beside the main window; neither: keep the panel where it is and remember its offset. main and
    // panel are the windows' content rectangles, display the main display's size.
    DockPlacement RePosFenetr(bool followMain, bool besideMain, const QRect& main, const QRect& panel,
                              const QSize& display);

    const DockMemory& memory() const { return memory_; }

private:
    DockMemory memory_;
};

} // namespace FinderWindows
