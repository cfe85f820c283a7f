/*
 * Holds the run-wide shared values of the single App instance and converts the application's share
 * of the settings between the file model and its working form. takeSettings turns colon paths into
 * file items and font texts into table indexes, and settingsToSave turns them back. settingsToSave
 * starts from KeptAppSettings, so values owned by windows built elsewhere are written back as they
 * were loaded. EnableMenuBoutons runs every live window hook, and calls the before and after
 * callbacks only around the outermost call.
 */
#include "App.h"

#include "ColonPath.h"
#include "FnctsState.h"
#include "FontTables.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

// Gives 0 for an absent text, so a saved font size or height the tables no longer hold falls back
// to the list's own setting.
int indexIn(const QStringList& list, const QString& text)
{
    return int(qMax<qsizetype>(0, list.indexOf(text)));
}

// Gives empty text for an index outside the list, so a stale index saves no value instead of
// reading out of range.
QString entryAt(const QStringList& list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

} // namespace

App::App()
{
    ExitApplication = [](int code) { QCoreApplication::exit(code); };
}

App& App::get()
{
    static App app;
    return app;
}

void App::takeSettings(const Settings::AppSettings& loaded)
{
    // The whole model is kept so that fields this method does not convert reach settingsToSave
    // unchanged.
    KeptAppSettings = loaded;
    DateDerLaunch = loaded.DateDerLaunch;
    AutoCheckUpdt = loaded.AutoCheckUpdt;
    DejaDonne = loaded.DejaDonne;
    FermCalClic = loaded.FermCalClic;
    TabExtTypeCreat = ExtTable{loaded.TabExt, loaded.TabType, loaded.TabCreat};
    CarFindWeb = loaded.CarFindWeb;
    CarReplWeb = loaded.CarReplWeb;
    CarAutorisesWeb = loaded.CarAutorisesWeb;
    // An empty colon path means no item and stays a null FileItem; settingsToSave writes a null
    // item back as empty text.
    DerEltSelect = loaded.DerEltSelect.isEmpty() ? Platform::FileItem()
                                                 : Fncts::GetFitemAbsPath(loaded.DerEltSelect, false);
    // The 16-bit fields widen to int, so a saved "none" of {-1,-1,0,0} becomes the same QRect as
    // WExtPos's default.
    WExtPos = QRect(loaded.WExtPos.Left, loaded.WExtPos.Top, loaded.WExtPos.Width, loaded.WExtPos.Height);
    ColTriListTabExt = loaded.ColTriListTabExt;
    SortTriListTabExt = loaded.SortTriListTabExt;
    LargeColListTabExt = loaded.LargeColListTabExt;
    // Loading the font tables answers the font's index; the size and height are looked up in them.
    IndLstBxFont[0] = Fncts::CreerTabFonts(loaded.IndLstBxFont.Nom, 0);
    IndLstBxFont[1] = indexIn(Fncts::TabFontTailles, loaded.IndLstBxFont.Taille);
    IndLstBxFont[2] = indexIn(Fncts::TabFontHauts, loaded.IndLstBxFont.Haut);
}

Settings::AppSettings App::settingsToSave() const
{
    // Starting from the kept copy carries the tool-window rectangles, the sound volume and similar
    // values through untouched.
    Settings::AppSettings s = KeptAppSettings;
    s.DateDuJour = DateDuJour;
    s.DateDerLaunch = DateDerLaunch;
    s.AutoCheckUpdt = AutoCheckUpdt;
    s.DejaDonne = DejaDonne;
    s.FermCalClic = FermCalClic;
    s.TabExt = TabExtTypeCreat.TabExt;
    s.TabType = TabExtTypeCreat.TabType;
    s.TabCreat = TabExtTypeCreat.TabCreat;
    s.CarFindWeb = CarFindWeb;
    s.CarReplWeb = CarReplWeb;
    s.CarAutorisesWeb = CarAutorisesWeb;
    s.DerEltSelect = DerEltSelect.isNull() ? QString() : Fncts::AbsPath_f(DerEltSelect, true);
    // left() and width() are used rather than right(): for QRect(10,20,300,200) this gives
    // {10,20,300,200}, which takeSettings rebuilds exactly.
    s.WExtPos = Settings::WindowRect{qint16(WExtPos.left()), qint16(WExtPos.top()), qint16(WExtPos.width()),
                                     qint16(WExtPos.height())};
    s.ColTriListTabExt = ColTriListTabExt;
    s.SortTriListTabExt = SortTriListTabExt;
    s.LargeColListTabExt = LargeColListTabExt;
    // The name without its class mark.
    s.IndLstBxFont.Nom = entryAt(Fncts::TabFontNoms, IndLstBxFont[0]).mid(1);
    s.IndLstBxFont.Taille = entryAt(Fncts::TabFontTailles, IndLstBxFont[1]);
    s.IndLstBxFont.Haut = entryAt(Fncts::TabFontHauts, IndLstBxFont[2]);
    return s;
}

ExtWindow::WinExtPrefs App::winExtPrefs() const
{
    ExtWindow::WinExtPrefs p;
    p.WExtPos = WExtPos;
    p.ColTriListTabExt = ColTriListTabExt;
    p.SortTriListTabExt = SortTriListTabExt;
    p.LargeColListTabExt = LargeColListTabExt;
    p.IndLstBxFont = {IndLstBxFont[0], IndLstBxFont[1], IndLstBxFont[2]};
    p.DerEltSelect = DerEltSelect;
    return p;
}

void App::setWinExtPrefs(const ExtWindow::WinExtPrefs& p)
{
    WExtPos = p.WExtPos;
    // WinExtPrefs carries a wider type; the stored sort column is cut back to 16 bits.
    ColTriListTabExt = qint16(p.ColTriListTabExt);
    SortTriListTabExt = p.SortTriListTabExt;
    LargeColListTabExt = p.LargeColListTabExt;
    DerEltSelect = p.DerEltSelect;
}

void App::EnableMenuBoutons()
{
    // Hooks whose owner was destroyed are dropped first, since QPointer has nulled them.
    enableHooks_.removeIf([](const EnableHook& h) { return h.owner.isNull(); });
    // A hook may register another one; walk a copy.
    const QList<EnableHook> hooks = enableHooks_;
    // A hook that calls EnableMenuBoutons again only nests; the keyboard keeper's callbacks run
    // once around the whole pass.
    const bool outermost = enablingDepth_ == 0;
    if (outermost && BeforeEnabling)
        BeforeEnabling();
    {
        ++enablingDepth_;
        // The guard restores the depth even when a hook leaves by an exception, so Enabling()
        // cannot stay stuck at true.
        const auto done = qScopeGuard([this] { --enablingDepth_; });
        for (const EnableHook& h : hooks) {
            if (h.owner && h.apply)
                h.apply();
        }
    }
    if (outermost && AfterEnabling)
        AfterEnabling();
}

void App::addEnableHook(QObject* owner, std::function<void()> apply)
{
    // The owner is held through a QPointer, so the hook lapses when its owner is deleted and needs
    // no unregistering.
    enableHooks_.append(EnableHook{owner, std::move(apply)});
}
