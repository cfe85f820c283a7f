#include "Fakes.h"

#include <QLocale>

namespace TestSupport {

void Fakes::install()
{
    Platform::Seams& s = Platform::seams();
    s.clock = &clock;
    s.modifiers = &modifiers;
    s.screens = &screens;
    s.sounds = &sounds;
    s.desktop = &desktop;
    s.dialogs = &dialogs;
    s.devCheck = &devCheck;
    sounds.clockTicks = [] { return fakes().clock.now; };
}

void Fakes::reset()
{
    // Time never runs back: what the program keeps between tests (the sounds' flood rule, the last input
    // judged) sees a long quiet, as between two uses of the real program.
    const qint64 later = clock.now + (qint64(1) << 32);
    clock = FakeClock();
    clock.now = later;
    modifiers = FakeModifiers();
    screens = FakeScreens();
    sounds = FakeSounds();
    desktop = RecordingDesktop();
    dialogs = FakeDialogs();
    devCheck = DevCheckRecorder();
    install();
}

Fakes& fakes()
{
    static Fakes f;
    return f;
}

void initTestEnvironment()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    fakes().install();
}

} // namespace TestSupport
