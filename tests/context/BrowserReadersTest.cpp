#include "Pinwell/context/AccessibilityBrowserContextProvider.h"
#include "Pinwell/context/BrowserTabDetector.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeWorkspace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::platform;
using pinwell::test::await;
using Kind = BrowserTarget::AddressSource;
using State = BrowserContextAccessState;
using Source = BrowserContextSource;

namespace {

constexpr qint32 pid = 4100;

RunningApplication runningApp(qint32 processIdentifier, const QString& identifier,
                              const QString& name)
{
    RunningApplication application;
    application.processIdentifier = processIdentifier;
    application.applicationId = identifier;
    application.localizedName = name;
    return application;
}

} // namespace

TEST(BrowserTarget, table)
{
    struct Case {
        const char* identifier;
        std::optional<Kind> kind;
    };
    for (const Case& c : {
             Case{"org.mozilla.firefox", Kind::webDocument},
             Case{"org.mozilla.firefoxdeveloperedition", Kind::webDocument},
             Case{"org.mozilla.firefox.nightly", std::nullopt},
             Case{"com.google.Chrome", Kind::addressField},
             Case{"COM.GOOGLE.CHROME", Kind::addressField},
             Case{"com.google.Chrome.beta", Kind::addressField},
             Case{"com.google.Chromebeta", std::nullopt},
             Case{"org.chromium.Chromium", Kind::addressField},
             Case{"com.brave.Browser", Kind::addressField},
             Case{"com.microsoft.Edge", Kind::addressField},
             Case{"com.vivaldi.Vivaldi", Kind::addressField},
             Case{"com.opera.Opera", Kind::addressField},
             // Applications no Linux desktop reports.
             Case{"com.apple.Safari", std::nullopt},
             Case{"company.thebrowser.dia", std::nullopt},
             Case{"com.microsoft.edgemac", std::nullopt},
             Case{"com.operasoftware.Opera", std::nullopt},
             Case{"org.freedesktop.FileManager1", std::nullopt},
         }) {
        SCOPED_TRACE(c.identifier);
        const auto target = BrowserTarget::make(QString::fromLatin1(c.identifier), "B", 7);
        ASSERT_EQ(target.has_value(), c.kind.has_value());
        if (target) {
            EXPECT_EQ(target->addressSource, *c.kind);
            EXPECT_EQ(target->applicationId, QString::fromLatin1(c.identifier));
        }
    }
    EXPECT_FALSE(BrowserTarget::make(std::nullopt, "B", 7));
    EXPECT_EQ(BrowserTarget::make("org.chromium.Chromium", std::nullopt, 7)->applicationName,
              "Browser");
}

// A browser window with an address field and a page, in the fake accessibility tree.
class BrowserTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        application = ax.addApplication(pid);
        window = ax.addElement(application, AccessibleRole::window);
        ax.setText(window, AccessibleText::title, "Article - Browser");
        ax.setFocusedWindow(application, window);
        const auto toolbar = ax.addElement(window, AccessibleRole::other);
        field = ax.addElement(toolbar, AccessibleRole::textField);
        ax.setText(field, AccessibleText::placeholder, "Search or enter address");
        ax.setText(field, AccessibleText::value, "example.com/article");
        webArea = ax.addElement(window, AccessibleRole::webArea);
        ax.setText(webArea, AccessibleText::title, "Article");
        ax.setText(webArea, AccessibleText::documentAddress, "https://example.com/article");
        link = ax.addElement(webArea, AccessibleRole::other);
        ax.setFocusedElement(application, link);
        workspace.addApplication(runningApp(pid, "org.chromium.Chromium", "Chromium"));
        workspace.addWindow(pid, 1, "  Article - Browser ");
    }

    BrowserTabReadResult read(Kind kind)
    {
        return await(provider.readActiveTab(BrowserTarget{pid, "x", "X", kind}));
    }

    FakeAccessibility ax;
    FakeWorkspace workspace;
    AccessibilityBrowserContextProvider provider{ax, workspace};
    AccessibleElement application, window, field, webArea, link;
};

