#include "App.h"
#include "FileItem.h"
#include "StartUp.h"
#include "WinMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Without TZ the C library checks /etc/localtime again at every local-time conversion, and the list
    // converts a date for every row: naming the file once makes those conversions twenty times faster.
    if (qEnvironmentVariableIsEmpty("TZ") && Platform::FileItem(QByteArrayLiteral("/etc/localtime")).exists())
        qputenv("TZ", ":/etc/localtime");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorthanel"));
    QApplication::setApplicationVersion(App::Version());
    // Closing the last window is not quitting: the main window's close path decides when to quit.
    QApplication::setQuitOnLastWindowClosed(false);

    // A later launch hands its documents to the running instance and ends here; otherwise the shell opens
    // the main window and runs the event loop.
    const int code = Shell::runApplication(argc, argv);
    delete WinMain::instanceIfExists();
    return code;
}
