#include "Pinwell/storage/LoginItem.h"
#include "Pinwell/storage/StorageFiles.h"
#include "Platform/linux/XdgApplications.h"

#include "Platform/linux/XdgApplications.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinwell;

TEST(LoginItem, writesTheAutostartEntryAndReadsItsStatusBackFromTheFile)
{
    QTemporaryDir dir;
    const QString entry = dir.path() + "/config/autostart/pinwell.desktop";
    LoginItem item(entry, "/opt/pin well/pinwell");
    EXPECT_FALSE(item.isEnabled());
    ASSERT_TRUE(item.setEnabled(true));
    EXPECT_TRUE(item.isEnabled());
    const auto groups = platform::parseDesktopFile(storage::readFile(entry, 4096).value());
    ASSERT_TRUE(groups.contains("Desktop Entry"));
    EXPECT_EQ(groups["Desktop Entry"].value("Type"), "Application");
    EXPECT_EQ(groups["Desktop Entry"].value("Exec"), "\"/opt/pin well/pinwell\"");

    ASSERT_TRUE(item.setEnabled(false));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_TRUE(item.setEnabled(false)) << "removing a missing entry is no failure";
}

TEST(LoginItem, anEntrySwitchedOffInsideReadsAsOff)
{
    QTemporaryDir dir;
    const QString entry = dir.path() + "/pinwell.desktop";
    LoginItem item(entry, "/usr/bin/pinwell");
    for (const QByteArray& text :
         {QByteArray("[Desktop Entry]\nExec=pinwell\nHidden=true\n"),
          QByteArray("[Desktop Entry]\nExec=pinwell\nX-GNOME-Autostart-enabled=false\n"),
          QByteArray("not an entry"), QByteArray()}) {
        ASSERT_TRUE(storage::writeFile(entry, text));
        EXPECT_FALSE(item.isEnabled()) << text.constData();
    }
    ASSERT_TRUE(storage::writeFile(entry, "[Desktop Entry]\nExec=pinwell\n"));
    EXPECT_TRUE(item.isEnabled());
}

TEST(LoginItem, anUnwritableAutostartFolderFailsWithASentence)
{
    QTemporaryDir dir;
    ASSERT_TRUE(storage::writeFile(dir.path() + "/autostart", "a file where the folder goes"));
    LoginItem item(dir.path() + "/autostart/pinwell.desktop", "/usr/bin/pinwell");
    const auto result = item.setEnabled(true);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().contains("autostart")) << result.error().toStdString();
    EXPECT_FALSE(item.isEnabled());
}