TEST_F(BrowserTree, addressFieldGivesTheAddress)
{
    EXPECT_EQ(read(Kind::addressField),
              (BrowserTabReadResult{BrowserTabSnapshot{"Article", "https://example.com/article"},
                                    State::full, Source::accessibility}));
}

TEST_F(BrowserTree, thePagesOwnTitleIsPreferredToTheWindows)
{
    // The window's title carries the browser's name after the page's.
    struct Case {
        Kind kind;
        std::optional<QString> pageTitle;
        QString title;
    };
    for (const Case& c : {
             Case{Kind::addressField, "Recipe Page", "Recipe Page"},
             Case{Kind::webDocument, "Recipe Page", "Recipe Page"},
             Case{Kind::addressField, "  ", "Article - Browser"},
             Case{Kind::addressField, std::nullopt, "Article - Browser"},
             Case{Kind::webDocument, std::nullopt, "Article - Browser"},
         }) {
        SCOPED_TRACE(c.title.toStdString() + (c.kind == Kind::webDocument ? " document" : ""));
        ax.setText(webArea, AccessibleText::title, c.pageTitle);
        const auto result = read(c.kind);
        ASSERT_TRUE(result.snapshot);
        EXPECT_EQ(result.snapshot->title, c.title);
        EXPECT_EQ(result.snapshot->urlString, "https://example.com/article");
    }
    // A page in a hidden tab does not name the window.
    ax.setText(webArea, AccessibleText::title, "Recipe Page");
    ax.setShown(webArea, false);
    EXPECT_EQ(read(Kind::addressField).snapshot->title, "Article - Browser");
}

TEST_F(BrowserTree, thePageShownGivesTheAddressNotWhatTheFieldHolds)
{
    // The page's own address carries the real scheme; the field's text may be half typed.
    ax.setText(webArea, AccessibleText::documentAddress, "http://localhost:52573/e.html");
    EXPECT_EQ(read(Kind::addressField).snapshot->urlString, "http://localhost:52573/e.html");
    ax.setText(field, AccessibleText::value, "example.org/half");
    EXPECT_EQ(read(Kind::addressField).snapshot->urlString, "http://localhost:52573/e.html");
    // A page without an address of its own: the field's text, its hidden scheme taken from a
    // page of the window that it names.
    ax.setText(webArea, AccessibleText::documentAddress, std::nullopt);
    EXPECT_EQ(read(Kind::addressField).snapshot->urlString, "https://example.org/half");
}

TEST_F(BrowserTree, thePageIsFoundAgainOnlyWhenItIsNoLongerShown)
{
    EXPECT_EQ(read(Kind::addressField).snapshot->urlString, "https://example.com/article");
    ax.clearReads();
    EXPECT_EQ(read(Kind::addressField).snapshot->urlString, "https://example.com/article");
    QList<FakeAccessibility::Read::Kind> kinds;
    for (const auto& r : ax.reads())
        kinds.append(r.kind);
    EXPECT_EQ(kinds, (QList<FakeAccessibility::Read::Kind>{FakeAccessibility::Read::Kind::isShown,
                                                           FakeAccessibility::Read::Kind::text,
                                                           FakeAccessibility::Read::Kind::text}));

    // Another tab: the old page is hidden, the new one shown and followed.
    ax.setShown(webArea, false);
    const auto other = ax.addElement(window, AccessibleRole::webArea);
    ax.setText(other, AccessibleText::documentAddress, "https://example.com/other");
    EXPECT_EQ(read(Kind::addressField).snapshot->urlString, "https://example.com/other");
    EXPECT_EQ(ax.pageFollowerCount(), 1);

    // Another window of the browser: its own page.
    const auto second = ax.addElement(application, AccessibleRole::window);
    ax.setText(second, AccessibleText::title, "Article - Browser");
    const auto secondPage = ax.addElement(second, AccessibleRole::webArea);
    ax.setText(secondPage, AccessibleText::documentAddress, "https://example.com/second");
    ax.setFocusedWindow(application, second);
    workspace.addWindow(pid, 2, "Article - Browser");
    workspace.focusWindow(2);
    EXPECT_EQ(read(Kind::addressField).snapshot->urlString, "https://example.com/second");
}

