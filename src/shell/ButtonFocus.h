#pragma once
// Push buttons and tool buttons take the keyboard from Tab only, never from a click, as on the design's
// platform: the control that had the keys keeps them through a click, so Space never presses again a button
// that was only clicked. Check boxes, radio buttons, fields and lists keep their own focus; a button made
// to take no focus at all takes none.

namespace Shell {

class ButtonFocus
{
public:
    // Holds for the buttons already made and every one polished from then on; later calls do nothing.
    static void install();
};

} // namespace Shell
