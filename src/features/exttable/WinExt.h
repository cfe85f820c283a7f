#pragma once
// The extension table window: a movable-modal editor of a working copy of the table. It fills its list
// from the table when it opens, checks every row on Ok and only then writes the table back; it remembers
// its place, sort and column widths. The rules it applies are ExtTableRules'; the caller owns the state.

#include "ExtListBox.h"
#include "ExtTable.h"
#include "ExtWindowLogic.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class WinExt : public QDialog
{
    Q_OBJECT

public:
    static WinExt* get();
    static WinExt* instanceIfExists();

    // Shows the window modally over the table and the window's remembered values, and returns at once;
    // finished() comes when it has closed. Both must outlive the showing.
    void openOn(ExtTable& table, ExtWindow::WinExtPrefs& prefs);
    // Shows it and waits until it has closed.
    static void showModal(ExtTable& table, ExtWindow::WinExtPrefs& prefs);

    bool isOpen() const { return table_ != nullptr; }

    // Replaces the rows by the three lists (as many rows as the shortest) and sorts them as remembered.
    void AfficherTabExt(const QStringList& exts, const QStringList& types, const QStringList& creators);
    // Adds a row for item (or for a file the user chooses when item is null) and edits its extension.
    void AddLigne(const Platform::FileItem& item);
    // The table made of the rows, in display order.
    void ReCreerTabExt();

    // The window's copy of the drop highlight; a negative width or height hides it.
    void AffCanvDrag(int left, int top, int width, int height, bool lockLeft, bool lockTop, bool lockRight,
                     bool lockBottom);

    // Controls, by their names.
    ExtListBox* ListBoxTabExt = nullptr;
    QPushButton* PushButtValFerme = nullptr;
    QPushButton* PushButtAnnuler = nullptr;
    QLabel* LabBlockUI = nullptr;
    QPushButton* PushButtAddExt = nullptr;
    QPushButton* PushButtDelExt = nullptr;
    QPushButton* PushButtDefTab = nullptr;
    QWidget* CanvDrag = nullptr;

    // The designed column widths, as the list reported them at the last opening.
    QString DefLargeColListTabExt;

Q_SIGNALS:
    // The main window's "☰" segment follows it: selected while the window is open.
    void openChanged(bool open);

public Q_SLOTS:
    void PushButtValFerme_Pressed();
    void PushButtAnnuler_Pressed();
    void PushButtAddExt_Pressed();
    void PushButtDelExt_Pressed();
    void PushButtDefTab_Pressed();
    // Esc is the Annuler button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit WinExt(QWidget* parent = nullptr);
    void Event_Opening();
    void applyListFont();
    void ListBoxTabExt_DragEnter(QDragEnterEvent* event);
    void ListBoxTabExt_DropObject(QDropEvent* event);
    int askUser(const QString& message, const QString& explanation, const QString& action,
                const QString& cancel, const QString& alternate);
    ExtWindow::WinExtPrefs& prefs();

    ExtTable* table_ = nullptr;
    ExtWindow::WinExtPrefs* prefs_ = nullptr;
    bool DrapMenuTemp = false;
};