// A window that has just come to the front gives no place while the browser still reports the
// window before as its focused one, nor while it shows only its address field: the field hides
// the scheme, and the window's title is not yet its page's.
TEST_F(BrowserTree, aNewWindowGivesNothingUntilItsOwnPageIsRead)
{
    ASSERT_EQ(read(Kind::addressField).snapshot->urlString, "https://example.com/article");
    const auto second = ax.addElement(application, AccessibleRole::window);
    // A private window's accessible title carries a note its window title lacks.
    ax.setText(second, AccessibleText::title, "Untitled - Browser (Incognito)");
    const auto secondField = ax.addElement(second, AccessibleRole::textField);
    ax.setText(secondField, AccessibleText::placeholder, "Search or enter address");
    ax.setText(secondField, AccessibleText::value, "127.0.0.1:8765/b.html");
    workspace.addWindow(pid, 2, "Untitled - Browser");
    workspace.focusWindow(2);
    for (int turn = 0; turn < 2; ++turn) // the browser still names the first window
        EXPECT_EQ(read(Kind::addressField).snapshot, std::nullopt);
    ax.setFocusedWindow(application, second);
    for (int turn = 0; turn < 2; ++turn) // no page yet
        EXPECT_EQ(read(Kind::addressField).snapshot, std::nullopt);

    // A page in the tree that is not yet the one the window shows: its address names the
    // field's, but the window's title is not its title.
    const auto page = ax.addElement(second, AccessibleRole::webArea);
    ax.setText(page, AccessibleText::title, "B");
    ax.setText(page, AccessibleText::documentAddress, "http://127.0.0.1:8765/b.html");
    ax.setShown(page, false);
    for (int turn = 0; turn < 2; ++turn)
        EXPECT_EQ(read(Kind::addressField).snapshot, std::nullopt);
    ax.setShown(page, true);
    EXPECT_EQ(read(Kind::addressField).snapshot,
              (BrowserTabSnapshot{"B", "http://127.0.0.1:8765/b.html"}));
    // Once the window's page was read, a page without an address (loading) leaves the field's
    // text as the place.
    ax.setText(page, AccessibleText::documentAddress, std::nullopt);
    ax.setText(secondField, AccessibleText::value, "example.org/next");
    EXPECT_EQ(read(Kind::addressField).snapshot->urlString, "https://example.org/next");
}

// A page that changed its address without a load keeps the address it was loaded at in
// Chromium, while the address field shows the new one: the field's address of the page's own
// site is the place, unless the person is typing there.
TEST_F(BrowserTree, theAddressFieldGivesAnAddressChangedWithoutALoad)
{
    ax.setText(webArea, AccessibleText::documentAddress, "https://www.example.com/article");
    ASSERT_EQ(read(Kind::addressField).snapshot->urlString, "https://www.example.com/article");
    await(provider.followAddressField(pid));
    ASSERT_EQ(ax.textFollowerCount(), 1);
    struct Case {
        const char* shown;
        bool typing;
        const char* address;
    };
    for (const Case& c : {
             Case{"example.com/article/2?view=full", false,
                  "https://www.example.com/article/2?view=full"},
             Case{"www.example.com/article#comments", false,
                  "https://www.example.com/article#comments"},
             Case{"https://www.example.com/article", false, "https://www.example.com/article"},
             Case{"example.com/article/2", true, "https://www.example.com/article"},
             Case{"example.org/article/2", false, "https://www.example.com/article"},
             Case{"example.com:8080/article/2", false, "https://www.example.com/article"},
             Case{"http://example.com/article/2", false, "https://www.example.com/article"},
         }) {
        SCOPED_TRACE(c.shown);
        ax.setText(field, AccessibleText::value, c.shown);
        ax.setFocusedElement(application, c.typing ? field : link);
        EXPECT_EQ(read(Kind::addressField).snapshot->urlString, c.address);
    }
}

