#pragma once
// Entry point for tests that build windows: a QApplication on the offscreen platform.

#include "TestMain.h"

#include <QApplication>

#define VORTHANEL_WIDGET_TEST_MAIN(TestObject) VORTHANEL_TEST_MAIN_WITH(QApplication, TestObject)
