// The main window's widget-free tests, one object per area, in one executable.

#include "TestMain.h"

int runRulesTests(int argc, char** argv);
int runOpeningTests(int argc, char** argv);
int runClosingTests(int argc, char** argv);
int runDataFolderTests(int argc, char** argv);
int runUpdateTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestSupport::initTestEnvironment();
    int failed = 0;
    for (auto run : {runRulesTests, runOpeningTests, runClosingTests, runDataFolderTests, runUpdateTests})
        failed += run(argc, argv);
    return failed;
}
