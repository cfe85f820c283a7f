/*
 * Connects the window-frame rules to Qt widgets. Control locks and kinds live as dynamic
 * properties, locked children follow their parent's resizes, and dialogs and flagged windows are
 * kept on the free screen area when shown. It also tracks the order in which windows are activated
 * and supplies the Qt WindowFrameHooks and FontSource. InstallWindowFrame installs the hooks, the
 * font source and an application-wide Show filter, each only once; KeepOnFreeArea and
 * RegisterWindow call it first. SetLocks stores a bit mask on the control and, for the first
 * locked child, records the parent's size and installs a resize filter.
 */
#include "FrameUi.h"

#include "BlockUi.h"
#include "FontTables.h"
#include "FrameDevCheck.h"
#include "Seams.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QWidget>
#include <QWindow>

namespace Fncts {

namespace {

// These dynamic properties hold all of this file's per-widget state on the widgets themselves.
const char LocksProperty[] = "vorthanelLocks";
const char AnchorSizeProperty[] = "vorthanelAnchorSize";
const char KindProperty[] = "vorthanelCtrlKind";
const char PlacedProperty[] = "vorthanelDecPosCtrlDone";
// The object name a cover label must carry for cover and uncover to find it.
const char CoverName[] = "LabBlockUI1";
const char FreeAreaProperty[] = "vorthanelKeepOnFreeArea";

int lockBits(const Locks& l)
{
    // Left is 1, top 2, right 4, bottom 8; for example, left and bottom give 9.
    return (l.left ? 1 : 0) | (l.top ? 2 : 0) | (l.right ? 4 : 0) | (l.bottom ? 8 : 0);
}

QWidget* widget(QObject* o)
{
    return qobject_cast<QWidget*>(o);
}

// Moves the locked children of parent, but placed, by the change of its size since they were last placed.
void followParent(QWidget* parent, const QWidget* placed = nullptr)
{
    // The new size is stored even when nothing moves, so the next change is measured from here.
    const QSize before = parent->property(AnchorSizeProperty).toSize();
    const QSize now = parent->size();
    parent->setProperty(AnchorSizeProperty, now);
    if (before == now)
        return;
    for (QObject* child : parent->children()) {
        QWidget* w = widget(child);
        // Skips windows, controls never locked, and placed, which SetLocks is positioning for the
        // new size already.
        if (w && w != placed && !w->isWindow() && w->property(LocksProperty).isValid())
            w->setGeometry(anchoredRect(w->geometry(), before, now, GetLocks(w)));
    }
}

// Follows each parent that has locked children.
class AnchorFilter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            followParent(widget(watched));
        // Returns false so the resize still reaches the parent itself.
        return false;
    }
};

AnchorFilter* anchorFilter()
{
    // One filter shared by every anchored parent, created on first use and never deleted.
    static AnchorFilter* filter = new AnchorFilter;
    return filter;
}

// Keeps the registry's order from the windows' activations.
class ActivationFilter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            WindowRegistry::instance().activated(watched);
        return false;
    }
};

QMargins frameOf(const QWidget* window)
{
    const QWindow* own = window->windowHandle();
    // Null margins mean the window has not been framed yet.
    if (own && !own->frameMargins().isNull())
        return own->frameMargins();
    // Until the window manager has framed the window, its other windows tell what the frame will be.
    QMargins largest;
    // Takes each side's largest margin over the other visible top-level windows; with none
    // visible, the margins stay zero.
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other == own || !other->isVisible())
            continue;
        const QMargins m = other->frameMargins();
        largest = QMargins(qMax(largest.left(), m.left()), qMax(largest.top(), m.top()),
                           qMax(largest.right(), m.right()), qMax(largest.bottom(), m.bottom()));
    }
    return largest;
}

QRect fittedRect(const QWidget* window)
{
    return fitOnFreeArea(window->geometry(), frameOf(window), Platform::screens().screens(),
                         window->minimumSize());
}

bool keptOnFreeArea(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    // Dialogs and sheets always; any other window only once KeepOnFreeArea has set the property.
    return type == Qt::Dialog || type == Qt::Sheet || w->property(FreeAreaProperty).toBool();
}

