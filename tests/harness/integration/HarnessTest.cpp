#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <xcb/xcb.h>

// The harness gives every integration test its own X display and session bus, keeps the tests'
// files out of the user's folders and keeps what the machine has installed out of the results.

namespace {

// The user's own home, from the password database: HOME is the test's.
QString usersHome()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? QFile::decodeName(entry->pw_dir) : QString();
}

QStringList folderList(const char* variable)
{
    return qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts);
}

QStringList linesOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(Harness, providesAnXDisplayOfTheAgreedSize)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    ASSERT_EQ(xcb_connection_has_error(connection), 0) << "DISPLAY=" << qgetenv("DISPLAY").data();
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    EXPECT_EQ(it.data->width_in_pixels, 1920);
    EXPECT_EQ(it.data->height_in_pixels, 1080);
    EXPECT_EQ(it.data->root_depth, 24);
    xcb_disconnect(connection);
}

TEST(Harness, providesAPrivateSessionBus)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    EXPECT_TRUE(bus.interface()->registerService("org.pinwell.HarnessCheck").value() ==
                QDBusConnectionInterface::ServiceRegistered);
    EXPECT_FALSE(qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty());
}

TEST(Harness, givesEveryTestAHomeAndFoldersOfItsOwn)
{
    const QString home = usersHome();
    for (const char* variable :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = qEnvironmentVariable(variable);
        ASSERT_FALSE(folder.isEmpty()) << variable;
        EXPECT_TRUE(QDir(folder).exists()) << variable;
        EXPECT_NE(folder, home) << variable;
        EXPECT_FALSE(folder.startsWith(home + u'/')) << variable << "=" << folder.toStdString();
    }
    EXPECT_EQ(QDir::homePath(), qEnvironmentVariable("HOME"));
    // Fresh for this test: no other test has left anything there.
    for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        EXPECT_TRUE(QDir(qEnvironmentVariable(variable)).isEmpty()) << variable;
}

TEST(Harness, showsTheProjectsApplicationsAndNoOtherProgramTheMachineHas)
{
    const QStringList packages = linesOf(PINWELL_SOURCE_DIR "/scripts/install-deps", {"--list"});
    ASSERT_TRUE(packages.contains("chromium"));
    const QStringList dataFolders = folderList("XDG_DATA_DIRS");
    ASSERT_FALSE(dataFolders.isEmpty()) << "unset, the machine's folders would be read";
    QStringList shown;
    bool iconThemes = false;
    bool settingsSchemas = false;
    for (const QString& folder : dataFolders) {
        const QDir applications(folder + "/applications");
        for (const QFileInfo& entry : applications.entryInfoList(QDir::Files)) {
            // "chromium: /usr/share/applications/chromium.desktop"
            const QString owner =
                linesOf("dpkg", {"-S", entry.canonicalFilePath()}).value(0).section(u':', 0, 0);
            EXPECT_TRUE(packages.contains(owner)) << entry.fileName().toStdString();
            shown << entry.fileName();
        }
        iconThemes = iconThemes || QFile::exists(folder + "/icons/hicolor");
        settingsSchemas =
            settingsSchemas || QFile::exists(folder + "/glib-2.0/schemas/gschemas.compiled");
    }
    EXPECT_TRUE(shown.contains("chromium.desktop")) << shown.join(' ').toStdString();
    const QStringList configFolders = folderList("XDG_CONFIG_DIRS");
    ASSERT_FALSE(configFolders.isEmpty()) << "unset, /etc/xdg would be read";
    for (const QString& folder : configFolders)
        EXPECT_TRUE(QDir(folder).isEmpty()) << folder.toStdString();
    // What every desktop shares stays: file types, icon themes and the settings schemas (the
    // accessibility bus launcher stops without them).
    EXPECT_TRUE(iconThemes);
    EXPECT_TRUE(settingsSchemas);
    EXPECT_EQ(QMimeDatabase().mimeTypeForFile("photo.png", QMimeDatabase::MatchExtension).name(),
              "image/png");
    // The machine's folders stay named for the real desktop applications a test starts.
    EXPECT_FALSE(folderList("PINWELL_SYSTEM_DATA_DIRS").isEmpty());
}
