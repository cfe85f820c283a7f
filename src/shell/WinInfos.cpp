/*
 * Builds the About window at fixed positions inside a fixed 430×480 size and connects its
 * controls. Labels and picture canvases report a mouse release through a callback member, and the
 * window routes it to a handler that acts only when Shell::releasedInside accepts the position for
 * the control's size. showAbout and showDonationRequest each create a parentless window that
 * deletes itself on close and run it modally; the donation variant replaces the text before exec.
 * The Ok button and both donation buttons close the window through FermeFentr, and the two
 * donation buttons set App's DejaDonne first.
 */
#include "WinInfos.h"

#include "AboutTexts.h"
#include "App.h"
#include "BundlePictures.h"
#include "ComposedTexts.h"
#include "FnctsSound.h"
#include "Localisation.h"
#include "MenuDesign.h"
#include "Seams.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

namespace {

constexpr QSize kInfosWindowSize(430, 480);
// Face colour of BevelButton; while the button is down, the face and its surround are drawn 15%
// darker instead.
const QColor kPaleFace(0xFF, 0xE8, 0xB8);
const QColor kLinkBlue(0x00, 0x00, 0xFF);

// Labels, the badge and the icon accept every press, so that the release is theirs to judge.
class ClickLabel final : public QLabel
{
public:
    // Plain text, so names and addresses shown here are never read as markup.
    explicit ClickLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }
    // Receives the release position in the label's own coordinates; when unset, presses and
    // releases are simply swallowed.
    std::function<void(const QPoint&)> released;

protected:
    // Accepting the press makes this widget the mouse grabber, so the release arrives here even
    // after the pointer has left, and the handler judges whether it counts.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        if (released)
            released(e->position().toPoint());
    }
};

// Draws whatever image its callback returns, over a translucent background, and takes no focus.
class PictureCanvas final : public QWidget
{
public:
    PictureCanvas(QWidget* parent, std::function<const QImage*()> picture)
        : QWidget(parent), picture_(std::move(picture))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    std::function<void(const QPoint&)> released;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Asked at every paint, so that a change of appearance shows at the next one.
        const QImage* image = picture_();
        // A null image leaves the canvas blank.
        if (!image)
            return;
        QPainter p(this);
        // At its own size; a picture larger than its canvas is shrunk to fit rather than cut.
        if (image->width() <= width() && image->height() <= height())
            p.drawImage(QPoint(0, 0), *image);
        else
            p.drawImage(QPoint(0, 0), image->scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        if (released)
            released(e->position().toPoint());
    }

private:
    std::function<const QImage*()> picture_;
};

