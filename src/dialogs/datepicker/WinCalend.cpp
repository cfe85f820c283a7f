/*
 * The date picker's modal window builds fixed-geometry controls, hands each user action to a
 * DatePickerModel and writes back the View it returns. ActualEnCours guards against re-entry: a
 * handler sets it before calling the model, and showView clears it after writing the controls with
 * their signals blocked. GetDate runs the window as a blocking dialog and reads DateRet after
 * exec. plugInDatePicker gives that entry point and a cancel hook to the rename window.
 */
#include "WinCalend.h"

#include "BlockLabel.h"
#include "DevCheck.h"
#include "FnctsSound.h"
#include "FrameUi.h"
#include "Localisation.h"
#include "Seams.h"
#include "UpDownArrows.h"
#include "WinMainRename.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QtMath>

namespace {

const QSize kWindowSize(304, 228);

// Set by the constructor and nulled by QPointer when the window is deleted; the cancel hook reads
// it.
QPointer<WinCalend> theWinCalend;
DatePicker::DatePickerModel::Clock& clockSeam()
{
    // Empty unless setClock has been called, and an empty clock makes the model use the current
    // time.
    static DatePicker::DatePickerModel::Clock clock;
    return clock;
}

// The clock half of the picker: a face with the hands of the date of record.
class ClockFace final : public QWidget
{
public:
    using QWidget::QWidget;
    void setTime(const QTime& t)
    {
        time_ = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The diameter leaves 4 pixels on each side of the shorter edge.
        const qreal side = qMin(width(), height()) - 8;
        p.translate(width() / 2.0, height() / 2.0);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        p.setBrush(palette().color(QPalette::Base));
        p.drawEllipse(QPointF(0, 0), side / 2, side / 2);
        for (int i = 0; i < 12; ++i) {
            const qreal a = qDegreesToRadians(i * 30.0);
            // Hour ticks run from 5 to 1 pixel inside the rim; angles go clockwise from twelve,
            // hence sin for x and -cos for y, since y grows downwards.
            p.drawLine(QPointF(qSin(a), -qCos(a)) * (side / 2 - 5),
                       QPointF(qSin(a), -qCos(a)) * (side / 2 - 1));
        }
        const auto hand = [&](qreal turns, qreal length, qreal width, const QColor& color) {
            const qreal a = turns * 2 * M_PI;
            p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, 0), QPointF(qSin(a), -qCos(a)) * length);
        };
        const QColor text = palette().color(QPalette::WindowText);
        // The hour hand moves with the minutes: 3:30 gives (3 + 0.5) / 12, a little past a quarter
        // turn.
        hand((time_.hour() % 12 + time_.minute() / 60.0) / 12.0, side * 0.27, 3, text);
        hand((time_.minute() + time_.second() / 60.0) / 60.0, side * 0.4, 2, text);
        hand(time_.second() / 60.0, side * 0.42, 1, QColor(0xD0, 0x20, 0x20));
    }

private:
    QTime time_;
};

// The design's sizes are in screen points of 1/72 inch, that is pixels here.
QFont sized(int points)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(points);
    return f;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect frame, int points)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(frame);
    b->setFont(sized(points));
    // Not auto-default, so a focused button does not become the default for Return, which pressKey
    // handles.
    b->setAutoDefault(false);
    return b;
}

} // namespace

WinCalend::WinCalend(QWidget* parent) : Fncts::MovableModalWindow(parent), model_(clockSeam())
{
    setObjectName(QStringLiteral("WinCalend"));
    setWindowTitle(Localisation::Txt_ChoisirDate());
    setFixedSize(kWindowSize);
    // Not deleted on close: GetDate reads DateRet after exec and deletes the window itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Fncts::InstallWindowFrame();
    createControls();
    theWinCalend = this;
}

WinCalend::~WinCalend() = default;

WinCalend* WinCalend::instanceIfExists()
{
    return theWinCalend;
}

void WinCalend::setClock(DatePicker::DatePickerModel::Clock clock)
{
    // Only windows built after this call use it; the model takes its copy of the clock at
    // construction.
    clockSeam() = std::move(clock);
}

