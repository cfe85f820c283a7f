#include "MessageDialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>

#include <memory>

namespace Platform {

namespace {

// Room left on the screen for the window manager's title bar and borders.
constexpr int kFrameAllowance = 60;

// The icons of the system's message box, by kind; none for any other value.
bool boxIcon(int icon, QStyle::StandardPixmap* kind)
{
    switch (icon) {
    case MessageRequest::Stop:
        *kind = QStyle::SP_MessageBoxCritical;
        return true;
    case MessageRequest::Caution:
        *kind = QStyle::SP_MessageBoxWarning;
        return true;
    case MessageRequest::Question:
        *kind = QStyle::SP_MessageBoxQuestion;
        return true;
    case MessageRequest::Note:
        *kind = QStyle::SP_MessageBoxInformation;
        return true;
    default:
        return false;
    }
}

// A text shown as a label shows it, except that a line too long for the dialog breaks inside a word when
// it has no blank left to break at: a long file name is read whole instead of being cut at the edge. The
// text itself is kept as it is, so that what the user copies from it is the real name.
class MessageText final : public QTextEdit
{
public:
    MessageText(const QString& text, Qt::TextInteractionFlags interaction, QWidget* parent)
        : QTextEdit(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setReadOnly(true);
        setTabChangesFocus(true);
        setTextInteractionFlags(interaction);
        if (interaction & (Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByKeyboard))
            setFocusPolicy(Qt::StrongFocus);
        else if (interaction & (Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse))
            setFocusPolicy(Qt::ClickFocus);
        else
            setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // The dialog's own background and text colour, as behind a label.
        viewport()->setAutoFillBackground(false);
        QPalette p = palette();
        p.setColor(QPalette::Text, p.color(QPalette::WindowText));
        setPalette(p);
        document()->setDocumentMargin(0);
        setPlainText(text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // Ctrl+C with nothing selected is the dialog's: the whole message.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
            e->ignore();
            return;
        }
        QTextEdit::keyPressEvent(e);
    }
    int heightForWidth(int width) const override
    {
        const std::unique_ptr<QTextDocument> laidOut(document()->clone());
        laidOut->setTextWidth(width);
        return qCeil(laidOut->size().height());
    }
    QSize sizeHint() const override
    {
        const int width = qCeil(document()->idealWidth());
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

} // namespace

MessageDialog::MessageDialog(const MessageRequest& r, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString());
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    QStyle::StandardPixmap kind{};
    if (boxIcon(r.icon, &kind)) {
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        auto* iconLabel = new QLabel(this);
        iconLabel->setPixmap(
            style()->standardIcon(kind, nullptr, this).pixmap(QSize(side, side), devicePixelRatio()));
        grid->addWidget(iconLabel, 0, 0, Qt::AlignTop);
    }

    // Selectable from the keyboard too, so that Tab reaches the texts and a part of them can be copied.
    const auto interaction = Qt::TextInteractionFlags(style()->styleHint(
                                 QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)) |
                             Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    const auto textLabel = [&](const QString& text, const char* name) {
        auto* label = new MessageText(text, interaction, texts);
        label->setObjectName(QLatin1String(name));
        column->addWidget(label);
        return label;
    };
    message_ = textLabel(r.message, "message");
    if (!r.explanation.isEmpty())
        explanation_ = textLabel(r.explanation, "explanation");
    column->addStretch();

    scroll_ = new QScrollArea(this);
    // The texts take the keyboard, not the frame around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(texts);
    grid->addWidget(scroll_, 0, 1);

    buttons_ = new QDialogButtonBox(Qt::Horizontal, this);
    action_ = buttons_->addButton(r.actionCaption.isEmpty() ? QStringLiteral("OK") : r.actionCaption,
                                  QDialogButtonBox::AcceptRole);
    if (!r.cancelCaption.isEmpty())
        cancel_ = buttons_->addButton(r.cancelCaption, QDialogButtonBox::RejectRole);
    if (!r.alternateCaption.isEmpty())
        alternate_ = buttons_->addButton(r.alternateCaption, QDialogButtonBox::DestructiveRole);
    grid->addWidget(buttons_, 1, 0, 1, 2);
    // Esc, Ctrl+W and the close box answer as the cancel button, or as the only button; otherwise they do
    // nothing.
    escape_ = cancel_ ? cancel_ : (alternate_ ? nullptr : action_);
    connect(buttons_, &QDialogButtonBox::clicked, this, [this](QAbstractButton* b) {
        clicked_ = b;
        done(b == action_ ? QDialog::Accepted : QDialog::Rejected);
    });
    action_->setDefault(true);
    action_->setFocus();
    // Ctrl+W closes as the close box does, as in the program's other windows.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated, this,
            &MessageDialog::reject);

    fitScreen();
}

DiagBoxResult MessageDialog::answer() const
{
    if (!clicked_)
        return DiagNone;
    if (clicked_ == action_)
        return DiagAction;
    if (clicked_ == cancel_)
        return DiagCancel;
    return clicked_ == alternate_ ? DiagAlternate : DiagNone;
}

void MessageDialog::reject()
{
    if (escape_)
        escape_->click();
}

void MessageDialog::closeEvent(QCloseEvent* event)
{
    if (!escape_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MessageDialog::keyPressEvent(QKeyEvent* event)
{
    if (!event->matches(QKeySequence::Copy)) {
        QDialog::keyPressEvent(event);
        return;
    }
    QString whole = message_->toPlainText();
    if (explanation_)
        whole += QStringLiteral("\n\n") + explanation_->toPlainText();
    QGuiApplication::clipboard()->setText(whole);
    event->accept();
}

QScreen* MessageDialog::targetScreen() const
{
    // Where the dialog will be placed: over its parent, else where the pointer is.
    if (const QWidget* p = parentWidget(); p && p->window()->windowHandle())
        return p->window()->windowHandle()->screen();
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos()))
        return s;
    return QGuiApplication::primaryScreen();
}

void MessageDialog::fitScreen()
{
    const QScreen* screen = targetScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Lines are kept whole up to the width a message box allows itself, then wrapped.
    const int widthLimit = qBound(200, available.width() - 480, 1000);
    const QFontMetrics metrics(message_->font());
    int natural = 0;
    for (const QTextEdit* label : {message_, explanation_}) {
        if (!label)
            continue;
        for (const QString& line : label->toPlainText().split(QLatin1Char('\n')))
            natural = qMax(natural, metrics.horizontalAdvance(line));
    }
    const int textWidth = qMin(natural + 2, widthLimit);
    const int textHeight = scroll_->widget()->heightForWidth(textWidth);
    scroll_->setFixedSize(textWidth, textHeight);
    layout()->activate();

    const int budget = available.height() - kFrameAllowance;
    const int excess = layout()->totalSizeHint().height() - budget;
    if (excess <= 0)
        return;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setFixedSize(textWidth + bar, qMax(3 * metrics.lineSpacing(), textHeight - excess));
    layout()->activate();
}

} // namespace Platform
