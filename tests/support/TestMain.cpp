#include <QApplication>
#include <gtest/gtest.h>

// Every test executable gets one application object, so that widgets, timers, event loops and
// coroutines resumed through queued calls work as they do in the program. Listing the tests (as
// CTest does to discover them) needs no application, and so no display.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
