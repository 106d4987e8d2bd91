// The window tests need one QApplication for the whole run. They draw off screen (also when
// CTest lists them at build time) unless QT_QPA_PLATFORM names another platform; this is the
// one place that chooses it.

#include <gtest/gtest.h>

#include "app/GuardedApplication.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tessaline::GuardedApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
