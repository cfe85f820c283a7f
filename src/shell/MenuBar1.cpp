/*
 * Builds one shared QAction per non-separator entry of the design at first use and keeps them in
 * entries_ by name. Each action runs either the in-file editing code or a handler supplied later
 * through bind(). Windows get menus over those same actions through createMenuBar, or carry them
 * without a bar through carryCommandsOn, which the application-wide event filter applies to
 * ordinary windows when they are shown. Both paths set a window property that the filter reads
 * later: before a menu opens, and before a Ctrl key in a marked window is matched against the
 * shortcuts, prepareForUse refreshes the editing entries from the focused text control and then
 * emits aboutToBeUsed.
 */
#include "MenuBar1.h"

#include "Localisation.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

namespace Shell {

namespace {

// Marks the windows that carry the bar, whose keys may be its shortcuts.
constexpr char kCarriesMenuBar[] = "vorthanelMenuBar1";

// A window that the one menu bar serves while it is in front: not a dialog, a popup or a modal window.
bool isOrdinaryWindow(const QWidget* w)
{
    // windowType() compares the exact type, so dialogs, tool windows and popups fail here, and the
    // modality test also turns away window-modal and application-modal windows.
    return w->isWindow() && w->windowType() == Qt::Window && w->windowModality() == Qt::NonModal;
}

// The five entries that may carry the Window menu's check mark.
QString windowMenuEntryName(const QString& name)
{
    // Answers the name itself for one of the five and an empty string otherwise; callers only test
    // emptiness, so it works as a membership test.
    for (const char* window :
         {"WinProgMenu", "WinClDossMenu", "WinAlDossMenu", "WinBtmodMenu", "WinFnctsMenu"}) {
        if (name == QLatin1String(window))
            return name;
    }
    return {};
}

// These six names are routed to edit() instead of a handler, and bind() refuses them.
bool isEditingEntry(const QString& name)
{
    return name == QLatin1String("EditUndo") || name == QLatin1String("EditCut") ||
           name == QLatin1String("EditCopy") || name == QLatin1String("EditPaste") ||
           name == QLatin1String("EditClear") || name == QLatin1String("EditSelectAll");
}

// Qt uses these roles on platforms with an application menu (macOS) to move Quit, Preferences and
// About there; Plain entries and separators keep NoRole.
QAction::MenuRole roleOf(const MenuEntry& e)
{
    switch (e.kind) {
    case EntryKind::Quit:
        return QAction::QuitRole;
    case EntryKind::Preferences:
        return QAction::PreferencesRole;
    case EntryKind::ApplicationMenu:
        return e.name == QLatin1String("AppleApropos") ? QAction::AboutRole
                                                       : QAction::ApplicationSpecificRole;
    default:
        return QAction::NoRole;
    }
}

// What the editing entries can do with the focused control, as the menu framework would offer them.
struct EditingState
{
    bool undo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool clear = false;
    bool selectAll = false;
};

// Cut and copy of a QLineEdit also need the Normal echo mode, so a password field never offers
// them. Paste needs only a writable field, and Select All needs some text. For example, a
// read-only line edit in Normal mode with a selection gets copy and selectAll only. No focus, or a
// focused widget of any other class, leaves every flag false.
EditingState editingStateOf(QWidget* focus)
{
    EditingState s;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        const bool writable = !line->isReadOnly();
        const bool shown = line->echoMode() == QLineEdit::Normal;
        const bool selection = line->hasSelectedText();
        s = {writable && line->isUndoAvailable(),
             writable && selection && shown,
             selection && shown,
             writable,
             writable && selection,
             !line->text().isEmpty()};
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        const bool writable = !text->isReadOnly();
        const bool selection = text->textCursor().hasSelection();
        s = {writable && text->document()->isUndoAvailable(),
             writable && selection,
             selection,
             writable,
             writable && selection,
             !text->document()->isEmpty()};
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        const bool writable = !plain->isReadOnly();
        const bool selection = plain->textCursor().hasSelection();
        s = {writable && plain->document()->isUndoAvailable(),
             writable && selection,
             selection,
             writable,
             writable && selection,
             !plain->document()->isEmpty()};
    }
    return s;
}

// EditClear and any other name fall through and do nothing; edit() handles Clear itself.
template <class Edit> void editText(Edit* e, const QString& name)
{
    if (name == QLatin1String("EditUndo"))
        e->undo();
    else if (name == QLatin1String("EditCut"))
        e->cut();
    else if (name == QLatin1String("EditCopy"))
        e->copy();
    else if (name == QLatin1String("EditPaste"))
        e->paste();
    else if (name == QLatin1String("EditSelectAll"))
        e->selectAll();
}

} // namespace

// The static pointer is never deleted here; the constructor parents the object to the application
// instance, which must already exist because it also installs the filter on qApp.
MenuBar1& MenuBar1::get()
{
    static MenuBar1* bar = new MenuBar1;
    return *bar;
}

