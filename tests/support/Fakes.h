#pragma once
// Fakes of every seam, recording what the program asked of the outside world and answering from scripts.

#include "AdminRunner.h"
#include "Seams.h"

#include <QList>
#include <QPointer>
#include <QQueue>

#include <QStringList>
#include <QTimer>
#include <functional>

namespace TestSupport {

class FakeClock final : public Platform::TickClock
{
public:
    qint64 ticks() const override { return now; }
    // A spinning wait advances the fake time so that bounded waits end.
    void yield() override { now += yieldStep; }
    void advance(qint64 t) { now += t; }
    qint64 now = 1000;
    qint64 yieldStep = 1;
};

class FakeModifiers final : public Platform::ModifierSource
{
public:
    Platform::Modifiers current() const override { return held; }
    Platform::Modifiers held;
};

class FakeScreens final : public Platform::ScreenSource
{
public:
    QList<Platform::ScreenInfo> screens() const override { return list; }
    QList<Platform::ScreenInfo> list{{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)}};
};

class FakeSounds final : public Platform::SoundOutput
{
public:
    void beep() override
    {
        ++beeps;
        beepTicks.append(clockTicks ? clockTicks() : 0);
    }
    bool play(Platform::Sound s) override
    {
        if (failPlay)
            return false;
        played.append(s);
        return true;
    }
    bool isPlaying(Platform::Sound s) const override { return playing.contains(s); }
    qint64 lengthTicks(Platform::Sound) const override { return length; }
    void setVolume(int v) override { volume = v; }

    int beeps = 0;
    QList<qint64> beepTicks;
    QList<Platform::Sound> played;
    QList<Platform::Sound> playing;
    qint64 length = 6;
    int volume = -1;
    bool failPlay = false;
    qint64 (*clockTicks)() = nullptr;
};

class RecordingDesktop final : public Platform::Desktop
{
public:
    bool openUrl(const QUrl& url) override
    {
        openedUrls.append(url);
        return true;
    }
    bool revealItem(const QByteArray& path) override
    {
        revealed.append(path);
        return true;
    }
    void setClipboardText(const QString& text) override { clipboard = text; }
    QString clipboardText() const override { return clipboard; }

    QList<QUrl> openedUrls;
    QList<QByteArray> revealed;
    QString clipboard;
};

// Answers dialogs from a script; an unscripted dialog answers "none" and is recorded.
class FakeDialogs final : public Platform::DialogService
{
public:
    Platform::DiagBoxResult showMessage(const Platform::MessageRequest& r) override
    {
        messages.append(r);
        if (whileUp)
            whileUp();
        return answers.isEmpty() ? Platform::DiagNone : answers.dequeue();
    }
    QByteArray choose(const Platform::ChooserRequest& r) override
    {
        choosers.append(r);
        if (whileUp)
            whileUp();
        return chosen.isEmpty() ? QByteArray() : chosen.dequeue();
    }

    // What another process does while a dialog is up, before it is answered.
    std::function<void()> whileUp;
    QList<Platform::MessageRequest> messages;
    QQueue<Platform::DiagBoxResult> answers;
    QList<Platform::ChooserRequest> choosers;
    QQueue<QByteArray> chosen;
};

class DevCheckRecorder final : public Platform::DevCheckSink
{
public:
    void report(const QString& message) override { messages.append(message); }
    QStringList messages;
};

// Records each administrator command and answers from a script, through the event queue as the real
// runner does; install it with Platform::setAdminRunner. With hold set, runs wait for finishPending(),
// so a test can look at the program while a run is out, or let one run out of time.
class RecordingAdminRunner final : public Platform::AdminRunner
{
public:
    void start(const QString& program, const QStringList& arguments, QObject* context, Done done) override
    {
        calls.append(QStringList{program} + arguments);
        if (hold) {
            pending.append({QPointer<QObject>(context), std::move(done)});
            return;
        }
        const Platform::AdminOutcome answer = outcomes.isEmpty() ? outcome : outcomes.dequeue();
        QTimer::singleShot(0, context, [done, answer] { done(answer); });
    }

    // Answers the oldest run still out; false when none is.
    bool finishPending(const Platform::AdminOutcome& answer)
    {
        if (pending.isEmpty())
            return false;
        const Pending run = pending.takeFirst();
        if (run.context)
            run.done(answer);
        return true;
    }

    // What the real runner answers when a program outlives its time.
    static Platform::AdminOutcome timedOut()
    {
        Platform::AdminOutcome o;
        o.started = true;
        o.timedOut = true;
        o.failure = QStringLiteral("did not finish in time");
        return o;
    }

    struct Pending
    {
        QPointer<QObject> context;
        Done done;
    };

    QList<QStringList> calls; // program first, then its arguments
    Platform::AdminOutcome outcome{true, false, 0, {}, {}, {}, false};
    QQueue<Platform::AdminOutcome> outcomes; // answered in turn before outcome
    bool hold = false;
    QList<Pending> pending;
};

// One set of fakes installed in the seams for the whole test executable; reset() between tests.
struct Fakes
{
    FakeClock clock;
    FakeModifiers modifiers;
    FakeScreens screens;
    FakeSounds sounds;
    RecordingDesktop desktop;
    FakeDialogs dialogs;
    DevCheckRecorder devCheck;

    void install();
    void reset();
};

Fakes& fakes();

// Installs the fakes and the French locale; called by VORTHANEL_TEST_MAIN.
void initTestEnvironment();

} // namespace TestSupport
