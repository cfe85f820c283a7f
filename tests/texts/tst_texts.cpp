/*
 * Passes the TestTexts class to the VORTHANEL_TEST_MAIN macro from TestMain.h.
 */
#include "tst_texts.h"

#include "TestMain.h"

VORTHANEL_TEST_MAIN(TestTexts)
