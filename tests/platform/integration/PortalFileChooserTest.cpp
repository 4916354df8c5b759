// The desktop portal's file chooser over the harness's private session bus, against a stand-in
// portal that records each OpenFile and answers it as a portal does, or leaves the bus.
#include "Platform/linux/PortalFileChooser.h"
#include "Platform/linux/PortalFileFilters.h"
#include "support/TestSupport.h"
#include "support/desktop/StandInPortal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

using namespace pinwell;
using platform::FileChooserRequest;
using platform::PortalFileChooser;
using test::StandInPortal;

namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");

class PortalFileChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "needs the harness's bus";
        ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(portalName))
            << "the harness runs no portal";
    }
    // Sets the optional parts whose arrival at the portal is checked, while `folder` below leaves
    // out the start folder to show that an unset part is not sent.
    const FileChooserRequest files{.title = "Add files",
                                   .acceptLabel = "Attach",
                                   .multiple = true,
                                   .startFolder = "/home/u",
                                   .parentWindow = "x11:4a00007"};
    const FileChooserRequest folder{
        .title = "Locate original file…", .acceptLabel = "Choose file", .folders = true};
};

} // namespace

TEST_F(PortalFileChooserTest, WithoutAPortalNothingIsOffered)
{
    PortalFileChooser chooser;
    EXPECT_FALSE(test::await(chooser.offers(files)));
    // No value means that nobody could be asked; a cancelled choice gives an empty list instead.
    EXPECT_FALSE(test::await(chooser.choose(files)).has_value());
}

TEST_F(PortalFileChooserTest, AChooserOfAnOlderPortalTakesFilesButNoFolders)
{
    // Folders can be chosen from version 3 of the portal on: version 2 gives true for `files` and
    // false for `folder`, version 3 gives true for both.
    struct Case {
        uint version;
        bool files;
        bool folders;
    };
    for (const Case c :
         {Case{1, true, false}, Case{2, true, false}, Case{3, true, true}, Case{4, true, true}}) {
        SCOPED_TRACE(c.version);
        // Portal and chooser are new in each round, so no version learned in an earlier round can
        // be reused.
        StandInPortal portal(c.version);
        ASSERT_TRUE(portal.arrive());
        PortalFileChooser chooser;
        EXPECT_EQ(test::await(chooser.offers(files)), c.files);
        EXPECT_EQ(test::await(chooser.offers(folder)), c.folders);
    }
}

TEST_F(PortalFileChooserTest, TheChosenFilesComeBackAndTheRequestSaysWhatIsAsked)
{
    StandInPortal portal(4);
    ASSERT_TRUE(portal.arrive());
    // The pair holds the portal's response code, 0 for success, and the chosen URIs. They arrive
    // percent-encoded, so `My%20Photos` has to come back as the local file `My Photos`.
    portal.answer = {{0u, {"file:///home/u/report.txt", "file:///home/u/My%20Photos"}}};
    PortalFileChooser chooser;
    ASSERT_TRUE(test::await(chooser.offers(files)));
    const auto chosen = test::await(chooser.choose(files));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (QList<QUrl>{QUrl::fromLocalFile("/home/u/report.txt"),
                                    QUrl::fromLocalFile("/home/u/My Photos")}));
    // A single request also shows that offers() opened no chooser of its own.
    ASSERT_EQ(portal.asked.size(), 1);
    const auto& asked = portal.asked.first();
    EXPECT_EQ(asked.parentWindow, QString("x11:4a00007"));
    EXPECT_EQ(asked.title, QString("Add files"));
    EXPECT_EQ(asked.options.value("accept_label").toString(), QString("Attach"));
    EXPECT_TRUE(asked.options.value("multiple").toBool());
    // An absent option reads as false as well, so this accepts both leaving it out and sending
    // false.
    EXPECT_FALSE(asked.options.value("directory").toBool());
    EXPECT_TRUE(asked.options.value("modal").toBool());
    // The portal takes the folder as bytes ending in a null: 7 characters and the terminator make
    // 8. The length is given because QByteArray would otherwise stop before the null.
    EXPECT_EQ(asked.options.value("current_folder").toByteArray(), QByteArray("/home/u\0", 8));
}

