#pragma once
// The File menu's commands on the items of the selected rows of the file list: copy into one folder,
// deletion after one question, aliases or links in one folder, visibility turned over. Each walks the
// selected rows once from the top, counts every row it cannot serve and reports once at the end. The
// list's rows, elements and selection are the file list's; this only reads them and, for the deletion
// and the visibility, updates them.

#include "FileListController.h"
#include "FnctsSound.h"

namespace ItemOps {

class SelectedRows
{
public:
    // dialogParent: the main window, on which the question and the report are sheets.
    SelectedRows(FileList::FileListController& list, QObject* dialogParent);

    void EltsSelCopy();
    void EltsSelSupp();
    void EltsSelAlias(bool asAlias);
    void InvVisSelElts();

private:
    enum class Kind { Copy, Delete, Alias, SymbolicLink, Visibility };
    void run(Kind kind);
    // The element of a selected row when it is present, else null.
    Platform::FileItem presentElement(int row) const;
    void report(bool failed, const Fncts::SoundEffect* success);

    FileList::FileListController& list_;
    QObject* dialogParent_;
};

} // namespace ItemOps
