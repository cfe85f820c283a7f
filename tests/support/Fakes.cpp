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
    clock = FakeClock();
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