// Sees the Show event before the window's own handler: a window that places itself in its handler calls
// FitOnFreeArea afterwards.
class FreeAreaFilter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Show events that come from the window system are left alone; only the program's own show
        // calls are fitted.
        if (event->type() != QEvent::Show || event->spontaneous())
            return false;
        QWidget* w = widget(watched);
        if (!w || !keptOnFreeArea(w))
            return false;
        const QRect fitted = fittedRect(w);
        // A dialog the program has not moved keeps the position Qt gives it and is only resized;
        // any other window takes the whole fitted rectangle.
        if (qobject_cast<QDialog*>(w) && !w->testAttribute(Qt::WA_Moved)) {
            if (fitted.size() != w->size())
                w->resize(fitted.size());
        } else if (fitted != w->geometry()) {
            w->setGeometry(fitted);
        }
        // The event always goes on to the window's own handler.
        return false;
    }
};

class QtFrameHooks final : public WindowFrameHooks
{
public:
    bool isVisible(QObject* window) const override
    {
        QWidget* w = widget(window);
        return w && w->isVisible();
    }

    QString title(QObject* window) const override
    {
        QWidget* w = widget(window);
        return w ? w->windowTitle() : QString();
    }

    void bringToFront(QObject* window) override
    {
        if (QWidget* w = widget(window)) {
            w->show();
            w->raise();
            w->activateWindow();
        }
    }

    // The clone takes the first label's name plus "1", so a first label named LabBlockUI gives the
    // name cover looks for. It takes the same geometry, and both labels show a single space.
    void setUpLabelPair(QObject* window, QObject* label0, QObject* clone) override
    {
        auto* first = qobject_cast<QLabel*>(label0);
        auto* second = qobject_cast<QLabel*>(clone);
        if (!first || !second)
            return;
        // A first label owned by another parent is reported, but the setup goes on.
        if (first->parent() != window)
            DevCheckLines(QStringLiteral("LabBlockUI, LabBlockUI(0).Parent is not Nil"));
        second->setObjectName(first->objectName() + QLatin1Char('1'));
        second->setText(QStringLiteral(" "));
        second->setGeometry(first->geometry());
        first->setText(QStringLiteral(" "));
    }

    void cover(QObject* window) override
    {
        QWidget* w = widget(window);
        if (!w)
            return;
        const QList<QWidget*> covers = w->findChildren<QWidget*>(QLatin1String(CoverName));
        if (covers.isEmpty()) {
            DevCheckLines(QStringLiteral("CtrlDsFenetrDiag, there is not 'LabBlockUI' in window '") +
                          w->windowTitle() + QLatin1Char('\''));
            return;
        }
        // Only the first cover is used; extra ones are reported after it is set up.
        QWidget* cover = covers.first();
        cover->setVisible(true);
        cover->raise();
        // Covering the whole client area and locked on all four sides, the cover keeps covering it
        // as the window resizes.
        cover->setGeometry(0, 0, w->width(), w->height());
        Locks locks = GetLocks(cover);
        if (!locks.left || !locks.top) {
            DevCheckLines(QStringLiteral("CtrlDsFenetrDiag, 'LabBlockUI' should be Lock Left and Lock Top"));
            // Missing left or top locks are reported and then forced on, since the cover sits at
            // 0,0.
            locks.left = locks.top = true;
        }
        locks.right = locks.bottom = true;
        SetLocks(cover, locks);
        if (covers.size() > 1)
            DevCheckLines(
                QStringLiteral("CtrlDsFenetrDiag, there is more than one 'LabBlockUI' in window '") +
                w->windowTitle() + QLatin1Char('\''));
    }

    void uncover(QObject* window) override
    {
        QWidget* w = widget(window);
        if (!w)
            return;
        for (QWidget* cover : w->findChildren<QWidget*>(QLatin1String(CoverName))) {
            cover->setVisible(false);
            // Shrunk and unlocked on the right and bottom, so it no longer follows the window's
            // size.
            cover->resize(16, 16);
            Locks locks = GetLocks(cover);
            locks.right = locks.bottom = false;
            SetLocks(cover, locks);
        }
    }

    void repairFocus(QObject* window) override
    {
        QWidget* w = widget(window);
        if (!w)
            return;
        QWidget* focused = w->focusWidget();
        // With no focus widget, or a segmented button holding focus, the focus goes to the window
        // itself.
        if (!focused || GetCtrlKind(focused) == CtrlKind::SegmentedButton)
            w->setFocus();
        else
            focused->setFocus();
    }
};

class QtFontSource final : public FontSource
{
public:
    QStringList families() const override { return QFontDatabase::families(); }

    qreal width(const QString& family, const QString& text, int pointSize) const override
    {
        // "System" measures the platform's general font rather than a family of that name.
        QFont font = family == QStringLiteral("System")
                         ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                         : QFont(family);
        font.setPointSize(pointSize);
        return QFontMetricsF(font).horizontalAdvance(text);
    }
};

