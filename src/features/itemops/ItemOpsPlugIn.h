#pragma once
// Plugs the item operations into the shell: the File menu's commands on the selected rows and on one
// chosen item, the attachment-link removal, and the "WinFncts" tool window.

namespace ItemOps {

// Once the main window and its file list exist.
void plugIn();

} // namespace ItemOps
