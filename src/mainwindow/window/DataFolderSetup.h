#pragma once
// Where this run keeps its data (DefDossPref): the user's own data folder, or, for the administrator,
// a machine-wide folder of root's own that no link and no other user can redirect; with the notice that
// says so. Tinting the window for the administrator is the window's business, passed in.

#include "FileItem.h"

#include <functional>

namespace MainWindow {

class DataFolderSetup
{
public:
    // Sets App::LaunchedAdmin and Fncts::DossierPref. True when the data folder is ready. normal false is
    // a caller error (self-check message, false). tint runs first in administrator mode.
    bool DefDossPref(bool normal, const std::function<void()>& tint);

private:
    bool adminFolder(const Platform::FileItem& machineData);
    bool noticeShown_ = false;
};

} // namespace MainWindow
