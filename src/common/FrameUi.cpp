#include "FrameUi.h"

#include "BlockUi.h"
#include "FontTables.h"
#include "FrameDevCheck.h"
#include "WindowRegistry.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QWidget>

namespace Fncts {

namespace {

const char LocksProperty[] = "vorthanelLocks";
const char AnchorSizeProperty[] = "vorthanelAnchorSize";
const char KindProperty[] = "vorthanelCtrlKind";
const char PlacedProperty[] = "vorthanelDecPosCtrlDone";
const char CoverName[] = "LabBlockUI1";

int lockBits(const Locks& l)
{
    return (l.left ? 1 : 0) | (l.top ? 2 : 0) | (l.right ? 4 : 0) | (l.bottom ? 8 : 0);
}

QWidget* widget(QObject* o)
{
    return qobject_cast<QWidget*>(o);
}

// Follows each parent that has locked children and moves them by the change of its size.
class AnchorFilter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        QWidget* parent = widget(watched);
        const QSize before = parent->property(AnchorSizeProperty).toSize();
        const QSize now = parent->size();
        parent->setProperty(AnchorSizeProperty, now);
        if (before == now)
            return false;
        for (QObject* child : parent->children()) {
            QWidget* w = widget(child);
            if (w && !w->isWindow() && w->property(LocksProperty).isValid())
                w->setGeometry(anchoredRect(w->geometry(), before, now, GetLocks(w)));
        }
        return false;
    }
};

AnchorFilter* anchorFilter()
{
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

    void setUpLabelPair(QObject* window, QObject* label0, QObject* clone) override
    {
        auto* first = qobject_cast<QLabel*>(label0);
        auto* second = qobject_cast<QLabel*>(clone);
        if (!first || !second)
            return;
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
        QWidget* cover = covers.first();
        cover->setVisible(true);
        cover->raise();
        cover->setGeometry(0, 0, w->width(), w->height());
        Locks locks = GetLocks(cover);
        if (!locks.left || !locks.top) {
            DevCheckLines(QStringLiteral("CtrlDsFenetrDiag, 'LabBlockUI' should be Lock Left and Lock Top"));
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
    return qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w) ||
           meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}

void placeChildren(QWidget* parent)
{
    for (QObject* child : parent->children()) {
        QWidget* w = widget(child);
        if (!w || w->isWindow())
            continue;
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
    if (!windowFrameHooks())
        setWindowFrameHooks(&hooks);
    if (!fontSource())
        setFontSource(&fonts);
}

void RegisterWindow(QWidget* window)
{
    static ActivationFilter* filter = new ActivationFilter;
    InstallWindowFrame();
    if (!window || WindowRegistry::instance().contains(window))
        return;
    WindowRegistry::instance().add(window);
    window->installEventFilter(filter);
    QObject::connect(window, &QObject::destroyed, [window] { WindowRegistry::instance().remove(window); });
}

void SetLocks(QWidget* control, const Locks& locks)
{
    control->setProperty(LocksProperty, lockBits(locks));
    QWidget* parent = control->parentWidget();
    if (parent && !parent->property(AnchorSizeProperty).isValid()) {
        parent->setProperty(AnchorSizeProperty, parent->size());
        parent->installEventFilter(anchorFilter());
    }
}

Locks GetLocks(const QWidget* control)
{
    const QVariant v = control->property(LocksProperty);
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
    placeChildren(window);
}

} // namespace Fncts