// A search that misses the address field (a call timed out) is made again at the next read, a
// few times at most: a window may have no address field at all.
TEST_F(BrowserTree, theAddressFieldIsSearchedForAgainAFewTimes)
{
    ASSERT_TRUE(read(Kind::addressField).snapshot);
    ax.setChildrenReadable(window, false);
    await(provider.followAddressField(pid));
    EXPECT_EQ(ax.textFollowerCount(), 0);
    ax.setChildrenReadable(window, true);
    await(provider.followAddressField(pid));
    EXPECT_EQ(ax.textFollowerCount(), 1);

    AccessibilityBrowserContextProvider none{ax, workspace};
    ASSERT_TRUE(
        await(none.readActiveTab(BrowserTarget{pid, "x", "X", Kind::addressField})).snapshot);
    ax.setChildrenReadable(window, false);
    int searches = 0;
    for (; searches < 5; ++searches) {
        ax.clearReads();
        await(none.followAddressField(pid));
        if (ax.reads().isEmpty())
            break;
    }
    EXPECT_EQ(searches, 3);
    ax.setChildrenReadable(window, true);
}

// The page may change its address between its read and the moment its address field is found
// and followed: the field then shows another address, and the window is read again.
TEST_F(BrowserTree, anAddressChangedBeforeTheFieldIsFollowedIsHeardOf)
{
    struct Case {
        const char* shown;
        bool heard;
    };
    for (const Case& c : {Case{"example.com/article", false}, Case{"example.com/inbox", true}}) {
        SCOPED_TRACE(c.shown);
        AccessibilityBrowserContextProvider fresh{ax, workspace};
        QList<qint32> heard;
        fresh.onPageChanged = [&](qint32 process) { heard.append(process); };
        ax.setText(field, AccessibleText::value, "example.com/article");
        ASSERT_EQ(await(fresh.readActiveTab(BrowserTarget{pid, "x", "X", Kind::addressField}))
                      .snapshot->urlString,
                  "https://example.com/article");
        ax.setText(field, AccessibleText::value, c.shown);
        await(fresh.followAddressField(pid));
        EXPECT_EQ(heard, c.heard ? QList<qint32>{pid} : QList<qint32>{});
        EXPECT_EQ(await(fresh.readActiveTab(BrowserTarget{pid, "x", "X", Kind::addressField}))
                      .snapshot->urlString,
                  QStringLiteral("https://") + c.shown);
    }
}

// Another window of the browser comes to the front while its window before is read: nothing of
// that read is the place in front.
TEST_F(BrowserTree, aReadDuringWhichAnotherWindowCameToTheFrontGivesNothing)
{
    workspace.addWindow(pid, 2, "New Tab - Browser");
    ax.onRead = [&](const FakeAccessibility::Read& r) {
        if (r.attribute == AccessibleText::documentAddress)
            workspace.focusWindow(2);
    };
    EXPECT_EQ(read(Kind::addressField).snapshot, std::nullopt);
    ax.onRead = nullptr;
}

// A window in front whose page is not there yet is read again as soon as the browser tells of a
// document loaded (or a name changed, or the focus moved), not at the next turn of a poll.
TEST_F(BrowserTree, aNewWindowIsReadAgainWhenTheBrowserTellsOfItsDocument)
{
    ASSERT_TRUE(read(Kind::addressField).snapshot);
    QList<qint32> heard;
    provider.onPageChanged = [&](qint32 process) { heard.append(process); };
    const auto second = ax.addElement(application, AccessibleRole::window);
    ax.setText(second, AccessibleText::title, "Mozilla Browser");
    ax.setFocusedWindow(application, second);
    workspace.addWindow(pid, 2, "Mozilla Browser");
    workspace.focusWindow(2);
    EXPECT_FALSE(read(Kind::webDocument).snapshot && read(Kind::webDocument).snapshot->urlString);

    const auto page = ax.addElement(second, AccessibleRole::webArea);
    ax.setText(page, AccessibleText::title, "New Tab");
    ax.setText(page, AccessibleText::documentAddress, "about:home");
    ax.reportPageChange(page, true);
    EXPECT_EQ(heard, QList<qint32>{pid});
    EXPECT_EQ(read(Kind::webDocument).snapshot, (BrowserTabSnapshot{"New Tab", "about:home"}));
}

