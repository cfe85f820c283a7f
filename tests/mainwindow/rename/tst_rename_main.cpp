// The rename engine's tests, one object per area, in one executable.

#include "TestMain.h"

int runNewNameTests(int argc, char** argv);
int runTemplateTests(int argc, char** argv);
int runOptionTests(int argc, char** argv);
int runPreviewTests(int argc, char** argv);
int runApplyTests(int argc, char** argv);
int runPassTests(int argc, char** argv);

// Runs every area's test object in turn with the same arguments and sums their results, so a
// failure in any area gives a nonzero exit status.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestSupport::initTestEnvironment();
    int failed = 0;
    for (auto run :
         {runNewNameTests, runTemplateTests, runOptionTests, runPreviewTests, runApplyTests, runPassTests})
        failed += run(argc, argv);
    return failed;
}
