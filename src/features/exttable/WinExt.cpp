/*
 * Shows the extension table as one shared dialog. get() creates it the first time and keeps it in
 * a QPointer, so a window that was deleted is built again. openOn or showModal bind it to a table
 * and a prefs record, then Event_Opening places it, fills the list from the table and restores the
 * column widths. The buttons only change the list; Ok runs the ExtRules check through ListRows and
 * writes the rows back with ReCreerTabExt before closing. Every close goes through closeEvent,
 * which saves sort, widths and geometry into the prefs and then unbinds both, so isOpen() turns
 * false.
 */
#include "WinExt.h"

#include "BlockLabel.h"
#include "Dialogs.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FrameUi.h"
#include "Localisation.h"
#include "Seams.h"
#include "WindowUtilities.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// The controls' rectangles below are in this size's coordinates; their locks keep each one tied to
// its sides when the window is resized.
constexpr QSize kDesignedSize(260, 500);

// The drop highlight: black at 70 % transparency with rounded corners, over the list.
class DropHighlight final : public QWidget
{
public:
    // The highlight lets mouse events through and takes no focus, so the list underneath keeps
    // handling the drag and the drop.
    explicit DropHighlight(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setEnabled(false);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        // An alpha of 77 out of 255 is about 30 % opaque.
        p.fillPath(path, QColor(0, 0, 0, 77));
    }
};

// The window's list as the Ok check reads and edits it: display order, cells as shown.
class ListRows final : public ExtRules::RowList
{
public:
    // ListRows holds the list without owning it and is used only during one Ok check; removing a
    // row through it removes it from the window's list.
    explicit ListRows(ExtListBox* list) : list_(list) {}
    int rowCount() const override { return list_->rowCount(); }
    ExtRules::ExtRow row(int index) const override { return list_->row(index); }
    void removeRow(int index) override { list_->removeRowAt(index); }

private:
    ExtListBox* list_;
};

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& helpTag)
{
    auto* b = new QPushButton(caption, parent);
    // Without autoDefault, Return triggers only Ok, which is made the default button below.
    b->setAutoDefault(false);
    if (!helpTag.isEmpty())
        b->setToolTip(helpTag);
    return b;
}

// The number a font-table entry holds ("12", "+3"); 0 when it holds none.
int entryNumber(const QString& entry)
{
    // For example, " +3 " gives 3, and "Auto" fails to parse and gives 0.
    bool ok = false;
    const int n = entry.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// This record is used while no caller's prefs are bound, so prefs() always has a record to read
// and write; nothing written here reaches a caller.
ExtWindow::WinExtPrefs& unboundPrefs()
{
    static ExtWindow::WinExtPrefs prefs;
    return prefs;
}

QPointer<WinExt>& theWinExt()
{
    static QPointer<WinExt> w;
    return w;
}

} // namespace

WinExt* WinExt::get()
{
    // The QPointer becomes null when the window is deleted, so the next call builds a new one.
    if (!theWinExt())
        theWinExt() = new WinExt();
    return theWinExt();
}

WinExt* WinExt::instanceIfExists()
{
    return theWinExt();
}

