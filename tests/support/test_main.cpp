// Test entry point: the Qt application object the data and widget layers need, then GoogleTest. The tests
// through a real screen start their X server first and set the application up as the client's main does.
#include "support/ChineseSpeaking.h"
#include "support/TestDb.h"

#ifdef CHECK_TEST_GUI
#include "shell/DeskKeys.h"
#endif
#if defined(CHECK_TEST_GUI) || defined(CHECK_TEST_GUI_PLAIN)
#include "support/UnansweredWindows.h"
#endif
#ifdef CHECK_TEST_X
#include "shell/ClientSetup.h"
#include "support/XKeys.h"

#include <cstdio>
#endif

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifdef CHECK_TEST_X
    QString error;
    if (!xkeys::StartServer(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
#endif
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
#ifdef CHECK_TEST_X
        QApplication app(argc, argv);
        xkeys::WatchArrivals();
        shell::SetUpClient(app);
#elif defined(CHECK_TEST_GUI)
        QApplication app(argc, argv);
        // The widgets keep the program's keyboard rules, installed as the client installs them.
        shell::InstallDeskKeys();
        testguard::UnansweredWindows unanswered;
#elif defined(CHECK_TEST_GUI_PLAIN)
        QApplication app(argc, argv);
        testguard::UnansweredWindows unanswered;
#else
        QCoreApplication app(argc, argv);
#endif
        // Desk work between two statements of a transaction fails the test that did it.
        db::WatchDeskWork(
            [](qint64 cpuMicros, const QString& next) {
                ADD_FAILURE() << "the desk worked " << cpuMicros / 1000
                              << " ms (CPU) inside a transaction, before: " << next.left(200).toStdString();
            },
            testdb::kDeskWorkBoundMicros);
        testdb::announceEngines();
        result = RUN_ALL_TESTS();
        testdb::dropTemplates();
        testdb::StopChineseServer();
    }
#ifdef CHECK_TEST_X
    xkeys::StopServer();
#endif
    return result;
}
