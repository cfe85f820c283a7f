// The shell's window tests, one object per area, in one executable.

#include "WidgetTestMain.h"

int runMenusTests(int argc, char** argv);
int runQuitTests(int argc, char** argv);
int runWinInfosTests(int argc, char** argv);
int runDocumentsTests(int argc, char** argv);
int runInputSettleTests(int argc, char** argv);
int runFocusKeeperTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Keeps the application running when a tested window closes, so each test object can open and
    // close windows in turn inside one QApplication.
    QApplication::setQuitOnLastWindowClosed(false);
    TestSupport::initTestEnvironment();
    int failed = 0;
    for (auto run : {runMenusTests, runQuitTests, runWinInfosTests, runDocumentsTests, runInputSettleTests,
                     runFocusKeeperTests})
        failed += run(argc, argv);
    // Each qExec returns its object's failure count, so the exit code is zero only when no object
    // had a failure.
    return failed;
}
