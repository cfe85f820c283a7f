/*
 * Connects the item operations to the shell. plugIn fills the Shell hooks with closures for the
 * commands on selected rows, the single-item commands, the attachment-link removal and the
 * WinFncts tool window. It also gives the main file list its handler for documents opened with
 * Option, but only if that list exists when plugIn runs. The closures look up the windows each
 * time they run, so a window opened or closed later is found as it is then.
 */
#include "ItemOpsPlugIn.h"

#include "App.h"
#include "AttachmentLinks.h"
#include "ColonPath.h"
#include "FnctsFiles.h"
#include "ItemOperations.h"
#include "SegmentedButton.h"
#include "SelectedRows.h"
#include "ShellHooks.h"
#include "WinFncts.h"
#include "WinMain.h"
#include "WinMainFileList.h"

#include <QCheckBox>

namespace ItemOps {

namespace {

// The commands on the selected rows over the main window's list, or nothing when it is gone.
template <typename Action> std::function<void()> onSelectedRows(Action action)
{
    // The list and the main window are looked up at each call; with no list, the action is
    // skipped.
    return [action] {
        FileList::WinMainFileList* list = FileList::WinMainFileList::instanceIfExists();
        if (!list)
            return;
        SelectedRows rows(list->controller(), WinMain::instanceIfExists());
        action(rows);
    };
}

std::pair<Pick, Operation> commandOf(Shell::SingleItemCommand c)
{
    using C = Shell::SingleItemCommand;
    switch (c) {
    case C::CopiFile:
        return {Pick::File, Operation::Copy};
    case C::CopiDoss:
        return {Pick::Folder, Operation::Copy};
    case C::EffFich:
        return {Pick::File, Operation::Delete};
    case C::EffDoss:
        return {Pick::Folder, Operation::Delete};
    case C::AliasFich:
        return {Pick::File, Operation::Alias};
    case C::AliasDoss:
        return {Pick::Folder, Operation::Alias};
    case C::S_LinkFich:
        return {Pick::File, Operation::SymbolicLink};
    case C::S_LinkDoss:
        return {Pick::Folder, Operation::SymbolicLink};
    case C::VisiblFile:
        return {Pick::File, Operation::Visibility};
    case C::VisiblDoss:
        // VisiblDoss falls through to the Folder and Visibility pair returned below, which also
        // covers any value not listed.
        break;
    }
    return {Pick::Folder, Operation::Visibility};
}

void actSuppLienPj(const QList<Platform::FileItem>& items, bool ask, bool fromWindow)
{
    Settings::AppSettings& kept = App::get().KeptAppSettings;
    const Platform::FileItem start =
        kept.DerEltSuppPj.isEmpty() ? Platform::FileItem() : Fncts::GetFitemAbsPath(kept.DerEltSuppPj, false);
    WinFncts* window = fromWindow ? WinFncts::instanceIfExists() : nullptr;
    const Platform::FileItem last = ActSuppLienPj(items, ask, fromWindow, start, window);
    // Only a run from the window that ended on an item updates the label and the remembered item.
    if (!fromWindow || last.isNull())
        return;
    // The label first, then the remembered item.
    if (WinFncts* w = WinFncts::instanceIfExists())
        w->StTextEcrire(Fncts::AbsPath_f(last, true));
    // The remembered path is resolved again from the item; a null result clears it.
    const Platform::FileItem again = Fncts::GetItemMoT_f(last, false);
    kept.DerEltSuppPj = again.isNull() ? QString() : Fncts::AbsPath_f(again, true);
}

bool windowOpen()
{
    const WinMain* main = WinMain::instanceIfExists();
    // Open here means the main window's segment is selected, not that WinFncts is visible.
    return main && main->SegButtWinFncts->segmentSelected();
}

} // namespace

void plugIn()
{
    Shell::Hooks& h = Shell::hooks();
    h.EltsSelCopy = onSelectedRows([](SelectedRows& r) { r.EltsSelCopy(); });
    h.EltsSelSupp = onSelectedRows([](SelectedRows& r) { r.EltsSelSupp(); });
    h.InvVisSelElts = onSelectedRows([](SelectedRows& r) { r.InvVisSelElts(); });
    h.EltsSelAlias = [](bool asAlias) {
        // The selected-rows closure is built and run at each call, so it captures that call's
        // asAlias.
        onSelectedRows([asAlias](SelectedRows& r) { r.EltsSelAlias(asAlias); })();
    };
    h.singleItem = [](Shell::SingleItemCommand c) {
        const auto [pick, operation] = commandOf(c);
        // The operations update App's DerEltSelect directly, through the reference.
        runSingleItemCommand(pick, operation, App::get().DerEltSelect);
    };
    h.ActSuppLienPj = &actSuppLienPj;
    h.toolWindows.insert(QStringLiteral("WinFncts"),
                         Shell::ToolWindowHooks{[] { WinFncts::showWindow(); },
                                                [] {
                                                    // If the window exists it is closed; otherwise only
                                                    // the segment is deselected, so it doesn't stay
                                                    // selected with no window.
                                                    if (WinFncts* w = WinFncts::instanceIfExists())
                                                        w->close();
                                                    else if (WinMain* main = WinMain::instanceIfExists())
                                                        main->SegButtWinFncts->setSegmentSelected(false);
                                                },
                                                [] {
                                                    const WinFncts* w = WinFncts::instanceIfExists();
                                                    // Counts as open only when the window exists and is
                                                    // shown.
                                                    return w && w->isVisible();
                                                }});
    // Documents opened with Option held: the window's box while the window is open, else the setting.
    if (FileList::WinMainFileList* list = FileList::WinMainFileList::instanceIfExists()) {
        list->ActSuppLienPj = [](const QList<Platform::FileItem>& items) {
            const WinFncts* w = WinFncts::instanceIfExists();
            // This reads as (windowOpen() && w) ? the window's box : the kept setting.
            const bool ask = windowOpen() && w ? w->CheckBoxConfSuppLienPj->isChecked()
                                               : App::get().KeptAppSettings.WinFsConfSuppLpj;
            // Passed on with fromWindow false, so an empty list opens no chooser and no label or
            // remembered item is updated.
            Shell::ActSuppLienPj(items, ask, false);
        };
    }
}

} // namespace ItemOps
