/*
 * Checks how an observation becomes a place, or none, and how places and application ids are
 * sorted into chat, untracked and ordinary ones. fromObservation() prefers the most specific
 * context it finds: project, then document, folder, web page and at last the application itself.
 * The resulting key decides which visits count as the same place, so its exact text matters as
 * much as the kind. The tests work on plain values and share no changing state.
 */
#include "Pinwell/integrations/TrailPlace.h"
#include "Pinwell/context/ContextObservation.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace pinwell {
void PrintTo(const TrailPlace& p, std::ostream* os)
{
    *os << p.key.toStdString() << " | " << p.kind.toStdString() << " | " << p.name.toStdString()
        << " | " << p.appName.value_or("<none>").toStdString() << " | "
        << p.applicationId.value_or("<none>").toStdString() << " | "
        << p.url.value_or("<none>").toStdString();
}
} // namespace pinwell

namespace {

// Reliable by default, so a test names the reliability just where it is the point.
ContextObservation
observation(PinwellContext context,
            ContextObservation::Reliability reliability = ContextObservation::Reliability::reliable)
{
    ContextObservation o;
    o.context = std::move(context);
    o.reliability = reliability;
    return o;
}

PinwellContext browser(const QString& url, std::optional<QString> title = {})
{
    PinwellContext c;
    c.applicationId = "org.chromium.Chromium";
    // The space and newline are there to be trimmed: expected places carry plain "Chromium".
    c.applicationName = " Chromium\n";
    c.urlString = url;
    c.windowTitle = std::move(title);
    return c;
}

const QString folderUrl = "file:///home/ann/Docs/";
const QString projectUrl = "https://framer.com/projects/Site--abc12345";

} // namespace