// Only the controls a window lays out are walked: never the inner parts of a composite control.
bool isContainer(const QWidget* w)
{
    const QMetaObject* meta = w->metaObject();
    // The last two are matched by exact class, so a subclass of QWidget or QFrame counts as a
    // control and is not walked.
    return qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w) ||
           meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}

void placeChildren(QWidget* parent)
{
    for (QObject* child : parent->children()) {
        QWidget* w = widget(child);
        if (!w || w->isWindow())
            continue;
        // A zero offset leaves the control where it is; the move shifts only y.
        if (const int offset = decPosOffset(GetCtrlKind(w)))
            w->move(w->x(), w->y() + offset);
        if (isContainer(w))
            placeChildren(w);
    }
}

} // namespace

void InstallWindowFrame()
{
    static QtFrameHooks hooks;
    static QtFontSource fonts;
    static FreeAreaFilter* freeArea = nullptr;
    // Each piece is installed only when none is in place, so hooks or a source installed earlier
    // stay.
    if (!windowFrameHooks())
        setWindowFrameHooks(&hooks);
    if (!fontSource())
        setFontSource(&fonts);
    // The Show filter needs an application object; if none exists yet, a later call installs it.
    if (!freeArea && QCoreApplication::instance()) {
        freeArea = new FreeAreaFilter;
        QCoreApplication::instance()->installEventFilter(freeArea);
    }
}

void KeepOnFreeArea(QWidget* window)
{
    InstallWindowFrame();
    window->setProperty(FreeAreaProperty, true);
}

void FitOnFreeArea(QWidget* window)
{
    const QRect fitted = fittedRect(window);
    if (fitted != window->geometry())
        window->setGeometry(fitted);
}

void RegisterWindow(QWidget* window)
{
    // One activation filter for every registered window.
    static ActivationFilter* filter = new ActivationFilter;
    InstallWindowFrame();
    // A null window is ignored, and a window already registered is not added or filtered twice.
    if (!window || WindowRegistry::instance().contains(window))
        return;
    WindowRegistry::instance().add(window);
    window->installEventFilter(filter);
    QObject::connect(window, &QObject::destroyed, [window] { WindowRegistry::instance().remove(window); });
}

void SetLocks(QWidget* control, const Locks& locks)
{
    QWidget* parent = control->parentWidget();
    // The first locked child of a parent records the parent's size and installs the shared resize
    // filter.
    if (parent && !parent->property(AnchorSizeProperty).isValid()) {
        parent->setProperty(AnchorSizeProperty, parent->size());
        parent->installEventFilter(anchorFilter());
    } else if (parent) {
        // A hidden parent resized since its first locked child gets no resize event until it is shown:
        // the children locked before follow now, so that this one, placed for the size it has now,
        // shares their reference.
        followParent(parent, control);
    }
    control->setProperty(LocksProperty, lockBits(locks));
}

Locks GetLocks(const QWidget* control)
{
    const QVariant v = control->property(LocksProperty);
    // A control never locked has all four locks off.
    if (!v.isValid())
        return Locks{};
    const int bits = v.toInt();
    return Locks{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

void SetCtrlKind(QWidget* control, CtrlKind kind)
{
    control->setProperty(KindProperty, int(kind));
}

CtrlKind GetCtrlKind(const QWidget* control)
{
    // An explicit kind wins; otherwise line edits and sliders are recognised by class.
    const QVariant v = control->property(KindProperty);
    if (v.isValid())
        return CtrlKind(v.toInt());
    if (qobject_cast<const QLineEdit*>(control))
        return CtrlKind::TextField;
    if (qobject_cast<const QSlider*>(control))
        return CtrlKind::Slider;
    return CtrlKind::Other;
}

void DecPosCtrl(QWidget* window)
{
    // Windows live on after closing and open again; their controls move once.
    if (!window || window->property(PlacedProperty).toBool())
        return;
    window->setProperty(PlacedProperty, true);
    // Recurses into containers, so controls inside group boxes and plain frames move as well.
    placeChildren(window);
}

void KeysBackFromEditor(QWidget* list, const QWidget* editor)
{
    const QWidget* const held = list->window()->focusWidget();
    // Focus returns to the list only while its window is inactive and that window's focus is on
    // the editor or inside it.
    if (editor && held && !list->isActiveWindow() && (held == editor || editor->isAncestorOf(held)))
        list->setFocus(Qt::OtherFocusReason);
}

} // namespace Fncts