WinExt::WinExt(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Localisation::GrBoxExt());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(ExtWindow::kMinWidth, ExtWindow::kMinHeight);
    resize(kDesignedSize);

    // Each control gets its rectangle in designed coordinates and the sides (left, top, right,
    // bottom) it stays attached to.
    const auto place = [](QWidget* w, const QRect& designed, Fncts::Locks locks) {
        w->setGeometry(designed);
        Fncts::SetLocks(w, locks);
    };
    ListBoxTabExt = new ExtListBox(this);
    ListBoxTabExt->setHeaderLabels(Localisation::ListBoxExtTitre().split(u'\t'));
    place(ListBoxTabExt, QRect(20, 14, 220, 410), {true, true, true, true});
    PushButtValFerme = makeButton(this, Localisation::Btn_Ok(), Localisation::Btn_OkWinExt_HT());
    PushButtValFerme->setDefault(true);
    place(PushButtValFerme, QRect(140, 460, 100, 20), {false, false, true, true});
    PushButtAnnuler = makeButton(this, Localisation::Btn_Annuler(), QString());
    place(PushButtAnnuler, QRect(28, 460, 100, 20), {false, false, true, true});
    PushButtAddExt = makeButton(this, QStringLiteral("+"), Localisation::Btn_AddFich_HT());
    place(PushButtAddExt, QRect(214, 429, 26, 20), {false, false, true, true});
    PushButtDelExt = makeButton(this, QStringLiteral("-"), Localisation::Btn_Del_HT());
    place(PushButtDelExt, QRect(185, 429, 26, 20), {false, false, true, true});
    PushButtDefTab = makeButton(this, QStringLiteral("☷"), Localisation::Btn_DefTab_HT());
    place(PushButtDefTab, QRect(20, 429, 26, 20), {true, false, false, true});
    CanvDrag = new DropHighlight(this);
    // A negative width hides the highlight and parks it at its small top-left place.
    AffCanvDrag(0, 18, -1, -1, true, true, false, false);

    setTabOrder(ListBoxTabExt, PushButtValFerme);
    setTabOrder(PushButtValFerme, PushButtAnnuler);
    setTabOrder(PushButtAnnuler, PushButtAddExt);
    setTabOrder(PushButtAddExt, PushButtDelExt);
    setTabOrder(PushButtDelExt, PushButtDefTab);

    connect(PushButtValFerme, &QPushButton::clicked, this, &WinExt::PushButtValFerme_Pressed);
    connect(PushButtAnnuler, &QPushButton::clicked, this, &WinExt::PushButtAnnuler_Pressed);
    connect(PushButtAddExt, &QPushButton::clicked, this, &WinExt::PushButtAddExt_Pressed);
    connect(PushButtDelExt, &QPushButton::clicked, this, &WinExt::PushButtDelExt_Pressed);
    connect(PushButtDefTab, &QPushButton::clicked, this, &WinExt::PushButtDefTab_Pressed);
    connect(ListBoxTabExt, &ExtListBox::dragEntered, this, &WinExt::ListBoxTabExt_DragEnter);
    connect(ListBoxTabExt, &ExtListBox::dragLeft, this,
            [this] { AffCanvDrag(0, 0, -1, -1, false, false, false, false); });
    connect(ListBoxTabExt, &ExtListBox::dropped, this, &WinExt::ListBoxTabExt_DropObject);

    Fncts::BlockLabelSet* blocking = Fncts::AttachBlockUi(this);
    blocking->opening();
    LabBlockUI = blocking->member(0);
    Fncts::InstallCloseKey(this, [this] { PushButtAnnuler_Pressed(); });
}

ExtWindow::WinExtPrefs& WinExt::prefs()
{
    return prefs_ ? *prefs_ : unboundPrefs();
}

void WinExt::openOn(ExtTable& table, ExtWindow::WinExtPrefs& prefs)
{
    table_ = &table;
    // Both must be set before Event_Opening, which reads the table and the prefs.
    prefs_ = &prefs;
    Event_Opening();
    // Unlike exec() in showModal, show() returns at once while the window still blocks the rest of
    // the program.
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
}

void WinExt::showModal(ExtTable& table, ExtWindow::WinExtPrefs& prefs)
{
    WinExt* w = get();
    w->table_ = &table;
    w->prefs_ = &prefs;
    w->Event_Opening();
    // exec() returns only when closeEvent ends the dialog with done().
    w->exec();
}

