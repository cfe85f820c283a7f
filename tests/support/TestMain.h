#pragma once
// Test entry points: the fakes and the French locale are in place before the first test runs.

#include "Fakes.h"

#include <QtTest>

#define VORTHANEL_TEST_MAIN_WITH(AppClass, TestObject)                                                       \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        AppClass app(argc, argv);                                                                            \
        TestSupport::initTestEnvironment();                                                                  \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

// Logic tests: no GUI.
#define VORTHANEL_TEST_MAIN(TestObject) VORTHANEL_TEST_MAIN_WITH(QCoreApplication, TestObject)
