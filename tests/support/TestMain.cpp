#ifdef PINWELL_TEST_WITHOUT_WIDGETS
#include <QGuiApplication>
#else
#include <QApplication>
#endif
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every test gets a home and XDG data, config, cache and runtime folders of its own, so that
// tests running side by side never meet each other's files, nor the user's. (The harness keeps
// the machine's installed applications out of the XDG data folders.)
bool useFoldersOfItsOwn(const QTemporaryDir& folders)
{
    if (!folders.isValid())
        return false;
    const std::pair<const char*, const char*> variables[] = {{"HOME", "home"},
                                                             {"XDG_DATA_HOME", "data"},
                                                             {"XDG_CONFIG_HOME", "config"},
                                                             {"XDG_CACHE_HOME", "cache"},
                                                             {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [variable, name] : variables) {
        const QString path = folders.filePath(QString::fromLatin1(name));
        if (!QDir().mkpath(path))
            return false;
        qputenv(variable, QFile::encodeName(path));
    }
    return QFile::setPermissions(folders.filePath(QStringLiteral("runtime")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A sanitizer build runs a whole suite in one process (cmake/Pinwell.cmake): each test still
// starts in folders of its own, as it does in a process of its own.
class FoldersPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_folders = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                    QStringLiteral("/pinwell-test-XXXXXX"));
        if (!useFoldersOfItsOwn(*m_folders))
            ADD_FAILURE() << "cannot make the test's own folders in "
                          << qPrintable(QDir::tempPath());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_folders.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_folders;
};

} // namespace

// Every test executable gets one application object (without widgets for the folders below the
// views), so that widgets, timers, event loops and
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
    const QTemporaryDir folders(QDir::tempPath() + QStringLiteral("/pinwell-test-XXXXXX"));
    if (!useFoldersOfItsOwn(folders)) {
        fprintf(stderr, "cannot make the test's own folders in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        qunsetenv("DISPLAY");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pinwell-unit-test-bus");
    }
#ifdef PINWELL_TEST_WITHOUT_WIDGETS
    QGuiApplication app(argc, argv);
#else
    QApplication app(argc, argv);
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new FoldersPerTest);
    return RUN_ALL_TESTS();
}
