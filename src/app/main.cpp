#include "RealSeams.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorthanel"));
    QApplication::setApplicationVersion(QStringLiteral("1.8.5"));
    Platform::installRealSeams();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vorthanel"));
    window.resize(820, 570);
    window.show();
    return app.exec();
}
