// The file manager over the harness's private session bus: a stand-in file manager registers
// org.freedesktop.FileManager1 and records what it is asked to show.
#include "Platform/linux/FreedesktopFileManager.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};

} // namespace

TEST(FileManagerBus, showItemsReachesTheFileManagerAndFailsWithoutOne)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "needs the harness's session bus";
    platform::FreedesktopFileManager fileManager(bus);
    const QUrl item = QUrl::fromLocalFile("/home/u/My Report.pdf");

    if (!bus.interface()->isServiceRegistered("org.freedesktop.FileManager1")) {
        EXPECT_FALSE(test::await(fileManager.showItems({item})));
    }

    StandInFileManager standIn;
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/FileManager1", &standIn,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService("org.freedesktop.FileManager1"));
    EXPECT_TRUE(test::await(fileManager.showItems({item})));
    EXPECT_EQ(standIn.shown, QStringList{"file:///home/u/My%20Report.pdf"});
    bus.unregisterService("org.freedesktop.FileManager1");
    bus.unregisterObject("/org/freedesktop/FileManager1");
}

#include "FileManagerBusTest.moc"
