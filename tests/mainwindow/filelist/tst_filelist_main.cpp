// The file list's logic tests, one object per area, in one executable.

#include "TestMain.h"

int runFolderWalkTests(int argc, char** argv);
int runHandOverTests(int argc, char** argv);
int runListCommandsTests(int argc, char** argv);
int runIntakeTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestSupport::initTestEnvironment();
    int failed = 0;
    for (auto run : {runFolderWalkTests, runHandOverTests, runListCommandsTests, runIntakeTests})
        failed += run(argc, argv);
    return failed;
}