void WinExt::Event_Opening()
{
    Fncts::DecPosCtrl(this);
    // The menu flag is saved here, kept down while the window is up, and restored in closeEvent.
    DrapMenuTemp = Fncts::DrapMenu;
    Fncts::DrapMenu = false;

    ExtWindow::WinExtPrefs& prefs = this->prefs();
    const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
    // When no screen is reported, an empty size is passed on to openingRect.
    const QSize display = screens.isEmpty() ? QSize() : screens.first().geometry.size();
    // The corrected rectangle is written back into the prefs, so the adjusted place is the one
    // remembered.
    prefs.WExtPos = ExtWindow::openingRect(prefs.WExtPos, display);
    setGeometry(prefs.WExtPos);

    Q_EMIT openChanged(true);

    // Each showing starts from a list as designed.
    applyListFont();
    // The designed widths are applied before filling, then read back below as
    // DefLargeColListTabExt, the value that Option with "+" restores.
    ListBoxTabExt->setColumnWidthsText(QString::fromLatin1(ExtWindow::kDesignedWidths));
    // With no table bound, an empty table is shown, which gives an empty list.
    const ExtTable shown = table_ ? *table_ : ExtTable{};
    AfficherTabExt(shown.TabExt, shown.TabType, shown.TabCreat);
    DefLargeColListTabExt = ListBoxTabExt->columnWidthsText();
    // At the first opening, the remembered widths take the designed ones; after that, the
    // remembered widths replace the designed ones.
    if (prefs.LargeColListTabExt.isEmpty())
        prefs.LargeColListTabExt = DefLargeColListTabExt;
    else
        ListBoxTabExt->setColumnWidthsText(prefs.LargeColListTabExt);
    AffCanvDrag(0, 0, -1, -1, false, false, false, false);
}

void WinExt::applyListFont()
{
    const ExtWindow::WinExtPrefs& prefs = this->prefs();
    const int nameIndex = prefs.IndLstBxFont[0];
    const int sizeIndex = prefs.IndLstBxFont[1];
    const int heightIndex = prefs.IndLstBxFont[2];
    QString family;
    // Index 0 or one outside the table leaves the family empty; the size and extra height likewise
    // stay 0, and these values go to setRowFont unchanged.
    if (nameIndex > 0 && nameIndex < Fncts::TabFontNoms.size())
        family = Fncts::TabFontNoms.at(nameIndex).mid(1); // the entry's first character is its class mark
    int size = 0;
    if (sizeIndex > 0 && sizeIndex < Fncts::TabFontTailles.size())
        size = entryNumber(Fncts::TabFontTailles.at(sizeIndex));
    int extra = 0;
    if (heightIndex > 0 && heightIndex < Fncts::TabFontHauts.size())
        extra = entryNumber(Fncts::TabFontHauts.at(heightIndex));
    ListBoxTabExt->setRowFont(family, size, extra);
}

void WinExt::AfficherTabExt(const QStringList& exts, const QStringList& types, const QStringList& creators)
{
    ExtWindow::WinExtPrefs& prefs = this->prefs();
    ListBoxTabExt->clear();
    for (const ExtRules::ExtRow& r : ExtRules::rowsOf(ExtTable{exts, types, creators}))
        ListBoxTabExt->addRow(r);
    // The remembered sort column is clamped and written back before sorting, so a stored value out
    // of range is replaced for good.
    prefs.ColTriListTabExt = ExtWindow::clampSortColumn(prefs.ColTriListTabExt);
    ListBoxTabExt->sortBy(prefs.ColTriListTabExt, prefs.SortTriListTabExt);
}

void WinExt::AddLigne(const Platform::FileItem& item)
{
    Platform::FileItem chosen = item;
    // With a null item, the user is asked for a file, starting at the remembered item; cancelling
    // adds no row.
    if (chosen.isNull()) {
        chosen = Fncts::MyDialogLoad(prefs().DerEltSelect, Localisation::Txt_SelectFichier(), QString(),
                                     nullptr, true);
        if (chosen.isNull())
            return;
    }
    // The new row gets only the extension, with type and creator empty, and the cell at column 0
    // of the row at index rowCount()-1 is opened for editing.
    ListBoxTabExt->addRow({ExtWindow::itemExtension(chosen), QString(), QString()});
    ListBoxTabExt->editCell(ListBoxTabExt->rowCount() - 1, 0);
}

