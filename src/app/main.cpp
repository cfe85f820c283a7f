#include "App.h"
#include "FnctsState.h"
#include "RealSeams.h"
#include "WinMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorthanel"));
    QApplication::setApplicationVersion(App::Version());
    // Closing the last window is not quitting: the main window's close path decides when to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    Platform::installRealSeams();

    // The application's opening: the text encoding, no locale for searches, then the main window, which
    // opens (and shows itself) once, here.
    Fncts::DefAppEncod = QStringConverter::Utf8;
    Fncts::AlocaleProg.reset();
    App::get().DpDocOpenA = false;
    WinMain::get()->Event_Opening();

    const int code = QApplication::exec();
    delete WinMain::instanceIfExists();
    return code;
}
