/*
 * Describes the menu bar as data. It returns four menus in bar order, each a list of MenuEntry
 * values filled by small helpers. Their texts come from Localisation or from Qt's own translation
 * tables. menuBarTitles gives each title a keyboard mnemonic not taken by an earlier title.
 * commandNames lists the entries that are bound to commands, in binding order.
 */
#include "MenuDesign.h"

#include "Localisation.h"

#include <QCoreApplication>

namespace Shell {

namespace {

// The default shortcut is empty, and MenuBar1 then sets no shortcut for the entry.
MenuEntry command(const char* name, const QString& text, const char* shortcut = "",
                  EntryKind kind = EntryKind::Plain)
{
    return MenuEntry{QLatin1String(name), kind, text, QLatin1String(shortcut), false, false};
}

MenuEntry automatic(const char* name, const QString& literalText, const char* shortcut)
{
    return MenuEntry{QLatin1String(name), EntryKind::Plain, literalText, QLatin1String(shortcut), true, true};
}

MenuEntry editing(const char* name, const QString& text, const char* shortcut)
{
    return MenuEntry{QLatin1String(name), EntryKind::Plain, text, QLatin1String(shortcut), true, false};
}

// The kind can be overridden, as the Help menu does for the separator that goes with its
// application-menu entries.
MenuEntry separator(const char* name, EntryKind kind = EntryKind::Separator)
{
    return MenuEntry{QLatin1String(name), kind, QStringLiteral("-"), QString(), true, true};
}

// The Quit and Undo entries are the platform's, in the user's language: Qt's own tables (qtbase) hold the
// text Qt gives its quit entry, and the one the text fields' context menu gives the undo the Edit menu
// passes on to them. Without a table they stay in English.
QString quitText()
{
    // With no Qt translation installed, translate() hands back the source text, so the entry reads
    // Quit. The leading ampersand makes its first character the mnemonic. The text goes through
    // literalForWidget here because the entry is built as literal, and MenuBar1 leaves it
    // unchanged.
    return QLatin1Char('&') +
           Localisation::literalForWidget(QCoreApplication::translate("QCocoaMenuItem", "Quit"));
}

QString undoText()
{
    // "&Undo" in the QLineEdit context matches the text of the text fields' context menu, so a
    // loaded qtbase translation also supplies its mnemonic.
    return QCoreApplication::translate("QLineEdit", "&Undo");
}

} // namespace

QString productName()
{
    return QStringLiteral("Vorthanel");
}

// The order of the returned list is the order of the bar; createMenuBar pairs each menu with the
// title at the same index.
QList<MenuDesign> menuBarDesign()
{
    using namespace Localisation;
    MenuDesign file{QStringLiteral("FichMenu"), Menu_Fichier(), {}};
    file.entries = {
        command("FichierAddFich", Menu_FichierAddFich(), "Ctrl+O"),
        command("FichierAddDoss", Menu_FichierAddDoss(), "Ctrl+Shift+O"),
        separator("UntitledSeparator1"),
        command("FichierTraiter", Btn_Traiter(), "Ctrl+R"),
        command("FichierStop", Btn_Arreter(), "Ctrl+."),
        separator("UntitledSeparator4"),
        command("FichierCopiSelElts", Menu_FichierCopiSelElts()),
        command("FichierEffSelElts", Menu_FichierEffSelElts()),
        command("FichierAliasSelElts", Menu_FichierAliasSelElts()),
        command("FichierS_LinkSelElts", Menu_FichierS_LinkSelElts()),
        command("FichierInvVisSelElts", Menu_FichierInvVisSelElts()),
        separator("UntitledSeparator3"),
        command("FichierCopiFile", Menu_FichierCopiFich()),
        command("FichierCopiDoss", Menu_FichierCopiDoss()),
        command("FichierEffFich", Menu_FichierEffFich()),
        command("FichierEffDoss", Menu_FichierEffDoss()),
        command("FichierAliasFich", Menu_FichierAliasFich()),
        command("FichierAliasDoss", Menu_FichierAliasDoss()),
        command("FichierS_LinkFich", Menu_FichierS_LinkFich()),
        command("FichierS_LinkDoss", Menu_FichierS_LinkDoss()),
        command("FichierVisiblFile", Menu_FichierVisiblFich()),
        command("FichierVisiblDoss", Menu_FichierVisiblDoss()),
        separator("UntitledSeparator2"),
        MenuEntry{QStringLiteral("FichierQuitter"), EntryKind::Quit, quitText(), QStringLiteral("Ctrl+Q"),
                  true, true},
    };

    MenuDesign edit{QStringLiteral("EditMenu"), Menu_Edit(), {}};
    edit.entries = {
        automatic("EditUndo", undoText(), "Ctrl+Z"),
        separator("UntitledSeparator5"),
        editing("EditCut", Menu_EditCut(), "Ctrl+X"),
        editing("EditCopy", Menu_EditCopy(), "Ctrl+C"),
        editing("EditPaste", Menu_EditPaste(), "Ctrl+V"),
        editing("EditClear", Menu_EditClear(), ""),
        editing("EditSelectAll", Menu_EditSelectAll(), "Ctrl+A"),
        separator("UntitledSeparator"),
        command("ApplePrefs", Menu_Preferences(), "Ctrl+,", EntryKind::Preferences),
    };

    MenuDesign window{QStringLiteral("Menu_WindowMenu"), Menu_Window(), {}};
    window.entries = {
        command("WinTteFenPplan", Menu_WinTteFenPplan()),
        command("WinFermer", Menu_Close(), "Ctrl+W"),
        separator("UntitledSeparator7"),
        command("WinProgMenu", productName()),
        command("WinClDossMenu", Btn_WinCl()),
        command("WinAlDossMenu", Btn_WinAl()),
        command("WinBtmodMenu", Btn_WinBm()),
        command("WinFnctsMenu", Btn_WinFncts()),
    };
    // The fourth Window entry is WinProgMenu, whose text is the product name; marking it literal
    // makes MenuBar1 show it unchanged instead of passing it through
    // Localisation::literalForWidget.
    window.entries[3].literal = true;

    MenuDesign help{QStringLiteral("AideMenu"), Menu_Aide(), {}};
    // Entries of kind ApplicationMenu get AboutRole (AppleApropos) or ApplicationSpecificRole from
    // MenuBar1's roleOf, so on macOS Qt can move them to the application menu.
    help.entries = {
        command("AideAide", Menu_AideAide(), "Ctrl+?"),
        separator("UntitledSeparator0"),
        command("AppleApropos", Menu_AppleApropos(), "", EntryKind::ApplicationMenu),
        command("AppleDon", Btn_FaireDon(), "", EntryKind::ApplicationMenu),
        separator("UntitledSeparator6", EntryKind::ApplicationMenuSeparator),
        command("AppleVMaJ", Menu_AppleVMaJ(), "", EntryKind::ApplicationMenu),
    };

    return {file, edit, window, help};
}

// The first pass looks for an ASCII letter whose capital no earlier title has taken, and the
// second pass, which runs only if the first found none, accepts any letter. For example, titles
// "Fichier", "Edit", "Fenêtre" become "&Fichier", "&Edit", "Fe&nêtre", since F and E are already
// taken when the third title is read. A title with no free letter gets no mnemonic. A literal
// ampersand is doubled so that it shows as itself.
QStringList menuBarTitles(const QStringList& titles)
{
    QString taken;
    QStringList out;
    for (const QString& title : titles) {
        qsizetype mnemonic = -1;
        for (const bool plainOnly : {true, false}) {
            for (qsizetype i = 0; i < title.size() && mnemonic < 0; ++i) {
                const QChar c = title.at(i);
                if (c.isLetter() && (!plainOnly || c.unicode() < 0x80) && !taken.contains(c.toUpper()))
                    mnemonic = i;
            }
        }
        QString shown;
        for (qsizetype i = 0; i < title.size(); ++i) {
            if (i == mnemonic)
                shown += QLatin1Char('&');
            shown += title.at(i);
            if (title.at(i) == QLatin1Char('&'))
                shown += QLatin1Char('&');
        }
        if (mnemonic >= 0)
            taken += title.at(mnemonic).toUpper();
        out.append(shown);
    }
    return out;
}

// The 31 names are every non-separator design entry except the six editing entries and Quit, in an
// order of their own that commandEntries() follows.
QStringList commandNames()
{
    return {QStringLiteral("AppleApropos"),
            QStringLiteral("AideAide"),
            QStringLiteral("AppleVMaJ"),
            QStringLiteral("FichierAddFich"),
            QStringLiteral("FichierStop"),
            QStringLiteral("FichierTraiter"),
            QStringLiteral("FichierAddDoss"),
            QStringLiteral("ApplePrefs"),
            QStringLiteral("AppleDon"),
            QStringLiteral("FichierCopiDoss"),
            QStringLiteral("FichierCopiFile"),
            QStringLiteral("FichierEffFich"),
            QStringLiteral("FichierEffDoss"),
            QStringLiteral("FichierAliasDoss"),
            QStringLiteral("FichierAliasFich"),
            QStringLiteral("FichierS_LinkDoss"),
            QStringLiteral("FichierS_LinkFich"),
            QStringLiteral("FichierAliasSelElts"),
            QStringLiteral("FichierCopiSelElts"),
            QStringLiteral("FichierEffSelElts"),
            QStringLiteral("FichierS_LinkSelElts"),
            QStringLiteral("FichierVisiblFile"),
            QStringLiteral("FichierVisiblDoss"),
            QStringLiteral("WinProgMenu"),
            QStringLiteral("WinClDossMenu"),
            QStringLiteral("FichierInvVisSelElts"),
            QStringLiteral("WinTteFenPplan"),
            QStringLiteral("WinAlDossMenu"),
            QStringLiteral("WinBtmodMenu"),
            QStringLiteral("WinFermer"),
            QStringLiteral("WinFnctsMenu")};
}

} // namespace Shell
