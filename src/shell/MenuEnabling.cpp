/*
 * Works out the menu state as plain values, with no widgets touched. menuEnabling turns a
 * MenuState into the list of every command entry with its enabled flag. checkWinMenu picks the
 * Window-menu entry that carries the check mark, using windowMenuEntry to turn a window class name
 * into its entry name. closeTarget picks the window that the close command acts on. All three read
 * the same ToolWindowsOpen switches, so the check mark and the close target agree on which tool
 * windows count as open.
 */
#include "MenuEnabling.h"

namespace Shell {

QList<std::pair<QString, bool>> menuEnabling(const MenuState& s)
{
    const bool idle = s.drapMenu;
    // The Window entries stay usable during a main-window job or a clean-up or alias job, but
    // never while a dialog is up. For example, with drapMenu false, traitEnCours true and
    // drapDiagBox false, windowAccess is true.
    const bool windowAccess = (idle || s.traitEnCours || s.clDossBusy || s.alDossBusy) && !s.drapDiagBox;
    QList<std::pair<QString, bool>> items;
    auto set = [&items](const char* name, bool enabled) { items.append({QLatin1String(name), enabled}); };

    set("FichierAddFich", idle);
    set("FichierAddDoss", idle);
    set("FichierTraiter", idle || (s.apercuSeul && !s.drapDiagBox));
    set("FichierStop", !idle && s.traitEnCours && !s.drapDiagBox);
    for (const char* name :
         {"FichierCopiSelElts", "FichierEffSelElts", "FichierAliasSelElts", "FichierS_LinkSelElts",
          "FichierInvVisSelElts", "FichierCopiFile", "FichierCopiDoss", "FichierEffFich", "FichierEffDoss",
          "FichierAliasFich", "FichierAliasDoss", "FichierS_LinkFich", "FichierS_LinkDoss",
          "FichierVisiblFile", "FichierVisiblDoss", "ApplePrefs"})
        set(name, idle);
    set("WinTteFenPplan", windowAccess);
    set("WinFermer", windowAccess);
    set("WinProgMenu", windowAccess);
    // A closed tool window is offered only while idle; an open one also during a job.
    set("WinClDossMenu", windowAccess && (idle || s.open.clDoss));
    set("WinAlDossMenu", windowAccess && (idle || s.open.alDoss));
    set("WinBtmodMenu", windowAccess && (idle || s.open.btmod));
    set("WinFnctsMenu", windowAccess && (idle || s.open.fncts));
    for (const char* name : {"AideAide", "AppleApropos", "AppleDon", "AppleVMaJ"})
        set(name, idle);
    return items;
}

std::optional<WindowMark> checkWinMenu(bool ainitProg, const QString& front, const ToolWindowsOpen& open,
                                       bool winIcDossShown)
{
    if (!ainitProg)
        return std::nullopt;
    QString chosen;
    const std::pair<bool, const char*> tools[] = {{open.clDoss, "WinClDoss"},
                                                  {open.alDoss, "WinAlDoss"},
                                                  {open.btmod, "WinBtmod"},
                                                  {open.fncts, "WinFncts"}};
    // The names differ, so at most one tool matches. A tool window that is recorded in front but
    // is not open leaves chosen empty.
    for (const auto& [isOpen, name] : tools) {
        if (isOpen && front == QLatin1String(name))
            chosen = QLatin1String(name);
    }
    WindowMark mark;
    if (chosen.isEmpty()) {
        // For example, with front "WinIcDoss" and the panel shown, showMainWindow is false and
        // "WinProgMenu" is checked. With front "WinBtmod" while Btmod is closed, the main window
        // is brought forward instead.
        const bool panelInFront = winIcDossShown && front == QLatin1String("WinIcDoss");
        mark.showMainWindow = front != QLatin1String("WinMain") && !panelInFront;
        chosen = QStringLiteral("WinMain");
    }
    mark.checkedEntry = windowMenuEntry(chosen);
    return mark;
}

QString windowMenuEntry(const QString& windowName)
{
    if (windowName == QLatin1String("WinMain"))
        return QStringLiteral("WinProgMenu");
    // For example, "WinClDoss" gives "WinClDossMenu". Any other name, "WinIcDoss" included, gives
    // empty.
    for (const char* tool : {"WinClDoss", "WinAlDoss", "WinBtmod", "WinFncts"}) {
        if (windowName == QLatin1String(tool))
            return windowName + QStringLiteral("Menu");
    }
    return {};
}

QString closeTarget(const QString& front, const ToolWindowsOpen& open, bool winIcDossShown)
{
    const std::pair<bool, const char*> tools[] = {{winIcDossShown, "WinIcDoss"},
                                                  {open.clDoss, "WinClDoss"},
                                                  {open.alDoss, "WinAlDoss"},
                                                  {open.btmod, "WinBtmod"},
                                                  {open.fncts, "WinFncts"}};
    // For example, with front "WinAlDoss" while it is closed, the result is "WinMain". With front
    // "WinIcDoss" while the panel is shown, the result is "WinIcDoss".
    for (const auto& [isOpen, name] : tools) {
        if (front == QLatin1String(name))
            return isOpen ? front : QStringLiteral("WinMain");
    }
    // A front name that is not one of these windows, "WinMain" or empty for instance, is returned
    // as it stands.
    return front;
}

} // namespace Shell
