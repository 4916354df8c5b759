#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

// The harness gives every integration test its own X display and session bus, and keeps the
// tests' files out of the user's folders.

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

TEST(Harness, keepsFilesInAPrivateFolder)
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    EXPECT_FALSE(data.startsWith(QDir::homePath() + "/.local"));
    EXPECT_TRUE(QDir(data).exists());
}