void WinCalend::createControls()
{
    PopupMonth = new QComboBox(this);
    PopupMonth->setObjectName(QStringLiteral("PopupMonth"));
    PopupMonth->setGeometry(14, 172, 90, 16);
    PopupMonth->setFont(sized(10));
    // The month names come as one string split on carriage returns; January must come first,
    // because chooseMonth reads the row as month minus one.
    PopupMonth->addItems(Localisation::ListeMois().split(QLatin1Char('\r')));

    PopupYear = new QComboBox(this);
    PopupYear->setObjectName(QStringLiteral("PopupYear"));
    PopupYear->setGeometry(112, 172, 79, 16);
    PopupYear->setFont(sized(10));

    PushBtnDateDef = button(this, "PushBtnDateDef", QStringLiteral("\u2662"), {48, 201, 26, 16}, 10);
    PushBtnAnnul = button(this, "PushBtnAnnul", QStringLiteral("X"), {230, 201, 26, 16}, 10);
    SetCancelButton(PushBtnAnnul);
    PushBtnDateCour = button(this, "PushBtnDateCour", QStringLiteral("\u263C"), {14, 201, 26, 16}, 16);

    UpDwnArrHrMnSc = new UpDownArrows(this);
    UpDwnArrHrMnSc->setObjectName(QStringLiteral("UpDwnArrHrMnSc"));
    UpDwnArrHrMnSc->setGeometry(278, 167, 13, 23);

    // Up to three digits are allowed, so a third digit typed after the two shown reaches
    // typeField, which rewrites the field to two when it accepts the value.
    const auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this);
    for (int i = 0; i < 3; ++i) {
        auto* f = new QLineEdit(QStringLiteral("00"), this);
        f->setObjectName(QStringLiteral("TextFieldHrMnSc%1").arg(i));
        f->setGeometry(207 + 23 * i, 169, 21, 18);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        f->setPalette(pal);
        f->setFont(sized(10));
        f->setAlignment(Qt::AlignRight);
        f->setValidator(digits);
        f->setTextMargins(0, 0, 0, 0);
        // The filter sees focus-in, which records the field for the arrows and selects its digits.
        f->installEventFilter(this);
        TextFieldHrMnSc[i] = f;
        // textEdited comes only from user edits, not from setText, so the model's writes do not
        // come back here.
        connect(f, &QLineEdit::textEdited, this, [this, i] { TextFieldHrMnSc_TextChanged(i); });
    }

    PushBtnValid = button(this, "PushBtnValid", QStringLiteral("\u2713"), {264, 201, 26, 16}, 10);

    DateTimePickT = new QWidget(this);
    DateTimePickT->setObjectName(QStringLiteral("DateTimePickT"));
    DateTimePickT->setGeometry(14, 13, 280, 152);
    calendar = new QCalendarWidget(DateTimePickT);
    calendar->setObjectName(QStringLiteral("DateTimePickTCalendar"));
    calendar->setGeometry(0, 0, 146, 152);
    calendar->setNavigationBarVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setFont(sized(9));
    calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    if (auto* days = qobject_cast<QTableView*>(calendar->focusProxy())) {
        // The day columns share the calendar's half of the picker: a header's minimum section width,
        // taken from the font's widest glyph, would push Sunday under the clock face.
        days->horizontalHeader()->setMinimumSectionSize(0);
        days->verticalHeader()->setMinimumSectionSize(0);
        // Filtered so that Esc, Return and Enter reach the picker's buttons before the calendar.
        days->installEventFilter(this);
    }
    auto* face = new ClockFace(DateTimePickT);
    face->setObjectName(QStringLiteral("DateTimePickTClock"));
    face->setGeometry(146, 0, 134, 152);
    clockFace = face;

    TimerHeurCourante = new QTimer(this);
    TimerHeurCourante->setObjectName(QStringLiteral("TimerHeurCourante"));
    // Starts at 1000 ms; TimerHeurCourante_Action then realigns it to the model's period.
    TimerHeurCourante->setInterval(1000);

    LabelDateChoisie = new QLabel(Localisation::Txt_Attente(), this);
    LabelDateChoisie->setObjectName(QStringLiteral("LabelDateChoisie"));
    LabelDateChoisie->setGeometry(86, 199, 132, 20);
    LabelDateChoisie->setFont(sized(10));
    LabelDateChoisie->setTextFormat(Qt::PlainText);

    // EnabDisplMode places and shows LabBlockHI1 over the controls a mode does not use.
    auto* hi = new Fncts::BlockLabelSet(this, Fncts::BlockLabelSet::hiDesign());
    hi->opening();
    LabBlockHI1 = hi->member(1);

    setTabOrder(PopupMonth, PopupYear);
    setTabOrder(PopupYear, TextFieldHrMnSc[0]);
    setTabOrder(TextFieldHrMnSc[0], TextFieldHrMnSc[1]);
    setTabOrder(TextFieldHrMnSc[1], TextFieldHrMnSc[2]);
    setTabOrder(TextFieldHrMnSc[2], PushBtnDateCour);
    setTabOrder(PushBtnDateCour, PushBtnAnnul);
    setTabOrder(PushBtnAnnul, PushBtnDateDef);
    setTabOrder(PushBtnDateDef, PushBtnValid);
    setTabOrder(PushBtnValid, calendar);

    connect(PopupMonth, &QComboBox::currentIndexChanged, this, &WinCalend::PopupMonth_SelectionChanged);
    connect(PopupYear, &QComboBox::currentIndexChanged, this, &WinCalend::PopupYear_SelectionChanged);
    connect(PushBtnDateDef, &QPushButton::clicked, this, &WinCalend::PushBtnDateDef_Pressed);
    connect(PushBtnAnnul, &QPushButton::clicked, this, &WinCalend::PushBtnAnnul_Pressed);
    connect(PushBtnDateCour, &QPushButton::clicked, this, &WinCalend::PushBtnDateCour_Pressed);
    connect(PushBtnValid, &QPushButton::clicked, this, &WinCalend::PushBtnValid_Pressed);
    // Shift held at the press picks the larger step.
    connect(UpDwnArrHrMnSc, &UpDownArrows::UpPressed, this,
            [this] { UpDwnHrMnSc(true, Platform::modifiers().current().shift); });
    connect(UpDwnArrHrMnSc, &UpDownArrows::DownPressed, this,
            [this] { UpDwnHrMnSc(false, Platform::modifiers().current().shift); });
    connect(calendar, &QCalendarWidget::selectionChanged, this, &WinCalend::DateTimePickT_DateChanged);
    connect(TimerHeurCourante, &QTimer::timeout, this, &WinCalend::TimerHeurCourante_Action);
}