// A bevel button with a pale face one point in from its edges and its black caption over it.
class BevelButton final : public QAbstractButton
{
public:
    explicit BevelButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        // The whole rect is filled first, so the strips the face leaves bare (the top row, the
        // bottom row and the two right columns) take the palette's button colour; for a 108×20
        // button the face spans x 0–105 and y 1–18.
        p.fillRect(rect(), isDown() ? kPaleFace.darker(115) : palette().color(QPalette::Button));
        // The face is two points smaller than the button and drawn one point to the left of centre.
        p.fillRect(QRect(0, 1, width() - 2, height() - 2), isDown() ? kPaleFace.darker(115) : kPaleFace);
        p.setPen(QColor(0x80, 0x80, 0x80));
        // The frame is one point smaller on the right and bottom, so drawRect's outline stays
        // inside the widget.
        p.drawRect(frame);
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

bool darkAppearance(const QWidget* w)
{
    // A window colour with lightness under 128 counts as dark; the badge asks this at each paint
    // to pick its picture.
    return w->palette().color(QPalette::Window).lightness() < 128;
}

QFont fontOf(const QWidget* w, int points, bool bold = false, bool underline = false)
{
    // Keeps the widget's font family but sets size, bold and underline explicitly, so a bold or
    // underline inherited from the parent is cleared unless asked for.
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    // All three groups are set, so the colour does not change when the window is inactive or the
    // label is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, color);
    w->setPalette(p);
}

ClickLabel* label(QWidget* window, const char* name, const QRect& frame, const QString& text, int points,
                  bool bold, Qt::Alignment alignment)
{
    auto* l = new ClickLabel(window);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(frame);
    l->setFont(fontOf(l, points, bold));
    l->setText(text);
    // Vertical centring is always added to the caller's horizontal alignment.
    l->setAlignment(alignment | Qt::AlignVCenter);
    setTextColor(l, Qt::black);
    return l;
}

ClickLabel* link(QWidget* window, const char* name, const QRect& frame, const QString& text,
                 Qt::Alignment alignment)
{
    ClickLabel* l = label(window, name, frame, text, 10, false, alignment);
    // The font is set again, this time underlined, over the one label() gave it.
    l->setFont(fontOf(l, 10, false, true));
    setTextColor(l, kLinkBlue);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

BevelButton* bevel(QWidget* window, const char* name, const QRect& frame, const QString& caption)
{
    auto* b = new BevelButton(window);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(frame);
    b->setFont(fontOf(b, 10));
    b->setText(Localisation::literalForWidget(caption));
    return b;
}

} // namespace

WinInfos::WinInfos(QWidget* parent) : Fncts::MovableModalWindow(parent)
{
    setObjectName(QStringLiteral("WinInfos"));
    setWindowTitle(Localisation::Menu_AppleApropos());
    setFixedSize(kInfosWindowSize);
    createControls();
}

void WinInfos::createControls()
{
    ClickLabel* version = label(this, "StaticTextVersion", {310, 151, 100, 16},
                                QStringLiteral("v.") + App::Version(), 10, true, Qt::AlignRight);
    version->setToolTip(Localisation::versionHelpTag(App::Version()));
    // A release here does something only with Option held; see StaticTextVersion_MouseUp.
    version->released = [this](const QPoint& p) { StaticTextVersion_MouseUp(p); };
    StaticTextVersion = version;

    StTextCopRight = label(this, "StTextCopRight", {20, 179, 390, 16}, Localisation::rightsLine(), 10, false,
                           Qt::AlignHCenter);

    TexteInfo = new QTextEdit(this);
    TexteInfo->setObjectName(QStringLiteral("TexteInfo"));
    TexteInfo->setGeometry(20, 205, 390, 162);
    TexteInfo->setFont(fontOf(TexteInfo, 11));
    TexteInfo->setReadOnly(true);
    TexteInfo->setAcceptRichText(false);
    TexteInfo->setTabChangesFocus(true);
    TexteInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TexteInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Base and text are forced to white and black, so the text keeps the same look whatever the
    // window's appearance.
    QPalette textPalette = TexteInfo->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        textPalette.setColor(group, QPalette::Base, Qt::white);
        textPalette.setColor(group, QPalette::Text, Qt::black);
    }
    TexteInfo->setPalette(textPalette);
    TexteInfo->setPlainText(Localisation::lineBreaksForDisplay(Localisation::aboutText()));

    BoutonOk = new QPushButton(Localisation::literalForWidget(Localisation::Btn_Ok()), this);
    BoutonOk->setObjectName(QStringLiteral("BoutonOk"));
    BoutonOk->setGeometry(336, 440, 74, 20);
    // Being default and auto-default lets Return activate Ok; SetCancelButton makes Ok the cancel
    // path as well.
    BoutonOk->setDefault(true);
    BoutonOk->setAutoDefault(true);
    connect(BoutonOk, &QPushButton::clicked, this, &WinInfos::FermeFentr);
    SetCancelButton(BoutonOk);

    StaticTextNomProg = label(this, "StaticTextNomProg", {111, 139, 208, 36}, Shell::productName(), 16, true,
                              Qt::AlignHCenter);

    auto webLink = [this](const char* name, int top, const QString& address) {
        ClickLabel* l = link(this, name, {20, top, 190, 12}, address, Qt::AlignLeft);
        // The label captures itself, so a single handler serves every link and knows which one was
        // released.
        l->released = [this, l](const QPoint& p) { Web_MouseUp(l, p); };
        return l;
    };
    auto mailLink = [this](const char* name, int top, const QString& address) {
        ClickLabel* l = link(this, name, {250, top, 160, 12}, address, Qt::AlignRight);
        l->released = [this, l](const QPoint& p) { Email_MouseUp(l, p); };
        return l;
    };
    // The two web links and the two mail links share an address; only the row at 375 is shown, and
    // the rows at 390 stay hidden.
    Web2 = webLink("Web2", 375, Shell::makerWebAddress());
    Web1 = webLink("Web1", 390, Shell::makerWebAddress());
    Web1->hide();
    Email2 = mailLink("Email2", 375, Shell::makerMailAddress());
    Email1 = mailLink("Email1", 390, Shell::makerMailAddress());
    Email1->hide();

