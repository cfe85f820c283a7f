#pragma once
// The menu bar MenuBar1: one shared action for every entry of the design (so an entry's enabled state and
// check mark are the same in every window), and the menus that each window carrying the bar builds from
// them. Every ordinary window carries the bar's commands and shortcuts, shown as a bar or not, as the one
// menu bar serves whatever window is in front; modal windows and dialogs carry none. It tells its user
// when the bar is about to be used: before a menu opens and before a key with Command is matched against
// the shortcuts. The editing entries act on the focused text field themselves; every other entry runs the
// command bound to its name (AppCommands).

#include "MenuDesign.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;
class QMenuBar;
class QWidget;

namespace Shell {

class MenuBar1 final : public QObject
{
    Q_OBJECT
public:
    // Built on first use; it lives as long as the application.
    static MenuBar1& get();

    // The shared action of an entry (commands, editing entries, Quit); null for a menu or a separator.
    QAction* entry(const QString& name) const;
    // The 31 command entries, in binding order.
    QList<QAction*> commandEntries() const;

    // The command an entry runs; it answers true when handled. One binding per entry.
    void bind(const QString& name, std::function<bool()> handler);
    bool isBound(const QString& name) const { return handlers_.contains(name); }

    // A menu bar for window made of the four menus over the shared actions, reachable from the keyboard:
    // Alt and a title's mnemonic open its menu, F10 the first one.
    QMenuBar* createMenuBar(QWidget* window);
    void installOn(QMainWindow* window);
    // The commands and their shortcuts without a visible bar, so that the window's layout stays as it
    // is. Ordinary windows get them when first shown.
    void carryCommandsOn(QWidget* window);

    // What happens before every use of the bar: the editing entries follow the focused control, then
    // aboutToBeUsed() lets the commands' enabling and check marks be recomputed.
    void prepareForUse();

Q_SIGNALS:
    void aboutToBeUsed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuBar1();
    void updateEditingEntries();
    void edit(const QString& name);

    QList<MenuDesign> design_;
    QHash<QString, QAction*> entries_;
    QHash<QString, std::function<bool()>> handlers_;
};

} // namespace Shell