void WinCalend::Opening()
{
    // Left true, so no handler acts before the first showView clears it.
    ActualEnCours = true;
    {
        const QSignalBlocker blocker(PopupYear);
        PopupYear->clear();
        PopupYear->addItems(DatePicker::yearRows());
    }
    model_.HrMnScFocus = 0;
    TextFieldHrMnSc[0]->setFocus(Qt::OtherFocusReason);
}

std::optional<QDateTime> WinCalend::GetDate(const QDateTime& date, bool closeOnClick, int displayMode,
                                            int left, int top)
{
    // A new window is built for each call and deleted after exec; an invalid DateRet, as left by
    // cancelling, gives nullopt.
    auto* w = new WinCalend();
    w->show();
    w->Setup(date, closeOnClick, displayMode, left, top);
    w->exec();
    const QDateTime chosen = w->model_.DateRet();
    delete w;
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void WinCalend::Setup(const QDateTime& date, bool closeOnClick, int displayMode, int left, int top)
{
    const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
    // With no screen reported, a 1920×1080 display is assumed for the clamping.
    const QSize display = screens.isEmpty() ? QSize(1920, 1080) : screens.constFirst().geometry.size();
    const QPoint at = DatePicker::placeWindow(left, top, display, kWindowSize);
    setGeometry(QRect(at, kWindowSize));
    // Placed once shown: the frame's rule at showing came before.
    Fncts::FitOnFreeArea(this);
    FermeQdClicDate = closeOnClick;
    DisplMod = displayMode;
    EnabDisplMode();
    // Taken before start, so showView finds the guard held.
    ActualEnCours = true;
    showView(model_.start(date, DisplMod));
}

void WinCalend::EnabDisplMode()
{
    QStringList lines;
    // An invalid mode is reported in a message box and replaced by 0, date and time, which leaves
    // every control enabled.
    const int mode = DatePicker::normaliseMode(DisplMod, &lines);
    if (!lines.isEmpty()) {
        Platform::MessageRequest r;
        r.message = lines.join(QLatin1Char('\n'));
        r.icon = Platform::MessageRequest::NoIcon;
        Platform::dialogs().showMessage(r);
    }
    DisplMod = mode;
    if (DisplMod == DatePicker::DateSeule) {
        // Date only: the block covers the clock side from x 160, and the time fields and arrows
        // are disabled.
        LabBlockHI1->setGeometry(160, 0, width() - 160, 166);
        for (QWidget* c :
             {static_cast<QWidget*>(TextFieldHrMnSc[0]), static_cast<QWidget*>(TextFieldHrMnSc[1]),
              static_cast<QWidget*>(TextFieldHrMnSc[2]), static_cast<QWidget*>(UpDwnArrHrMnSc)})
            c->setEnabled(false);
    } else if (DisplMod == DatePicker::HeureSeule) {
        // Time only: the block covers the calendar side, and the month and year pop-ups are
        // disabled.
        LabBlockHI1->setGeometry(0, 0, 160, 166);
        PopupYear->setEnabled(false);
        PopupMonth->setEnabled(false);
    } else {
        return;
    }
    // Emptied, filled with the background and raised, so it hides the controls beneath it.
    LabBlockHI1->setText(QString());
    LabBlockHI1->setAutoFillBackground(true);
    LabBlockHI1->setVisible(true);
    LabBlockHI1->raise();
}

void WinCalend::ActualisTout(int code)
{
    showView(model_.refresh(code));
}

void WinCalend::showView(const DatePicker::View& view)
{
    // A caller that did not take the guard is reported and the guard is taken here, so the writes
    // below still run with the handlers muted.
    if (!ActualEnCours) {
        Fncts::DevCheckMessage(QStringLiteral("ActualisTout, ActualEnCours  should be True !"));
        ActualEnCours = true;
    }
    // The year pop-up that started the change is compared, not set.
    if (!view.writeYear && PopupYear->currentIndex() != view.yearRow)
        Fncts::DevCheckMessage(QStringLiteral("ActualisTout, which Year ?"));
    {
        // Signals are blocked on every control written below so that the writes do not re-enter
        // the selection handlers; no View flag covers the calendar, so its date is written each
        // time.
        const QSignalBlocker b1(PopupYear), b2(PopupMonth), b3(calendar);
        if (view.writeYear)
            PopupYear->setCurrentIndex(view.yearRow);
        PopupMonth->setCurrentIndex(view.monthRow);
        calendar->setSelectedDate(model_.date().date());
        for (int i = 0; i < 3; ++i) {
            if (view.writeField[i]) {
                const QSignalBlocker b(TextFieldHrMnSc[i]);
                TextFieldHrMnSc[i]->setText(view.fields[i]);
            }
        }
    }
    static_cast<ClockFace*>(clockFace)->setTime(model_.date().time());
    LabelDateChoisie->setText(view.label);
    // Released only after every control and the label have been written.
    ActualEnCours = false;
}

bool WinCalend::busyBeep()
{
    // The now, given-date and arrow actions beep while a change is in progress; the pop-ups,
    // calendar, fields and timer return silently.
    if (!ActualEnCours)
        return false;
    Fncts::BeepNbT(1);
    return true;
}

void WinCalend::PopupMonth_SelectionChanged()
{
    // An index of -1 comes while the list is empty or has been cleared.
    if (ActualEnCours || PopupMonth->currentIndex() < 0)
        return;
    ActualEnCours = true;
    showView(model_.chooseMonth(PopupMonth->currentIndex()));
}

void WinCalend::PopupYear_SelectionChanged()
{
    if (ActualEnCours || PopupYear->currentIndex() < 0)
        return;
    ActualEnCours = true;
    // The row's text is the year itself: row 0 reads 1904.
    showView(model_.chooseYear(PopupYear->currentText().toInt()));
}

void WinCalend::DateTimePickT_DateChanged()
{
    if (ActualEnCours)
        return;
    ActualEnCours = true;
    showView(model_.chooseDay(calendar->selectedDate()));
}

void WinCalend::PushBtnDateCour_Pressed()
{
    if (busyBeep())
        return;
    ActualEnCours = true;
    showView(model_.now());
}

void WinCalend::PushBtnDateDef_Pressed()
{
    if (busyBeep())
        return;
    ActualEnCours = true;
    showView(model_.backToGiven());
}

void WinCalend::PushBtnValid_Pressed()
{
    model_.accept();
    // accept copies the working date into DateRet, which makes FermeFentr close as Accepted.
    FermeFentr();
}

void WinCalend::PushBtnAnnul_Pressed()
{
    const Platform::Modifiers held = Platform::modifiers().current();
    // Option with Shift turns the X button into the live clock switch instead of cancelling.
    if (held.option && held.shift) {
        if (model_.clockRunning()) {
            // The timer stops before the model, so no tick lands after the return to the given
            // date.
            TimerHeurCourante->stop();
            ActualEnCours = true;
            if (const std::optional<DatePicker::View> v = model_.toggleClock())
                showView(*v);
        } else {
            model_.toggleClock();
            // The model only sets its flag; the first tick comes one interval later.
            TimerHeurCourante->start();
        }
        return;
    }
    Annuler();
}

void WinCalend::Annuler()
{
    // An invalid DateRet makes FermeFentr close as Rejected and GetDate return nullopt.
    model_.cancel();
    FermeFentr();
}

void WinCalend::UpDwnHrMnSc(bool up, bool larger)
{
    if (busyBeep())
        return;
    ActualEnCours = true;
    showView(model_.arrow(up, larger));
}

void WinCalend::TextFieldHrMnSc_FocusReceived(int index)
{
    model_.HrMnScFocus = index;
    // After the click has placed the caret, so that typing replaces both digits.
    QTimer::singleShot(0, TextFieldHrMnSc[index], [f = TextFieldHrMnSc[index]] { f->setSelection(0, 2); });
}

void WinCalend::TextFieldHrMnSc_TextChanged(int index)
{
    if (ActualEnCours)
        return;
    ActualEnCours = true;
    const DatePicker::DatePickerModel::Typed typed = model_.typeField(index, TextFieldHrMnSc[index]->text());
    // When accepted, the rewrite is set with signals blocked so it is not read as a new edit;
    // showView then leaves this field alone (codes 5 to 7).
    if (typed.rewrite) {
        const QSignalBlocker b(TextFieldHrMnSc[index]);
        TextFieldHrMnSc[index]->setText(*typed.rewrite);
    }
    showView(typed.view);
}

void WinCalend::TimerHeurCourante_Action()
{
    if (ActualEnCours)
        return;
    ActualEnCours = true;
    showView(model_.tick());
    // Changed only when it differs: 1000, then 750 after a tick 250 ms late, then back to 1000
    // once ticks land within 10 ms.
    if (TimerHeurCourante->interval() != model_.clockPeriodMs())
        TimerHeurCourante->setInterval(model_.clockPeriodMs());
}

void WinCalend::FermeFentr()
{
    // The clock stops first so no tick lands while closing; the result follows whether DateRet is
    // valid.
    TimerHeurCourante->stop();
    model_.stopClock();
    CloseFromOwnButton(model_.DateRet().isValid() ? Accepted : Rejected);
}

bool WinCalend::pressKey(int key)
{
    switch (DatePicker::keyAction(key)) {
    case DatePicker::KeyAction::Cancel:
        PushBtnAnnul->click();
        return true;
    case DatePicker::KeyAction::Accept:
        PushBtnValid->click();
        return true;
    case DatePicker::KeyAction::None:
        break;
    }
    return false;
}

void WinCalend::keyPressEvent(QKeyEvent* event)
{
    // Keys other than Esc, Return and Enter are dropped here, and each key is accepted.
    pressKey(event->key());
    event->accept();
}

bool WinCalend::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar takes Return and Enter for itself: they must reach "✓" first.
    if (event->type() == QEvent::KeyPress && calendar && watched == calendar->focusProxy() &&
        pressKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 3; ++i)
            if (watched == TextFieldHrMnSc[i])
                TextFieldHrMnSc_FocusReceived(i);
    }
    return Fncts::MovableModalWindow::eventFilter(watched, event);
}

namespace DatePicker {

void plugInDatePicker()
{
    // Acts only when the rename window exists, and keeps any hook it already has.
    Rename::WinMainRename* rename = Rename::WinMainRename::instanceIfExists();
    if (!rename)
        return;
    if (!rename->GetDate)
        rename->GetDate = &WinCalend::GetDate;
    if (!rename->CloseDatePicker)
        rename->CloseDatePicker = [] {
            // Cancels an open picker as its X button does, so the blocked GetDate returns nullopt.
            if (WinCalend* w = WinCalend::instanceIfExists())
                w->Annuler();
        };
}

} // namespace DatePicker