MenuBar1::MenuBar1() : QObject(QCoreApplication::instance()), design_(menuBarDesign())
{
    for (const MenuDesign& menu : std::as_const(design_)) {
        for (const MenuEntry& e : menu.entries) {
            if (e.isSeparator())
                continue;
            // Entries marked literal keep their text as is, and the rest go through
            // Localisation::literalForWidget.
            auto* action = new QAction(e.literal ? e.text : Localisation::literalForWidget(e.text), this);
            action->setObjectName(e.name);
            action->setMenuRole(roleOf(e));
            // PortableText parses strings such as "Ctrl+O" independently of the user's locale; on
            // macOS, Qt maps Ctrl to Command.
            if (!e.shortcut.isEmpty())
                action->setShortcut(QKeySequence(e.shortcut, QKeySequence::PortableText));
            // The shortcuts are the windows' that carry the bar; the check marks are the Window menu's.
            action->setShortcutContext(Qt::WindowShortcut);
            if (!windowMenuEntryName(e.name).isEmpty())
                action->setCheckable(true);
            // The name is copied into each lambda by value, so the slot keeps it after the loop
            // moves on.
            const QString name = e.name;
            if (isEditingEntry(name)) {
                connect(action, &QAction::triggered, this, [this, name] { edit(name); });
            } else {
                connect(action, &QAction::triggered, this, [this, name] {
                    // An unbound name yields an empty std::function, which tests false, so its
                    // entry does nothing; the handler's bool answer is not used here.
                    if (const auto handler = handlers_.value(name))
                        handler();
                });
            }
            entries_.insert(name, action);
        }
    }
    // Application-wide, so Show and ShortcutOverride reach the filter from every widget of every
    // window.
    qApp->installEventFilter(this);
}

QAction* MenuBar1::entry(const QString& name) const
{
    return entries_.value(name);
}

QList<QAction*> MenuBar1::commandEntries() const
{
    QList<QAction*> list;
    // Every name in commandNames() is a design entry, so each lookup finds an action.
    for (const QString& name : commandNames())
        list.append(entries_.value(name));
    return list;
}

void MenuBar1::bind(const QString& name, std::function<bool()> handler)
{
    // Unknown names and editing entries are ignored silently, and a second bind for a name
    // replaces the first.
    if (entries_.contains(name) && !isEditingEntry(name))
        handlers_.insert(name, std::move(handler));
}

QMenuBar* MenuBar1::createMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    QStringList titles;
    for (const MenuDesign& design : std::as_const(design_))
        titles.append(design.title);
    // menuBarTitles returns one title per input in the same order, so index i still matches
    // design_ at i.
    titles = menuBarTitles(titles);
    for (qsizetype i = 0; i < design_.size(); ++i) {
        const MenuDesign& design = design_.at(i);
        QMenu* menu = bar->addMenu(titles.at(i));
        menu->setObjectName(design.name);
        // Every menu of every bar refreshes enabled states and check marks just before it opens.
        connect(menu, &QMenu::aboutToShow, this, &MenuBar1::prepareForUse);
        for (const MenuEntry& e : design.entries) {
            if (e.isSeparator())
                menu->addSeparator()->setObjectName(e.name);
            else
                menu->addAction(entries_.value(e.name));
        }
    }
    // F10 opens the first menu, as on the Linux desktops; the titles' mnemonics are the bar's own.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar);
    connect(f10, &QShortcut::activated, bar, [bar] {
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().constFirst());
    });
    // The marker stops carryCommandsOn from adding the actions a second time, and lets the
    // ShortcutOverride path recognise this window.
    window->setProperty(kCarriesMenuBar, true);
    return bar;
}

void MenuBar1::installOn(QMainWindow* window)
{
    window->setMenuBar(createMenuBar(window));
}

void MenuBar1::carryCommandsOn(QWidget* window)
{
    // Show arrives on every showing of a window, so the marker is what keeps its actions from
    // being added again.
    if (window->property(kCarriesMenuBar).toBool())
        return;
    window->addActions(entries_.values());
    window->setProperty(kCarriesMenuBar, true);
}

void MenuBar1::prepareForUse()
{
    updateEditingEntries();
    Q_EMIT aboutToBeUsed();
}

bool MenuBar1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && isOrdinaryWindow(widget))
            carryCommandsOn(widget);
        return QObject::eventFilter(watched, event);
    }
    // Sent to the focused control before the key is matched against the shortcuts: a shortcut then never
    // runs a command that its menu would show disabled.
    if (event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The event may target a non-widget object, in which case the active window stands in.
        QWidget* window = widget ? widget->window() : QApplication::activeWindow();
        if (window && window->property(kCarriesMenuBar).toBool())
            prepareForUse();
    }
    return QObject::eventFilter(watched, event);
}

void MenuBar1::updateEditingEntries()
{
    const EditingState s = editingStateOf(QApplication::focusWidget());
    entries_.value(QStringLiteral("EditUndo"))->setEnabled(s.undo);
    entries_.value(QStringLiteral("EditCut"))->setEnabled(s.cut);
    entries_.value(QStringLiteral("EditCopy"))->setEnabled(s.copy);
    entries_.value(QStringLiteral("EditPaste"))->setEnabled(s.paste);
    entries_.value(QStringLiteral("EditClear"))->setEnabled(s.clear);
    entries_.value(QStringLiteral("EditSelectAll"))->setEnabled(s.selectAll);
}

void MenuBar1::edit(const QString& name)
{
    QWidget* focus = QApplication::focusWidget();
    // Recomputed when the entry fires, from the control focused at that moment.
    const EditingState s = editingStateOf(focus);
    if (name == QLatin1String("EditClear")) {
        // QLineEdit::del() removes the character after the cursor when nothing is selected, so
        // Clear is refused without a writable selection.
        if (!s.clear)
            return;
        if (auto* line = qobject_cast<QLineEdit*>(focus))
            line->del();
        else if (auto* text = qobject_cast<QTextEdit*>(focus))
            text->textCursor().removeSelectedText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
            plain->textCursor().removeSelectedText();
        return;
    }
    // The remaining editing names go to whichever of the three text classes has focus, and any
    // other focus does nothing.
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        editText(line, name);
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        editText(text, name);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        editText(plain, name);
}

} // namespace Shell
