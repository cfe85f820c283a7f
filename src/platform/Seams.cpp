/*
 * Maps Qt's modifier flags onto the program's own names, and hands out each outside service: the
 * one set in the shared Seams record, or else a built-in fallback. The fallbacks do no harm: a
 * real monotonic clock, no modifiers, one fixed screen, silence, a desktop that refuses but keeps
 * clipboard text in memory, dialogs answering none, and reports printed to stderr. Each accessor
 * reads the record on every call, so setting or clearing a seam changes what the next call
 * returns.
 */
#include "Seams.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace Platform {

Modifiers modifiersFromQt(Qt::KeyboardModifiers mods)
{
    Modifiers m;
    m.command = mods.testFlag(Qt::ControlModifier);
    m.option = mods.testFlag(Qt::AltModifier);
    m.control = mods.testFlag(Qt::MetaModifier);
    m.shift = mods.testFlag(Qt::ShiftModifier);
    return m;
}

namespace {

class SteadyClock final : public TickClock
{
public:
    SteadyClock() { timer_.start(); }
    // Milliseconds turn into 1/60 s ticks, truncating: 1000 ms give 60 ticks, 16 ms give 0 since
    // 960 / 1000 rounds down.
    qint64 ticks() const override { return timer_.elapsed() * 60 / 1000; }
    void yield() override { QThread::msleep(1); }

private:
    QElapsedTimer timer_;
};

class NoModifiers final : public ModifierSource
{
public:
    Modifiers current() const override { return {}; }
};

class OneScreen final : public ScreenSource
{
public:
    QList<ScreenInfo> screens() const override
    {
        return {ScreenInfo{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}};
    }
};

class Silence final : public SoundOutput
{
public:
    void beep() override {}
    // Reports a start, while isPlaying answers false and the length is 0.
    bool play(Sound) override { return true; }
    bool isPlaying(Sound) const override { return false; }
    qint64 lengthTicks(Sound) const override { return 0; }
    void setVolume(int) override {}
};

class NoDesktop final : public Desktop
{
public:
    bool openUrl(const QUrl&) override { return false; }
    bool revealItem(const QByteArray&) override { return false; }
    // The text stays inside this object: clipboardText gives it back, but no other program sees
    // it.
    void setClipboardText(const QString& text) override { text_ = text; }
    QString clipboardText() const override { return text_; }

private:
    QString text_;
};

class NoDialogs final : public DialogService
{
public:
    DiagBoxResult showMessage(const MessageRequest&) override { return DiagNone; }
    QByteArray choose(const ChooserRequest&) override { return {}; }
};

class StderrDevCheck final : public DevCheckSink
{
public:
    void report(const QString& message) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
};

} // namespace

Seams& seams()
{
    // A function-local static, made on the first call and shared by every later one.
    static Seams s;
    return s;
}

template <typename T, typename Fallback> static T& pick(T* installed)
{
    // One fallback per instantiation, built the first time that accessor runs, even when a seam is
    // installed.
    static Fallback fallback;
    return installed ? *installed : fallback;
}

TickClock& clock()
{
    return pick<TickClock, SteadyClock>(seams().clock);
}
ModifierSource& modifiers()
{
    return pick<ModifierSource, NoModifiers>(seams().modifiers);
}
ScreenSource& screens()
{
    return pick<ScreenSource, OneScreen>(seams().screens);
}
SoundOutput& sounds()
{
    return pick<SoundOutput, Silence>(seams().sounds);
}
Desktop& desktop()
{
    return pick<Desktop, NoDesktop>(seams().desktop);
}
DialogService& dialogs()
{
    return pick<DialogService, NoDialogs>(seams().dialogs);
}
DevCheckSink& devCheck()
{
    return pick<DevCheckSink, StderrDevCheck>(seams().devCheck);
}

} // namespace Platform