    BevButtDon = bevel(this, "BevButtDon", {302, 411, 108, 20}, Localisation::Btn_FaireDon());
    BevButtDon->setCursor(Qt::PointingHandCursor);
    connect(BevButtDon, &QAbstractButton::clicked, this, &WinInfos::BevButtDon_Pressed);
    BevButtDejDon = bevel(this, "BevButtDejDon", {20, 411, 166, 20}, Localisation::Btn_DejDon());
    BevButtDejDon->hide();
    connect(BevButtDejDon, &QAbstractButton::clicked, this, &WinInfos::BevButtDejDon_Pressed);

    // The picture is chosen at every paint, so the badge follows a change between light and dark
    // appearance.
    auto* badge = new PictureCanvas(this, [this] { return Fncts::CarduneLogoFor(darkAppearance(this)); });
    badge->setObjectName(QStringLiteral("CanvDevLogo"));
    badge->setGeometry(20, 439, 148, 22);
    badge->setCursor(Qt::PointingHandCursor);
    badge->released = [this](const QPoint& p) { CanvDevLogo_MouseUp(p); };
    CanvDevLogo = badge;

    // The icon has no release callback, so clicks on it are accepted and do nothing.
    auto* icon = new PictureCanvas(this, [] { return Fncts::IconApp_128(); });
    icon->setObjectName(QStringLiteral("CanvIcon"));
    icon->setGeometry(151, 14, 128, 128);
    CanvIcon = icon;
}

void WinInfos::showAbout()
{
    // The window deletes itself on close, and the QPointer then clears itself instead of dangling;
    // nothing touches w once exec returns.
    QPointer<WinInfos> w = new WinInfos;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->exec();
}

void WinInfos::showDonationRequest()
{
    QPointer<WinInfos> w = new WinInfos;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The text is replaced before exec, so the request is what the first paint shows.
    w->makeDonationRequest();
    w->exec();
}

void WinInfos::makeDonationRequest()
{
    const Localisation::DonationText donation = Localisation::donationText();
    TexteInfo->setPlainText(Localisation::lineBreaksForDisplay(donation.text));
    QTextCursor cursor(TexteInfo->document());
    // Selects from the start up to titleLength and emphasises that range; the title is drawn at
    // the text's size plus 2, for example 11 points become 13.
    cursor.setPosition(0);
    cursor.setPosition(int(donation.titleLength), QTextCursor::KeepAnchor);
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontUnderline(true);
    title.setFontPointSize(TexteInfo->font().pointSizeF() + 2);
    cursor.mergeCharFormat(title);
    // Clearing the selection keeps the title from showing as highlighted; the caret is left at the
    // title's end.
    cursor.clearSelection();
    TexteInfo->setTextCursor(cursor);
    BevButtDejDon->show();
}

void WinInfos::FermeFentr()
{
    CloseFromOwnButton(QDialog::Accepted);
}

void WinInfos::StaticTextVersion_MouseUp(const QPoint& position)
{
    // Nothing happens unless the release lands inside the label and Option is held at that moment.
    if (!Shell::releasedInside(position, StaticTextVersion->size()) ||
        !Platform::modifiers().current().option)
        return;
    // A beep confirms that the build line has been put on the clipboard.
    Fncts::PlayT(Fncts::Bip(), false);
    Fncts::PressPapTxt(Shell::buildLine(App::Version()));
}

void WinInfos::Web_MouseUp(QLabel* l, const QPoint& position)
{
    // The label's own text is the address, parsed strictly; an empty label opens nothing.
    if (Shell::releasedInside(position, l->size()) && !l->text().isEmpty())
        Platform::desktop().openUrl(QUrl(l->text(), QUrl::StrictMode));
}

void WinInfos::Email_MouseUp(QLabel* l, const QPoint& position)
{
    // The mail link carries a subject built from the version.
    if (Shell::releasedInside(position, l->size()) && !l->text().isEmpty())
        Platform::desktop().openUrl(Shell::mailLink(l->text(), Shell::mailSubject(App::Version())));
}

void WinInfos::CanvDevLogo_MouseUp(const QPoint& position)
{
    if (Shell::releasedInside(position, CanvDevLogo->size()))
        Platform::desktop().openUrl(QUrl(Shell::devToolWebAddress(), QUrl::StrictMode));
}

void WinInfos::BevButtDon_Pressed()
{
    // The flag is set before the page is tried, so it stays set even when the URL is invalid and
    // only one beep is played; the window closes either way.
    App::get().DejaDonne = true;
    const QUrl page = Shell::donationPageUrl();
    if (page.isValid())
        Platform::desktop().openUrl(page);
    else
        Fncts::BeepNbT(1);
    FermeFentr();
}

void WinInfos::BevButtDejDon_Pressed()
{
    // Sets the same flag without opening any page.
    App::get().DejaDonne = true;
    FermeFentr();
}