// The browser may tell of the new window's document while that window is being read, after
// the search for its page found none: that news is not lost, the window is read again.
TEST_F(BrowserTree, aDocumentToldOfWhileItsNewWindowIsReadReadsItAgain)
{
    ASSERT_TRUE(read(Kind::webDocument).snapshot);
    QList<qint32> heard;
    provider.onPageChanged = [&](qint32 process) { heard.append(process); };
    const auto second = ax.addElement(application, AccessibleRole::window);
    ax.setText(second, AccessibleText::title, "Mozilla Browser");
    ax.addElement(second, AccessibleRole::other);
    ax.setFocusedWindow(application, second);
    workspace.addWindow(pid, 2, "Mozilla Browser");
    workspace.focusWindow(2);

    std::optional<AccessibleElement> page;
    bool searched = false;
    ax.onRead = [&](const FakeAccessibility::Read& r) {
        if (r.kind == FakeAccessibility::Read::Kind::shownWebArea && r.element == second) {
            searched = true;
        } else if (searched && !page) {
            page = ax.addElement(second, AccessibleRole::webArea);
            ax.setText(*page, AccessibleText::documentAddress, "about:home");
            ax.reportPageChange(*page, true);
        }
    };
    const auto first = read(Kind::webDocument);
    ax.onRead = nullptr;
    ASSERT_TRUE(page) << "the read never looked past the page search";
    EXPECT_FALSE(first.snapshot && first.snapshot->urlString);
    EXPECT_EQ(heard, QList<qint32>{pid});
    EXPECT_EQ(read(Kind::webDocument).snapshot->urlString, "about:home");
}

TEST_F(BrowserTree, aPageReportingAChangeIsHeardOf)
{
    QList<qint32> heard;
    provider.onPageChanged = [&](qint32 process) { heard.append(process); };
    read(Kind::addressField);
    ax.reportPageChange(webArea);
    EXPECT_EQ(heard, QList<qint32>{pid});
}

TEST_F(BrowserTree, typedTextBecomesAnAddress)
{
    struct Case {
        const char* value;
        std::optional<QString> address;
    };
    for (const Case& c : {
             Case{"example.com/path", "https://example.com/path"},
             Case{"localhost:3000", "https://localhost:3000"},
             Case{"127.0.0.1:8765/probe.html", "https://127.0.0.1:8765/probe.html"},
             Case{"http://example.com", "http://example.com"},
             Case{"about:blank", "about:blank"},
             Case{"chrome://settings", "chrome://settings"},
             Case{"http:///nohost", std::nullopt},
             Case{"word", std::nullopt},
             Case{"two words.com", std::nullopt},
             Case{"  ", std::nullopt},
         }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AccessibilityBrowserContextProvider::addressFromTypedText(c.value), c.address);
    }
}

TEST_F(BrowserTree, fieldInsideThePageIsNeverTheAddressBar)
{
    ASSERT_TRUE(read(Kind::addressField).snapshot); // the window's page was read once
    ax.removeElement(field);
    ax.setText(webArea, AccessibleText::documentAddress, std::nullopt);
    const auto inPage = ax.addElement(webArea, AccessibleRole::textField);
    ax.setText(inPage, AccessibleText::placeholder, "Your address");
    ax.setText(inPage, AccessibleText::value, "example.org");
    EXPECT_EQ(read(Kind::addressField),
              (BrowserTabReadResult{BrowserTabSnapshot{"Article", std::nullopt}, State::titleOnly,
                                    Source::accessibility}));
}

TEST_F(BrowserTree, webAreaIsWalkedUpToFromTheFocus)
{
    // An outer web area holding the focused one: the outermost is used.
    const auto inner = ax.addElement(link, AccessibleRole::webArea);
    ax.setText(inner, AccessibleText::documentAddress, "https://ads.example.net/frame");
    const auto focusedLink = ax.addElement(inner, AccessibleRole::other);
    ax.setFocusedElement(application, focusedLink);
    EXPECT_EQ(read(Kind::webDocument),
              (BrowserTabReadResult{BrowserTabSnapshot{"Article", "https://example.com/article"},
                                    State::full, Source::accessibility}));
}

TEST_F(BrowserTree, pageChangingBetweenTheTwoReadsGivesNothing)
{
    int addressReads = 0;
    ax.onRead = [&](const FakeAccessibility::Read& r) {
        if (r.attribute == AccessibleText::documentAddress && ++addressReads == 2)
            ax.setText(webArea, AccessibleText::documentAddress, "https://example.com/next");
    };
    EXPECT_EQ(read(Kind::webDocument),
              (BrowserTabReadResult{std::nullopt, State::unsupported, Source::accessibility}));
}