void WinExt::ReCreerTabExt()
{
    // With no table bound, there is nothing to write the rows to.
    if (!table_)
        return;
    QList<ExtRules::ExtRow> rows;
    for (int i = 0; i < ListBoxTabExt->rowCount(); ++i)
        rows.append(ListBoxTabExt->row(i));
    *table_ = ExtRules::tableOf(rows);
}

void WinExt::AffCanvDrag(int left, int top, int width, int height, bool lockLeft, bool lockTop,
                         bool lockRight, bool lockBottom)
{
    // A negative width or height hides the highlight and resets it to a 16 by 16 rectangle at (0,
    // 18) locked top-left, the same state the constructor sets.
    if (width < 0 || height < 0) {
        CanvDrag->hide();
        CanvDrag->setGeometry(0, 18, 16, 16);
        Fncts::SetLocks(CanvDrag, {true, true, false, false});
        return;
    }
    CanvDrag->setGeometry(left, top, width, height);
    Fncts::SetLocks(CanvDrag, {lockLeft, lockTop, lockRight, lockBottom});
    // The highlight is raised because the list was created before it and would otherwise cover it.
    CanvDrag->raise();
    CanvDrag->show();
}

int WinExt::askUser(const QString& message, const QString& explanation, const QString& action,
                    const QString& cancel, const QString& alternate)
{
    return Fncts::MyDialogBox(message, explanation, action, cancel, alternate, Fncts::IconNote, nullptr,
                              true);
}

void WinExt::PushButtAddExt_Pressed()
{
    // Holding Option with the shortcut key resets the column widths to the designed ones instead
    // of adding a row.
    if (Platform::modifiers().current().option && Fncts::KbAsyncShCutKey()) {
        ListBoxTabExt->setColumnWidthsText(DefLargeColListTabExt);
        return;
    }
    AddLigne(Platform::FileItem());
}

void WinExt::PushButtDelExt_Pressed()
{
    // The pending edit is committed before any row is removed, so a row still being typed in is
    // removed with its text and the indexes stay valid.
    ListBoxTabExt->commitPendingEdit();
    int c = -1;
    // Rows are visited from the bottom, so removing one doesn't shift the rows still to visit. c
    // tracks the row after the selection: the first (lowest) removal sets it, and each removal
    // above it moves it up by one. For example, with rows 2 and 5 selected out of 7, c goes 5 then
    // 4, and row 4 is now the old row 6.
    for (int r = ListBoxTabExt->rowCount() - 1; r >= 0; --r) {
        if (!ListBoxTabExt->topLevelItem(r)->isSelected())
            continue;
        ListBoxTabExt->removeRowAt(r);
        c = c == -1 ? r : c - 1;
    }
    // With nothing selected, nothing is removed and there is one beep.
    if (c == -1) {
        Fncts::BeepNbT(1);
        return;
    }
    Fncts::PlayT(Fncts::Whit(), false);
    ListBoxTabExt->clearSelection();
    // When the removed rows were at the end, the new last row is selected; an empty list ends with
    // nothing selected.
    const int next = std::min(c, ListBoxTabExt->rowCount() - 1);
    if (next >= 0) {
        QTreeWidgetItem* item = ListBoxTabExt->topLevelItem(next);
        ListBoxTabExt->setCurrentItem(item);
        item->setSelected(true);
    }
}

void WinExt::PushButtDefTab_Pressed()
{
    Fncts::BeepNbT(1);
    const int answer = askUser(Localisation::Txt_ResetListExt(), QString(), Localisation::Btn_ResetList(),
                               Localisation::Btn_Annuler(), QString());
    // Only the action button resets, and the defaults go into the list only; the table itself is
    // untouched until Ok.
    if (answer == Platform::DiagAction)
        AfficherTabExt(RetDefTabExt(0), RetDefTabExt(1), RetDefTabExt(2));
}

