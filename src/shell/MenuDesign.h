#pragma once
// The design of the menu bar MenuBar1 as data: its four menus and every entry with its name, kind, text,
// shortcut and automatic enabling, and the 31 command entries in the order they are bound. Building the
// widgets from it is MenuBar1's; what each command does is AppCommands'.

#include <QList>
#include <QString>
#include <QStringList>

namespace Shell {

enum class EntryKind {
    Plain,
    Separator,
    ApplicationMenu,          // shown in the application menu where the platform has one
    ApplicationMenuSeparator, // a separator that goes along with its application-menu neighbours
    Preferences,
    Quit,
};

struct MenuEntry
{
    QString name;
    EntryKind kind = EntryKind::Plain;
    QString text;     // as shown; a literal keeps its "&" mnemonic, a localised text is taken as it stands
    QString shortcut; // Qt's portable form ("Ctrl+Shift+O"); Command is Ctrl; empty for none
    bool autoEnable = true;
    bool literal = false;

    bool isSeparator() const
    {
        return kind == EntryKind::Separator || kind == EntryKind::ApplicationMenuSeparator;
    }
};

struct MenuDesign
{
    QString name;
    QString title;
    QList<MenuEntry> entries;
};

// The four menus in bar order: File, Edit, Window, Help; texts looked up in the current language.
QList<MenuDesign> menuBarDesign();

// The menu titles as the bar takes them: each "&" of a title doubled, and a mnemonic (Alt and the letter)
// on the first letter of each title that no title before it took. Letters A to Z come first: one with an
// accent cannot be typed with Alt on every keyboard. A title without a free letter gets none.
QStringList menuBarTitles(const QStringList& titles);

// The entries bound to a command, in binding order (the order of App's command handlers).
QStringList commandNames();

// The product name, shown as itself in every language (the main window's Window-menu entry).
QString productName();

} // namespace Shell
