#include <QApplication>
#include <gtest/gtest.h>

// Every test executable gets one application object, so that widgets, timers, event loops and
// coroutines resumed through queued calls work as they do in the program.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
