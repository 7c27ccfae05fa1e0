// Test entry point: the Qt application object the data and widget layers need, then GoogleTest.
#include "support/TestDb.h"

#ifdef CHECK_TEST_GUI
#include "shell/DeskKeys.h"
#endif

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
#ifdef CHECK_TEST_GUI
    QApplication app(argc, argv);
    // The widgets keep the program's keyboard rules, installed as the client installs them.
    shell::InstallDeskKeys();
#else
    QCoreApplication app(argc, argv);
#endif
    testdb::announceEngines();
    const int result = RUN_ALL_TESTS();
    testdb::dropTemplates();
    return result;
}