TEST_F(PortalFileChooserTest, ACancelledChoiceIsEmptyAndAPortalThatLeavesAnswersNone)
{
    struct Case {
        const char* what;
        // An empty `answer` makes the portal leave the bus without responding. In `chosen`, an
        // empty list means that the dialog ended with nothing usable, and no value that no
        // response came.
        std::optional<std::pair<uint, QStringList>> answer;
        std::optional<QList<QUrl>> chosen;
    };
    const Case cases[] = {
        {"cancelled", std::pair{1u, QStringList{}}, QList<QUrl>{}},
        {"ended otherwise", std::pair{2u, QStringList{}}, QList<QUrl>{}},
        {"only files of this computer", std::pair{0u, QStringList{"https://example.com/a.txt"}},
         QList<QUrl>{}},
        {"the portal left", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInPortal portal(4);
        ASSERT_TRUE(portal.arrive());
        portal.answer = c.answer;
        PortalFileChooser chooser;
        EXPECT_EQ(test::await(chooser.choose(folder)), c.chosen);
        // The request was recorded in every case, so the missing value in the last one comes from
        // a portal that left after being asked, not from one that was never found.
        ASSERT_EQ(portal.asked.size(), 1);
        EXPECT_TRUE(portal.asked.first().options.value("directory").toBool());
        EXPECT_FALSE(portal.asked.first().options.contains("current_folder"));
    }
}

TEST_F(PortalFileChooserTest, ASaveProposesTheNameAndShowsTheKindsOfFile)
{
    StandInPortal portal(4);
    ASSERT_TRUE(portal.arrive());
    portal.answer = {{0u, {"file:///home/u/Pinwell-backup.pinwellbackup"}}};
    PortalFileChooser chooser;
    // Neither `acceptLabel` nor `multiple` is set, which the checks for absent options below
    // depend on.
    const FileChooserRequest save{
        .title = "Back Up Now",
        .startFolder = "/home/u",
        .save = true,
        .proposedName = "Pinwell-backup.pinwellbackup",
        .nameFilters = {"Pinwell backups (*.pinwellbackup)", "*.md *.txt"}};
    EXPECT_EQ(test::await(chooser.choose(save)),
              QList<QUrl>{QUrl::fromLocalFile("/home/u/Pinwell-backup.pinwellbackup")});
    ASSERT_EQ(portal.asked.size(), 1);
    const auto& asked = portal.asked.first();
    EXPECT_EQ(asked.method, QString("SaveFile"));
    EXPECT_EQ(asked.title, QString("Back Up Now"));
    EXPECT_EQ(asked.options.value("current_name").toString(),
              QString("Pinwell-backup.pinwellbackup"));
    EXPECT_EQ(asked.options.value("current_folder").toByteArray(), QByteArray("/home/u\0", 8));
    // Without a word of its own the chooser keeps its own (an empty button otherwise).
    EXPECT_FALSE(asked.options.contains("accept_label"));
    EXPECT_FALSE(asked.options.contains("multiple"));
    const auto filters =
        qdbus_cast<QList<platform::PortalFileFilter>>(asked.options.value("filters"));
    // The first filter is split into its label and the pattern in parentheses. The second has no
    // parentheses, so its whole text serves as the label and each of its two patterns becomes an
    // entry. The 0 marks a glob pattern, as opposed to a MIME type.
    EXPECT_EQ(filters,
              (QList<platform::PortalFileFilter>{{"Pinwell backups", {{0, "*.pinwellbackup"}}},
                                                 {"*.md *.txt", {{0, "*.md"}, {0, "*.txt"}}}}));
}