// A window whose page was never read gives no place: its title ("Untitled - Browser" while a
// new window loads) is not its page's, whatever else of the window can be read meanwhile.
TEST_F(BrowserTree, aWindowWhosePageWasNeverReadGivesNoTitle)
{
    struct Case {
        const char* name;
        bool fieldEmpty;
        bool fieldGone;
        bool windowInTree;
    };
    for (const Case& c : {
             Case{"an empty address field", true, false, true},
             Case{"no address field", false, true, true},
             Case{"the window not in the tree yet", false, false, false},
         }) {
        SCOPED_TRACE(c.name);
        FakeAccessibility tree;
        FakeWorkspace desktop;
        AccessibilityBrowserContextProvider fresh{tree, desktop};
        const auto app = tree.addApplication(pid);
        const auto frame = tree.addElement(app, AccessibleRole::window);
        tree.setText(frame, AccessibleText::title, "Untitled - Browser");
        if (c.windowInTree)
            tree.setFocusedWindow(app, frame);
        if (!c.fieldGone) {
            const auto newField = tree.addElement(frame, AccessibleRole::textField);
            tree.setText(newField, AccessibleText::placeholder, "Search or enter address");
            tree.setText(newField, AccessibleText::value, c.fieldEmpty ? "" : "example.com/b");
        }
        desktop.addApplication(runningApp(pid, "org.chromium.Chromium", "Chromium"));
        desktop.addWindow(pid, 1, "Untitled - Browser");
        for (Kind kind : {Kind::addressField, Kind::webDocument}) {
            const auto result = await(fresh.readActiveTab(BrowserTarget{pid, "x", "X", kind}));
            EXPECT_EQ(result.snapshot, std::nullopt);
        }
    }
}

TEST_F(BrowserTree, withoutTrustNothingIsRead)
{
    ax.setTrusted(false);
    EXPECT_EQ(read(Kind::addressField),
              (BrowserTabReadResult{std::nullopt, State::permissionDenied, Source::accessibility}));
    EXPECT_EQ(provider.focusedWindowTitle(pid), std::nullopt);
    ax.setFocusedElement(application, field);
    ax.setText(field, AccessibleText::selectedText, "example.com/article");
    EXPECT_FALSE(await(provider.focusedFieldShowsPage(pid, "https://example.com/article")));
    ax.setTrusted(true);
    EXPECT_EQ(provider.focusedWindowTitle(pid), "Article - Browser");
}

TEST_F(BrowserTree, focusedFieldShowsThePage)
{
    ax.setFocusedElement(application, field);
    struct Case {
        const char* value;
        const char* selected;
        bool shows;
    };
    for (const Case& c : {
             Case{"example.com/article", "example.com/article", true},
             Case{"https://www.example.com/article", "https://www.example.com/article", true},
             Case{"http://example.com/article", "http://example.com/article", false},
             Case{"example.com/article", "example.com", false},
             Case{"example.com/other", "example.com/other", false},
             Case{"example.com/article?x=1", "example.com/article?x=1", false},
         }) {
        SCOPED_TRACE(c.value);
        ax.setText(field, AccessibleText::value, c.value);
        ax.setText(field, AccessibleText::selectedText, c.selected);
        EXPECT_EQ(await(provider.focusedFieldShowsPage(pid, "https://example.com/article")),
                  c.shows);
    }
    // The same text in a field of the page is not the address field.
    const auto inPage = ax.addElement(webArea, AccessibleRole::textField);
    ax.setText(inPage, AccessibleText::placeholder, "address");
    ax.setText(inPage, AccessibleText::value, "example.com/article");
    ax.setText(inPage, AccessibleText::selectedText, "example.com/article");
    ax.setFocusedElement(application, inPage);
    EXPECT_FALSE(await(provider.focusedFieldShowsPage(pid, "https://example.com/article")));
}

