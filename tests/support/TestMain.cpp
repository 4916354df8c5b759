#include <QApplication>
#include <gtest/gtest.h>

// Every test executable gets one application object, so that widgets, timers, event loops and
// coroutines resumed through queued calls work as they do in the program. Listing the tests (as
// CTest does to discover them) needs no application, and so no display.
//
// Unit tests (offscreen) are kept away from the harness's display and session bus, which the
// integration tests own: a unit test that reached a real service would disturb them.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        qunsetenv("DISPLAY");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pinwell-unit-test-bus");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