TEST(TrailPlace, KindsKeysAndNames)
{
    struct Case {
        const char* label;
        PinwellContext context;
        TrailPlace expected;
    };
    PinwellContext framer;
    framer.applicationId = FramerProjectContext::applicationId;
    framer.applicationName = "Framer";
    framer.framerProject = FramerProjectContext{projectUrl, "Site"};
    // A document is set as well, to prove that the project outranks it.
    framer.documentContext = DocumentContext{{1, std::nullopt, "not a uuid"}, "Doc"};

    PinwellContext document;
    document.applicationId = "org.gnome.TextEditor";
    document.applicationName = "Text Editor";
    // The space in the path shows that the address is percent-encoded, as a%20b.txt.
    document.documentPath = "/home/ann/a b.txt";
    document.documentContext =
        DocumentContext{{7, std::nullopt, "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, "a b.txt"};
    // A folder beside the document must be passed over.
    document.fileManagerFolder = FileManagerFolderContext{folderUrl, "Docs"};

    // Without a path there is no address, and with "x" as the volume id no identity key can be
    // formed. The key then falls back to the document's name, giving
    // "document:org.gnome.TextEditor:a b.txt".
    PinwellContext unkeyedDocument = document;
    unkeyedDocument.documentPath.reset();
    unkeyedDocument.documentContext->identity.volumeUUID = "x";

    PinwellContext fileManager;
    fileManager.applicationId = "org.freedesktop.FileManager1";
    fileManager.applicationName = "Files";
    fileManager.fileManagerFolder = FileManagerFolderContext{folderUrl, "Docs"};
    // The web address is here to lose against the folder.
    fileManager.urlString = "https://example.com/";

    PinwellContext nameless;
    nameless.applicationId = "org.example.Tool";
    // A missing name and a blank one differ. Without a name the place is called by its application
    // id and has no application name; three spaces are trimmed to an empty string, which is kept
    // for both and does not fall back to the id.
    PinwellContext blankName = nameless;
    blankName.applicationName = "   ";
    // An address that is not http or https makes no page: the title "X" is ignored and the place
    // is the application, without an address.
    PinwellContext fileAddress = browser("file:///home/ann/x.html", "X");

    const std::vector<Case> cases{
        {"framer project wins",
         framer,
         {"project:" + projectUrl, "project", "Site", "Framer", FramerProjectContext::applicationId,
          projectUrl}},
        {"document over folder",
         document,
         {"document:org.gnome.TextEditor:6F9619FF-8B86-D011-B42D-00C04FC964FF::document::7",
          "document", "a b.txt", "Text Editor", "org.gnome.TextEditor",
          "file:///home/ann/a%20b.txt"}},
        {"document without identity key",
         unkeyedDocument,
         {"document:org.gnome.TextEditor:a b.txt", "document", "a b.txt", "Text Editor",
          "org.gnome.TextEditor", std::nullopt}},
        {"folder over page",
         fileManager,
         {"folder:" + folderUrl, "folder", "Docs", "Files", "org.freedesktop.FileManager1",
          folderUrl}},
        {"page without fragment, trimmed title",
         browser("https://Example.com/a?q=1#top", " T \n"),
         {"page:https://Example.com/a?q=1", "page", "T", "Chromium", "org.chromium.Chromium",
          "https://Example.com/a?q=1"}},
        {"blank title names the host",
         browser("HTTP://www.Example.com/", "  "),
         {"page:HTTP://www.Example.com/", "page", "Example.com", "Chromium",
          "org.chromium.Chromium", "HTTP://www.Example.com/"}},
        {"other scheme is an app place",
         fileAddress,
         {"app:org.chromium.Chromium", "app", "Chromium", "Chromium", "org.chromium.Chromium",
          std::nullopt}},
        {"nameless app",
         nameless,
         {"app:org.example.Tool", "app", "org.example.Tool", std::nullopt, "org.example.Tool",
          std::nullopt}},
        {"blank-named app",
         blankName,
         {"app:org.example.Tool", "app", "", "", "org.example.Tool", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TrailPlace::fromObservation(observation(c.context)), c.expected);
    }
}

// Moving between sections of one page must not look like leaving it, so the keys have to be equal.
TEST(TrailPlace, FragmentsShareOnePlace)
{
    auto a = TrailPlace::fromObservation(observation(browser("https://e.com/p#one", "P")));
    auto b = TrailPlace::fromObservation(observation(browser("https://e.com/p#two", "P")));
    // Guards the dereferences below, which are undefined on an empty optional.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->key, b->key);
}

TEST(TrailPlace, ObservationsWithoutAPlace)
{
    // Makes a valid place as it stands, so each refusal below is due to the one thing that was
    // changed.
    const PinwellContext page = browser("https://e.com/", "E");
    ContextObservation excluded = observation(page);
    excluded.isExcluded = true;
    ContextObservation own = observation(page);
    own.isSelfInteraction = true;
    PinwellContext noId = page;
    noId.applicationId.reset();
    PinwellContext emptyId = page;
    // An empty id is refused just like a missing one; accepted, it would give such applications
    // one shared key.
    emptyId.applicationId = "";

    EXPECT_FALSE(TrailPlace::fromObservation(
        observation(page, ContextObservation::Reliability::unavailable)));
    EXPECT_FALSE(TrailPlace::fromObservation(excluded));
    EXPECT_FALSE(TrailPlace::fromObservation(own));
    EXPECT_FALSE(TrailPlace::fromObservation(observation(noId)));
    EXPECT_FALSE(TrailPlace::fromObservation(observation(emptyId)));
    // Knowing just the application is enough for a place.
    EXPECT_TRUE(TrailPlace::fromObservation(
        observation(page, ContextObservation::Reliability::applicationOnly)));
}

TEST(TrailPlace, CommunicationPlaces)
{
    struct Case {
        TrailPlace place;
        bool isChat;
    };
    const std::vector<Case> cases{
        {{"app:com.slack.Slack", "app", "Slack", {}, "com.slack.Slack", {}}, true},
        {{"document:thunderbird:x", "document", "x", {}, "thunderbird", {}}, true},
        {{"page:https://www.Mail.Google.com/u/0",
          "page",
          "Inbox",
          {},
          "org.chromium.Chromium",
          "https://www.Mail.Google.com/u/0"},
         true},
        {{"page:https://example.com/",
          "page",
          "E",
          {},
          "org.chromium.Chromium",
          "https://example.com/"},
         false},
        {{"app:org.example", "app", "E", {}, "org.example", "https://mail.google.com/"}, false},
        {{"page:x", "page", "E", {}, "org.chromium.Chromium", "not a url"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place.key.toStdString());
        EXPECT_EQ(c.place.isChat(), c.isChat);
    }
}

// The ids the Linux backend reports: the desktop-file id of Debian's package, the Flatpak id, or
// the window class of a window whose application has no desktop entry, in its own letter case.
TEST(TrailPlace, CommunicationApplicationsByTheirLinuxIds)
{
    // Some applications stand here under several ids, such as "slack", "Slack" and
    // "com.slack.Slack", and must be recognised under each of them.
    for (const char* id : {"slack",
                           "Slack",
                           "com.slack.Slack",
                           "thunderbird",
                           "org.mozilla.Thunderbird",
                           "org.gnome.Evolution",
                           "org.gnome.Geary",
                           "org.kde.kmail2",
                           "org.kde.kontact",
                           "claws-mail",
                           "org.gnome.Calendar",
                           "org.kde.korganizer",
                           "org.telegram.desktop",
                           "TelegramDesktop",
                           "com.discordapp.Discord",
                           "discord",
                           "us.zoom.Zoom",
                           "zoom",
                           "teams-for-linux",
                           "org.signal.Signal",
                           "im.riot.Riot",
                           "pidgin",
                           "io.github.Hexchat",
                           "org.gnome.Polari",
                           "org.kde.konversation",
                           "net.jami.Jami"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(isChatApplication(id));
    }
    // Browsers are not chat by id even when they show webmail, since that is decided by the page's
    // host. The empty id must give false too.
    for (const char* id : {"org.mozilla.firefox", "org.chromium.Chromium", "mousepad",
                           "org.freedesktop.FileManager1", "xterm", "org.gnome.TextEditor", ""}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(isChatApplication(id));
    }
}

TEST(TrailPlace, LaunchersShellSurfacesAndLockersAreNeverPlaces)
{
    // Short names, full desktop ids and different letter cases are mixed because a surface can be
    // reported in either form. An application missing from the check would mark the current place
    // as left when it opens, and so end a visit for a mere launcher or lock screen.
    for (const char* id :
         {"rofi", "Rofi", "dmenu", "ulauncher", "krunner", "org.kde.krunner", "xfce4-appfinder",
          "org.gnome.Shell", "gnome-shell", "org.kde.plasmashell", "xscreensaver", "light-locker",
          "i3lock", "xsecurelock", "pinwell", "pinwell.sandbox"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(isUntrackedApplication(id));
    }
    // Slack is chat and still tracked: the two checks are independent.
    for (const char* id : {"org.mozilla.firefox", "thunar", "com.slack.Slack", "xterm"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(isUntrackedApplication(id));
    }
}

TEST(TrailPlace, ChatHostsAreLowerCaseWithoutWww)
{
    for (const QString& host : chatWebHosts()) {
        EXPECT_EQ(host, host.toLower());
        EXPECT_FALSE(host.startsWith("www."));
    }
}