// Browsers show a page on a host without dots, such as localhost, as "localhost:8080/today",
// which reads like an address of the scheme "localhost".
TEST_F(BrowserTree, focusedFieldShowsAPageOnAHostWithoutDots)
{
    ax.setFocusedElement(application, field);
    struct Case {
        const char* value;
        const char* page;
        bool shows;
    };
    for (const Case& c : {
             Case{"localhost:8080/today.html", "http://localhost:8080/today.html", true},
             Case{"localhost:8080", "http://localhost:8080/", true},
             Case{"intranet/wiki", "https://intranet/wiki", true},
             Case{"localhost:8080/other.html", "http://localhost:8080/today.html", false},
             Case{"localhost:9090/today.html", "http://localhost:8080/today.html", false},
             Case{"about:blank", "http://about/blank", false},
         }) {
        SCOPED_TRACE(c.value);
        ax.setText(field, AccessibleText::value, c.value);
        ax.setText(field, AccessibleText::selectedText, c.value);
        EXPECT_EQ(await(provider.focusedFieldShowsPage(pid, c.page)), c.shows);
    }
}

TEST(BrowserTabDetector, detects)
{
    FakeAccessibility ax;
    FakeWorkspace workspace;
    AccessibilityBrowserContextProvider accessibility(ax, workspace);
    BrowserTabDetector detector(accessibility);

    const auto application = ax.addApplication(pid);
    const auto window = ax.addElement(application, AccessibleRole::window);
    ax.setFocusedWindow(application, window);
    ax.setText(window, AccessibleText::title, "Page");
    const auto field = ax.addElement(window, AccessibleRole::textField);
    ax.setText(field, AccessibleText::description, "URL");
    const auto page = ax.addElement(window, AccessibleRole::webArea);
    workspace.addApplication(runningApp(pid, "org.chromium.Chromium", "Chromium"));
    workspace.addWindow(pid, 1, "Page");

    const RunningApplication chromium = runningApp(pid, "org.chromium.Chromium", "Chromium");
    {
        SCOPED_TRACE("title and address");
        ax.setText(field, AccessibleText::value, "www.example.com/a#x");
        ax.setText(page, AccessibleText::documentAddress, "https://www.example.com/a#x");
        const auto detection = await(detector.detect(chromium));
        EXPECT_EQ(detection.accessState, State::full);
        ASSERT_TRUE(detection.page);
        EXPECT_EQ(detection.page->source, Source::accessibility);
        EXPECT_EQ(detection.page->capability, BrowserContextCapability::page);
        EXPECT_EQ(detection.page->confidence, BrowserContextConfidence::exactPage);
        EXPECT_EQ(detection.page->domain, "example.com");
        EXPECT_EQ(detection.page->normalizedPageID, "https://example.com/a");
        EXPECT_EQ(detection.page->browserName, "Chromium");
        EXPECT_EQ(detection.snapshot(),
                  (BrowserTabSnapshot{"Page", "https://www.example.com/a#x"}));
    }
    {
        SCOPED_TRACE("title only");
        ax.setText(field, AccessibleText::value, "");
        ax.setText(page, AccessibleText::documentAddress, std::nullopt);
        const auto detection = await(detector.detect(chromium));
        EXPECT_EQ(detection.accessState, State::titleOnly);
        EXPECT_EQ(detection.page->title, "Page");
        EXPECT_EQ(detection.page->capability, BrowserContextCapability::title);
        EXPECT_EQ(detection.page->confidence, BrowserContextConfidence::windowTitle);
        EXPECT_EQ(detection.page->source, Source::accessibility);
    }
    {
        SCOPED_TRACE("accessibility not trusted");
        ax.setTrusted(false);
        const auto detection = await(detector.detect(chromium));
        EXPECT_EQ(detection.accessState, State::permissionDenied);
        EXPECT_EQ(detection.page->capability, BrowserContextCapability::application);
        EXPECT_EQ(detection.page->source, Source::browserOnly);
        EXPECT_EQ(detection.snapshot(), std::nullopt);
    }
    {
        SCOPED_TRACE("not a browser");
        const auto detection =
            await(detector.detect(runningApp(pid, "org.gnome.Nautilus", "Files")));
        EXPECT_EQ(detection, (BrowserTabDetection{std::nullopt, State::notBrowser}));
    }
}
