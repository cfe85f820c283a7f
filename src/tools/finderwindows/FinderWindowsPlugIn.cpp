/*
 * Wires the folder-window panel and its settings script into the shared shell and application
 * hooks. The script object is static, so the pointer handed to Fncts outlives this call. The
 * panel's show hook creates the panel on first use, while close, visibility, repositioning and
 * reload act only on a panel that already exists. The enable hook is added once per main window,
 * which a guarded pointer tracks. The rename window gets the panel's and the refresh window's
 * callbacks only when it already exists.
 */
#include "FinderWindowsPlugIn.h"

#include "App.h"
#include "BundleScripts.h"
#include "ShellHooks.h"
#include "ViewProperties.h"
#include "WinIcDoss.h"
#include "WinMain.h"
#include "WinMainRename.h"
#include "WinRafr.h"

#include <QPointer>

namespace FinderWindows {

void plugInFinderWindows()
{
    static ViewPropertiesScripts scripts;
    Fncts::setFolderWindowScripts(&scripts);

    Shell::ToolWindowHooks panel;
    panel.show = [] { WinIcDoss::get()->Show(); };
    panel.close = [] {
        if (WinIcDoss* p = WinIcDoss::instanceIfExists())
            p->close();
    };
    panel.isVisible = [] {
        const WinIcDoss* p = WinIcDoss::instanceIfExists();
        return p && p->isVisible();
    };
    Shell::hooks().toolWindows.insert(QStringLiteral("WinIcDoss"), panel);

    App& app = App::get();
    app.RePosWinIcDoss = [] {
        if (WinIcDoss* p = WinIcDoss::instanceIfExists())
            p->RePosFenetr(true, false);
    };
    app.ReloadWinIcDoss = [] {
        if (WinIcDoss* p = WinIcDoss::instanceIfExists())
            p->applyKept(App::get().KeptWinIcDoss);
    };

    WinMain* main = WinMain::get();
    // The panel is made, with the settings read, by the first enabling of the opening at the latest; it
    // then follows the idle flag through its own hook.
    static QPointer<WinMain> hookedWindow;
    // Adding the hook only when the main window differs keeps repeated calls from stacking hooks
    // on the same window.
    if (hookedWindow != main) {
        hookedWindow = main;
        app.addEnableHook(main, [] {
            if (!WinIcDoss::instanceIfExists())
                WinIcDoss::get()->EnableControls();
        });
    }

    if (Rename::WinMainRename* rename = Rename::WinMainRename::instanceIfExists()) {
        rename->Manage_Fenetr = &WinIcDoss::Manage_Fenetr;
        rename->ShowWinRafr = [] { WinRafr::showModal(WinMain::instanceIfExists()); };
    }
}

} // namespace FinderWindows