void WinExt::PushButtValFerme_Pressed()
{
    // A cell still being typed in counts as typed.
    ListBoxTabExt->commitPendingEdit();
    // ListRows gives the check the rows in display order, and the check may remove some of them
    // through it.
    ListRows rows(ListBoxTabExt);
    const ExtRules::OkTexts texts{Localisation::Txt_CombiPasConf(), Localisation::Txt_CombiExisteDeja(),
                                  Localisation::ListBoxExtTitre(), Localisation::Btn_Supp(),
                                  Localisation::Btn_Edit()};
    const ExtRules::OkResult result =
        ExtRules::checkRowsOnOk(rows, texts, [this](const ExtRules::OkQuestion& q) {
            Fncts::BeepNbT(1);
            return askUser(q.message, q.explanation, q.actionCaption, q.cancelCaption, q.alternateCaption);
        });
    // When the check refuses, the window stays open and column 1 of the row the check points to is
    // opened for editing.
    if (!result.accepted) {
        ListBoxTabExt->editCell(result.editRow, 1);
        return;
    }
    // The table is written only after the check has accepted the rows.
    ReCreerTabExt();
    close();
}

void WinExt::PushButtAnnuler_Pressed()
{
    close();
}

void WinExt::reject()
{
    // Esc and the base class's rejects go to Annuler, so they reach closeEvent through close()
    // without writing the table.
    PushButtAnnuler_Pressed();
}

void WinExt::closeEvent(QCloseEvent* event)
{
    // Any close but Ok's (the close box, Esc, Ctrl+W) is Annuler's: the working copy is dropped unchecked.
    if (!isOpen()) {
        // When the window is already unbound (closed, or never opened), the close is accepted with
        // nothing to save.
        event->accept();
        return;
    }
    // prefs_ is set and cleared together with table_, so it is non-null here.
    ExtWindow::WinExtPrefs& prefs = *prefs_;
    prefs.ColTriListTabExt = ExtWindow::clampSortColumn(ListBoxTabExt->sortColumn());
    prefs.SortTriListTabExt = ListBoxTabExt->sortAscending();
    prefs.LargeColListTabExt = ListBoxTabExt->columnWidthsText();
    prefs.WExtPos = geometry();
    Q_EMIT openChanged(false);
    // Puts back the menu flag that Event_Opening saved.
    Fncts::DrapMenu = DrapMenuTemp;
    Fncts::WAcrashWinClose(this);
    // Unbinding turns isOpen() false, so a later close event is accepted at once without saving
    // again.
    table_ = nullptr;
    prefs_ = nullptr;
    event->accept();
    // Ends exec() and hides; the base closeEvent would call reject(), which is Annuler here.
    QDialog::done(QDialog::Accepted);
}

void WinExt::ListBoxTabExt_DragEnter(QDragEnterEvent* event)
{
    // The drag is refused when "+" is disabled or when dragEnterAccepts rejects the dragged URLs.
    if (!ExtWindow::dragEnterAccepts(PushButtAddExt->isEnabled(), event->mimeData()->urls())) {
        event->ignore();
        return;
    }
    const QRect target = ListBoxTabExt->geometry();
    // The highlight covers the list exactly and is locked to all four sides, so it follows the
    // list when the window is resized.
    AffCanvDrag(target.x(), target.y(), target.width(), target.height(), true, true, true, true);
    event->acceptProposedAction();
}

void WinExt::ListBoxTabExt_DropObject(QDropEvent* event)
{
    // The highlight is hidden first, whatever the outcome of the drop.
    AffCanvDrag(0, 0, -1, -1, false, false, false, false);
    if (!PushButtAddExt->isEnabled()) {
        Fncts::BeepNbT(1);
        event->ignore();
        return;
    }
    const ExtWindow::DropPlan plan = ExtWindow::planDrop(event->mimeData()->urls());
    // Each accepted item adds a row and starts editing it; all skipped items together give a
    // single beep.
    for (const Platform::FileItem& item : plan.toAdd)
        AddLigne(item);
    if (plan.skipped > 0)
        Fncts::BeepNbT(1);
    event->acceptProposedAction();
}
