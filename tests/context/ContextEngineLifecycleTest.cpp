#include "ContextEngineFixture.h"

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::platform;
using Reliability = ContextObservation::Reliability;
using State = BrowserContextAccessState;

TEST_F(ContextEngineTest, startingWithoutFrontmostPublishesNothingUsable)
{
    makeEngine();
    engine->start();
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().reliability, Reliability::unavailable);
    EXPECT_EQ(last().context.createdAt, clock.now());
    EXPECT_FALSE(last().context.applicationId);
    EXPECT_FALSE(last().applicationDidChange);

    engine->start(); // a second start changes nothing
    EXPECT_EQ(observations.size(), 1);
    activate(editorPid);
    EXPECT_EQ(observations.size(), 2) << "one activation, one observation";
}

TEST_F(ContextEngineTest, ordinaryApplicationPublishesItsWindowTitle)
{
    makeEngine();
    workspace.setFrontmost(editorPid);
    engine->start();
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().reliability, Reliability::reliable);
    EXPECT_EQ(last().context.windowTitle, "notes.txt");
    EXPECT_EQ(last().context.displayIdentifier, "display-1");
    EXPECT_EQ(last().context.lastSeenAt, clock.now());
    EXPECT_TRUE(last().applicationDidChange);
    EXPECT_EQ(access, (QList<State>{State::notBrowser}));
    EXPECT_EQ(events, (QStringList{"available", "available", "observation", "change"}));
    EXPECT_EQ(engine->currentContext().windowTitle, "notes.txt");
    EXPECT_TRUE(engine->hasAccessibilityObserver());
    EXPECT_EQ(engine->activeApplication()->processIdentifier, editorPid);
    EXPECT_EQ(clock.activeTimerCount(), 0) << "ordinary applications are not polled";
}

TEST_F(ContextEngineTest, ignoredApplication)
{
    preferences.setIgnoredApplications({"org.gnome.Calculator"});
    makeEngine();
    engine->start();
    activate(calculatorPid);
    ASSERT_EQ(observations.size(), 2);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
    EXPECT_TRUE(last().isExcluded);
    EXPECT_FALSE(last().isSelfInteraction);
    EXPECT_EQ(availability.last(), false);
    EXPECT_FALSE(engine->activeApplication());
    EXPECT_FALSE(engine->hasAccessibilityObserver());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_EQ(workspace.observersCreated(), 0);
}

TEST_F(ContextEngineTest, pausedApplicationIsNotExcluded)
{
    preferences.setPaused(true);
    makeEngine();
    engine->start();
    activate(editorPid);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
    EXPECT_FALSE(last().isExcluded);
    EXPECT_EQ(availability.last(), false);
    EXPECT_FALSE(engine->activeApplication());
    activate(ownPid);
    EXPECT_TRUE(last().isExcluded) << "the program itself is excluded, paused or not";
    EXPECT_TRUE(last().isSelfInteraction);
}

TEST_F(ContextEngineTest, ownWindowKeepsTheCurrentPlace)
{
    makeEngine();
    engine->start();
    activate(editorPid);
    const PinwellContext before = engine->currentContext();
    clearRecords();
    activate(ownPid);
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
    EXPECT_TRUE(last().isExcluded);
    EXPECT_TRUE(last().isSelfInteraction);
    EXPECT_EQ(availability, (QList<bool>{true}));
    EXPECT_EQ(engine->currentContext(), before);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(ContextEngineTest, burstOfWindowNotificationsEndsInOneRead)
{
    makeEngine();
    engine->start();
    activate(editorPid);
    clearRecords();
    workspace.setWindowTitle(11, "notes.txt (edited)");
    settle();
    advance(50ms);
    workspace.focusWindow(12);
    settle();
    advance(69ms);
    EXPECT_TRUE(observations.isEmpty());
    advance(1ms);
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().context.windowTitle, "todo.txt");
    advance(1000ms);
    EXPECT_EQ(observations.size(), 1);

    // The title watch follows the newly focused window.
    workspace.setWindowTitle(12, "todo.txt (edited)");
    settle();
    advance(89ms);
    EXPECT_EQ(observations.size(), 1);
    advance(1ms);
    EXPECT_EQ(last().context.windowTitle, "todo.txt (edited)");
}

TEST_F(ContextEngineTest, browserIsReadAfterItsDelayAndPolled)
{
    makeEngine();
    engine->start();
    clearRecords();
    activate(chromePid);
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
    EXPECT_FALSE(last().context.windowTitle);
    EXPECT_TRUE(engine->hasAccessibilityObserver());
    advance(149ms);
    EXPECT_EQ(observations.size(), 1);
    advance(1ms);
    ASSERT_EQ(observations.size(), 2);
    EXPECT_EQ(last().reliability, Reliability::reliable);
    EXPECT_EQ(last().context.urlString, "https://example.com/article");
    EXPECT_EQ(last().context.windowTitle, "Article");
    EXPECT_EQ(access.last(), State::full);

    advance(599ms); // the loop's first turn is 0.75 s after activation
    EXPECT_EQ(observations.size(), 2);
    advance(1ms);
    EXPECT_EQ(observations.size(), 3);
    advance(750ms);
    EXPECT_EQ(observations.size(), 4);

    // Leaving the browser ends the loop.
    activate(editorPid);
    const auto count = observations.size();
    advance(3000ms);
    EXPECT_EQ(observations.size(), count);
}

TEST_F(ContextEngineTest, browserWithDeepContextOff)
{
    makeEngine(false);
    engine->start();
    clearRecords();
    activate(chromePid);
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
    EXPECT_EQ(access, (QList<State>{State::disabled}));
    EXPECT_FALSE(engine->hasAccessibilityObserver());
    advance(5000ms);
    EXPECT_EQ(observations.size(), 1);
    EXPECT_TRUE(tabReader.requests().isEmpty());

    activate(editorPid);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly) << "no title without deep context";
    EXPECT_FALSE(engine->hasAccessibilityObserver());
}

TEST_F(ContextEngineTest, fileManagerIsReadAtOnceAndEverySecond)
{
    fileManager.answer = folderWindow("file:///home/ann/Docs/", "Docs");
    makeEngine(false); // the file manager is read with deep context off too
    engine->start();
    clearRecords();
    activate(filesPid);
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
    EXPECT_EQ(changes.size(), 1) << "the activation forces a change";
    advance(0ms);
    ASSERT_EQ(observations.size(), 2);
    EXPECT_EQ(last().reliability, Reliability::reliable);
    EXPECT_EQ(last().context.fileManagerFolder->normalizedURL, "file:///home/ann/Docs/");
    EXPECT_EQ(last().context.windowTitle, "Docs");
    EXPECT_EQ(fileManager.reads, 1);
    advance(999ms);
    EXPECT_EQ(fileManager.reads, 1);
    advance(1ms);
    EXPECT_EQ(fileManager.reads, 2);
    EXPECT_EQ(changes.size(), 2) << "the same folder again is no change";
}

// The folder's selection is part of the place: choosing one file, then all of them, changes the
// place each time, and the place keeps the file chosen.
TEST_F(ContextEngineTest, theFileManagersSelectionIsPartOfThePlace)
{
    using State = FileManagerSelectionState;
    const auto docs = *FileManagerFolderContext::validated("file:///home/ann/Docs/", "Docs");
    FileIdentity identity;
    identity.persistentObjectIdentifier = 71;
    identity.volumeUUID = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
    const auto report = *FileManagerSelectedItemContext::validated(
        "file:///home/ann/Docs/report.pdf", "report.pdf",
        FileManagerSelectedItemContext::Kind::file, identity);
    fileManager.answer = FileManagerFolderRead::folderWindow(docs, State::none);
    makeEngine();
    engine->start();
    activate(filesPid);
    advance(0ms);
    EXPECT_EQ(last().context.fileManagerSelectionState, State::none);
    clearRecords();

    fileManager.answer = FileManagerFolderRead::folderWindow(docs, State::single, report);
    advance(1000ms);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.last().fileManagerSelectedItem, report);
    EXPECT_EQ(changes.last().fileManagerSelectionState, State::single);
    EXPECT_EQ(changes.last().placeTitle(), "Files \u203A Docs \u203A report.pdf");

    fileManager.answer = FileManagerFolderRead::folderWindow(docs, State::multiple);
    advance(1000ms);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes.last().fileManagerSelectedItem);
    EXPECT_EQ(changes.last().fileManagerSelectionState, State::multiple);
}

TEST_F(ContextEngineTest, loopWaitsForItsReadBeforeTheNextPeriod)
{
    makeEngine();
    engine->start();
    activate(filesPid);
    advance(0ms);
    fileManager.gate.hold();
    advance(1000ms);
    EXPECT_EQ(fileManager.reads, 2);
    advance(3000ms);
    EXPECT_EQ(fileManager.reads, 2) << "the loop's read is still under way";
    fileManager.gate.release();
    advance(999ms);
    EXPECT_EQ(fileManager.reads, 2);
    advance(1ms);
    EXPECT_EQ(fileManager.reads, 3);
}

TEST_F(ContextEngineTest, documentApplicationsArePolled)
{
    // With a document reader every other application is a document application.
    ContextEngine::Readers readers = allReaders();
    readers.documentReader = &documents;
    makeEngine(readers);
    documents.answer = DocumentContext{FileIdentity{std::nullopt, 5,
                                                    "6F1C3E0A-2B4D-4C8E-9A10-"
                                                    "1234567890AB"},
                                       "notes.txt"};
    engine->start();
    clearRecords();
    activate(editorPid);
    advance(0ms);
    ASSERT_EQ(observations.size(), 2);
    EXPECT_EQ(last().context.documentContext, documents.answer);
    EXPECT_EQ(last().context.windowTitle, "notes.txt");
    EXPECT_EQ(last().reliability, Reliability::reliable);
    advance(1000ms);
    EXPECT_EQ(documents.reads, 2);
}

TEST_F(ContextEngineTest, exclusionChangesRerunTheDispatcher)
{
    makeEngine();
    engine->start();
    activate(editorPid);
    clearRecords();
    preferences.setIgnoredApplications({"org.gnome.TextEditor"});
    EXPECT_TRUE(observations.isEmpty()) << "delivered on the event loop";
    settle();
    ASSERT_EQ(observations.size(), 1);
    EXPECT_TRUE(last().isExcluded);
    preferences.setIgnoredWebsites({"example.com"});
    settle();
    preferences.setPaused(true);
    settle();
    EXPECT_EQ(observations.size(), 3);

    engine->stop();
    preferences.setPaused(false);
    settle();
    EXPECT_EQ(observations.size(), 3) << "a stopped engine ignores them";
}

TEST_F(ContextEngineTest, spaceChangeRerunsTheDispatcher)
{
    makeEngine();
    engine->start();
    activate(editorPid);
    clearRecords();
    workspace.changeSpace();
    settle();
    EXPECT_EQ(observations.size(), 1);
}

TEST_F(ContextEngineTest, deepContextSettingIsRead)
{
    struct Case {
        std::optional<bool> deep;
        std::optional<bool> titles;
        bool expected;
    };
    for (const Case& c : {Case{std::nullopt, true, true}, Case{std::nullopt, std::nullopt, false},
                          Case{false, true, false}, Case{true, false, true}}) {
        defaults = UserDefaults::inMemory();
        if (c.deep)
            defaults->setBool("deepBrowserContextEnabled", *c.deep);
        if (c.titles)
            defaults->setBool("windowTitleMatchingEnabled", *c.titles);
        ContextEngine built({workspace, ax, clock, *defaults, fileBookmarks, preferences, {}}, {},
                            ownIdentifier);
        EXPECT_EQ(built.deepBrowserContextEnabled(), c.expected);
    }
    makeEngine(true);
    engine->setDeepBrowserContext(false, true);
    EXPECT_EQ(defaults->boolValue("deepBrowserContextEnabled"), false);
    EXPECT_EQ(defaults->boolValue("windowTitleMatchingEnabled"), false);
}

TEST_F(ContextEngineTest, turningDeepContextOnPromptsForTrust)
{
    ax.setTrusted(false);
    makeEngine(false);
    engine->setDeepBrowserContext(true, false);
    EXPECT_EQ(ax.trustRequests(), 0);
    engine->setDeepBrowserContext(true, true);
    EXPECT_EQ(ax.trustRequests(), 1);
    ax.setTrusted(true);
    engine->setDeepBrowserContext(true, true);
    EXPECT_EQ(ax.trustRequests(), 1);
    EXPECT_TRUE(observations.isEmpty()) << "the dispatcher does nothing while stopped";
}

TEST_F(ContextEngineTest, turningDeepContextOffForgetsExclusionsFirst)
{
    preferences.setIgnoredWebsites({"example.com"});
    makeEngine();
    engine->start();
    activate(chromePid);
    advance(150ms);
    ASSERT_TRUE(engine->captureBlockedByWebsite());
    ASSERT_FALSE(engine->excludedWebsiteURLs().isEmpty());
    clearRecords();
    engine->setDeepBrowserContext(false, false);
    EXPECT_TRUE(engine->excludedWebsiteURLs().isEmpty());
    EXPECT_FALSE(engine->captureBlockedByWebsite());
    EXPECT_FALSE(engine->hasAccessibilityObserver());
    ASSERT_EQ(observations.size(), 1);
    EXPECT_FALSE(last().isExcluded) << "the browser is handled again without the remembered site";
    advance(5000ms);
    EXPECT_EQ(observations.size(), 1);
}

TEST_F(ContextEngineTest, titleRegistrationAlreadyPresentIsKept)
{
    workspace.scriptRegistration(WindowElement{editorPid, 11}, WindowNotification::titleChanged,
                                 WindowRegistration::alreadyRegistered);
    workspace.scriptRegistration(WindowElement{editorPid, 0}, WindowNotification::titleChanged,
                                 WindowRegistration::failed);
    makeEngine();
    engine->start();
    activate(editorPid);
    EXPECT_EQ(engine->titleNotificationElements(), (QList<WindowElement>{{editorPid, 11}}));
    workspace.focusWindow(12);
    settle();
    EXPECT_EQ(engine->titleNotificationElements(), (QList<WindowElement>{{editorPid, 12}}));
}

TEST_F(ContextEngineTest, withoutTrustNoObserverAndNoTitle)
{
    ax.setTrusted(false);
    makeEngine();
    engine->start();
    activate(editorPid);
    EXPECT_FALSE(engine->hasAccessibilityObserver());
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
    workspace.setObserverCreationFails(true);
    ax.setTrusted(true);
    activate(calculatorPid);
    EXPECT_FALSE(engine->hasAccessibilityObserver());
    EXPECT_EQ(last().context.windowTitle, "Calculator");
}

TEST_F(ContextEngineTest, stopDiscardsReadsUnderWay)
{
    makeEngine();
    engine->start();
    activate(filesPid);
    fileManager.gate.hold();
    advance(0ms);
    const auto generation = engine->readGeneration();
    const auto count = observations.size();
    engine->stop();
    EXPECT_EQ(engine->readGeneration(), generation + 1);
    EXPECT_FALSE(engine->activeApplication());
    EXPECT_FALSE(engine->hasAccessibilityObserver());
    fileManager.gate.release();
    advance(5000ms);
    EXPECT_EQ(observations.size(), count);
    EXPECT_TRUE(engine->latestObservation()) << "kept after stop";

    engine->start(); // started again
    EXPECT_EQ(observations.size(), count + 1);
}

TEST_F(ContextEngineTest, buildsItsOwnReadersOnlyForTheProgramItself)
{
    defaults->setBool("deepBrowserContextEnabled", true);
    const auto build = [this](const QString& identifier) {
        return std::make_unique<ContextEngine>(
            ContextEngine::Environment{
                workspace, ax, clock, *defaults, fileBookmarks, preferences, {}},
            ContextEngine::Readers{}, identifier);
    };
    auto own = build(ownIdentifier);
    own->start();
    own->onObservationChanged = [this](const ContextObservation& o) { observations.append(o); };
    activate(filesPid);
    EXPECT_EQ(clock.activeTimerCount(), 2) << "a read at once and the tracking loop";
    own.reset();

    auto other = build("org.example.Other");
    other->start();
    clearRecords();
    other->onObservationChanged = [this](const ContextObservation& o) { observations.append(o); };
    activate(calculatorPid);
    activate(filesPid);
    EXPECT_EQ(clock.activeTimerCount(), 0) << "without a reader the file manager is not polled";
    ASSERT_FALSE(observations.isEmpty());
    EXPECT_EQ(last().context.windowTitle, "Docs");
}

TEST_F(ContextEngineTest, aPageReportingAChangeIsReadAsATitleChangeIs)
{
    const auto page = chromeShowingAPage().page;
    ASSERT_EQ(last().context.urlString, "https://example.com/a");

    // Another page loaded under the same window title: heard of, and read 90 ms later.
    ax.setText(page, AccessibleText::documentAddress, "https://example.com/b");
    const auto before = observations.size();
    ax.reportPageChange(page, true);
    advance(89ms);
    EXPECT_EQ(observations.size(), before);
    advance(1ms);
    ASSERT_EQ(observations.size(), before + 1);
    EXPECT_EQ(last().context.urlString, "https://example.com/b");

    // Once the browser has left the front, its pages are not read for it.
    activate(editorPid);
    const auto after = observations.size();
    ax.reportPageChange(page, true);
    advance(90ms);
    EXPECT_EQ(observations.size(), after);
}

// A page whose address changes without a load (history.pushState on every click of a video
// site or a mail client, a fragment) reports nothing itself, and Chromium's page goes on
// giving the address it was loaded at; its window's address field shows the new address and
// reports that: the page is read 90 ms later. At rest nothing is read.
TEST_F(ContextEngineTest, anAddressChangedWithoutALoadIsReadWhenTheAddressFieldShowsIt)
{
    const auto [window, field, page] = chromeShowingAPage();
    ASSERT_EQ(last().context.urlString, "https://example.com/a");
    ax.clearReads();
    advance(10s);
    EXPECT_EQ(ax.readCount(chromePid), 0) << "the page was read in turns at rest";

    struct Case {
        const char* address;
        const char* shown;
        bool pageGivesIt; // Firefox's page gives its new address, Chromium's the one before
    };
    for (const Case& c : {
             Case{"https://example.com/a-second", "example.com/a-second", false},
             Case{"https://example.com/a-second#more", "example.com/a-second#more", false},
             Case{"https://example.com/a", "example.com/a", false},
             Case{"https://example.com/b", "example.com/b", true},
             Case{"https://example.com/b#more", "example.com/b#more", true},
         }) {
        SCOPED_TRACE(c.address);
        if (c.pageGivesIt)
            ax.setText(page, AccessibleText::documentAddress, c.address);
        ax.setText(*field, AccessibleText::value, c.shown);
        ax.reportTextChange(*field);
        advance(89ms);
        EXPECT_NE(last().context.urlString, c.address);
        advance(1ms);
        EXPECT_EQ(last().context.urlString, c.address);
        // Read again for another reason (the focus moved): the same address.
        ax.reportPageChange(page);
        advance(90ms);
        EXPECT_EQ(last().context.urlString, c.address);
    }

    // Another application in front: the field is no longer followed; back in the browser, it
    // is followed again once the page is read, and the turns rest.
    activate(editorPid);
    EXPECT_EQ(ax.textFollowerCount(), 0);
    activate(chromePid);
    advance(150ms);
    EXPECT_EQ(ax.textFollowerCount(), 1);
    ax.clearReads();
    advance(10s);
    EXPECT_EQ(ax.readCount(chromePid), 0);
}

// While the page or the address field of the browser's window cannot be followed (no page
// found yet, a window without an address field), the window is read every 0.75 s: an address
// changed without a load is read within one turn.
TEST_F(ContextEngineTest, aPageIsReadInTurnsWhileItOrItsAddressFieldCannotBeFollowed)
{
    {
        SCOPED_TRACE("a window without an address field");
        const auto page = chromeShowingAPage(false).page;
        ASSERT_EQ(last().context.urlString, "https://example.com/a");
        ax.setText(page, AccessibleText::documentAddress, "https://example.com/a-second");
        advance(750ms);
        EXPECT_EQ(last().context.urlString, "https://example.com/a-second");
        ax.clearReads();
        advance(750ms);
        EXPECT_GT(ax.readCount(chromePid), 0);
        engine.reset();
    }
    SCOPED_TRACE("a page that goes");
    const auto [window, field, page] = chromeShowingAPage();
    ASSERT_EQ(last().context.urlString, "https://example.com/a");
    // The page goes (a tab closed): heard of, read, and from then on read in turns.
    ax.removeElement(page);
    ax.reportPageChange(page, true);
    advance(90ms);
    const auto polled = observations.size();
    advance(750ms);
    EXPECT_EQ(observations.size(), polled + 1);

    // A page shows again: followed once read, with the field found before, and the turns rest.
    const auto next = ax.addElement(window, AccessibleRole::webArea);
    ax.setText(next, AccessibleText::documentAddress, "https://example.com/b");
    advance(750ms);
    ASSERT_EQ(last().context.urlString, "https://example.com/b");
    ax.clearReads();
    advance(10s);
    EXPECT_EQ(ax.readCount(chromePid), 0);
}

// Another window of the browser comes to the front (a new window, say): the page of the window
// before is left at once, before the new window is read, and never comes back while the new
// window shows no page of its own.
TEST_F(ContextEngineTest, anotherWindowOfTheBrowserLeavesThePageBeforeAtOnce)
{
    chromeShowingAPage();
    ASSERT_EQ(last().context.urlString, "https://example.com/a");
    workspace.addWindow(chromePid, 32, "New Tab - Chrome");
    const auto before = observations.size();
    workspace.focusWindow(32);
    settle();
    ASSERT_GT(observations.size(), before);
    EXPECT_EQ(last().context.applicationId, "com.google.Chrome");
    EXPECT_EQ(last().context.urlString, std::nullopt);
    EXPECT_EQ(engine->currentContext().urlString, std::nullopt);

    advance(2s);
    for (auto i = before; i < observations.size(); ++i)
        EXPECT_EQ(observations.at(i).context.urlString, std::nullopt);
}

class ComposerInFrontOfBrowser : public ContextEngineTest {
protected:
    // A started engine has read Chrome's page.
    void readChromesPage()
    {
        makeEngine();
        engine->start();
        activate(chromePid);
        advance(150ms);
        ASSERT_EQ(last().context.urlString, "https://example.com/article");
    }
    // The window back is read again at once (the held read released): its page is the place.
    void expectReadAgainAtOnce(qsizetype readsBefore, const QString& address)
    {
        advance(0ms);
        EXPECT_EQ(tabReader.requests().size(), readsBefore + 1)
            << "the window is read again at once";
        tabReader.gate().release();
        settle();
        EXPECT_EQ(last().context.urlString, address);
    }
};

// The composer opened from the pill takes the keyboard: the browser window the person is in stays
// behind it, and when the composer closes the page read there is still the place at once, not
// the browser alone until it is read again (on a loaded machine the person may point at the pill
// again before that).
TEST_F(ComposerInFrontOfBrowser, theBrowserWindowBackKeepsItsPage)
{
    ASSERT_NO_FATAL_FAILURE(readChromesPage());

    activate(ownPid);
    EXPECT_TRUE(last().isSelfInteraction);
    tabReader.gate().hold();
    const auto reads = tabReader.requests().size();
    activate(chromePid);
    EXPECT_EQ(last().context.urlString, "https://example.com/article");
    EXPECT_EQ(last().context.windowTitle, "Article");
    EXPECT_EQ(last().reliability, Reliability::reliable);
    EXPECT_EQ(engine->currentContext().urlString, "https://example.com/article");
    tabReader.setReply(page("Next", "https://example.com/next"));
    expectReadAgainAtOnce(reads, "https://example.com/next");
}

// A read of the browser window under way when the composer takes the keyboard is not lost: the
// page it finds is the place once the window is back, though nothing of the browser is published
// while the program's own window is in front.
TEST_F(ComposerInFrontOfBrowser, aReadUnderWayWhenItComesInFrontIsKept)
{
    makeEngine();
    engine->start();
    tabReader.gate().hold();
    activate(chromePid);
    advance(150ms);
    ASSERT_EQ(tabReader.gate().waitingCount(), 1);
    ASSERT_EQ(last().context.urlString, std::nullopt);

    activate(ownPid);
    const auto count = observations.size();
    tabReader.gate().release();
    settle();
    EXPECT_EQ(observations.size(), count);

    tabReader.gate().hold();
    activate(chromePid);
    EXPECT_EQ(last().context.urlString, "https://example.com/article");
    EXPECT_EQ(engine->currentContext().urlString, "https://example.com/article");
    tabReader.gate().release();
}

// The page shown in the window may change while the program's own window is in front (a link
// followed, another tab, a page that names itself anew): the page read before is then no longer
// the place, and the window back is the browser alone until it is read again, at once.
TEST_F(ComposerInFrontOfBrowser, aWindowShowingAnotherPageOnItsReturnIsNotNamedByTheOldOne)
{
    ASSERT_NO_FATAL_FAILURE(readChromesPage());

    activate(ownPid);
    workspace.setWindowTitle(31, "Next - Chrome");
    tabReader.setReply(page("Next", "https://example.com/next"));
    tabReader.gate().hold();
    const auto reads = tabReader.requests().size();
    activate(chromePid);
    EXPECT_EQ(last().context.urlString, std::nullopt);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
    EXPECT_EQ(engine->currentContext().urlString, std::nullopt);
    expectReadAgainAtOnce(reads, "https://example.com/next");
}

// What the program's own window was in front of is kept for that browser window alone: another
// window of the browser (a new one), or another application in between, starts from the browser
// alone and is read after its delay.
TEST_F(ComposerInFrontOfBrowser, onlyTheSameBrowserWindowComesBackWithItsPage)
{
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const QList<Case> cases{
        {"another window of the browser",
         [this] {
             workspace.addWindow(chromePid, 32, "New Tab - Chrome");
             workspace.focusWindow(32);
         }},
        {"another application in between", [this] { activate(editorPid); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.focusWindow(31);
        ASSERT_NO_FATAL_FAILURE(readChromesPage());
        activate(ownPid);
        c.meanwhile();
        settle();
        const auto reads = tabReader.requests().size();
        activate(chromePid);
        EXPECT_EQ(last().context.urlString, std::nullopt);
        EXPECT_EQ(last().reliability, Reliability::applicationOnly);
        advance(149ms);
        EXPECT_EQ(tabReader.requests().size(), reads);
        advance(1ms);
        EXPECT_EQ(tabReader.requests().size(), reads + 1);
        activate(editorPid);
        engine.reset();
    }
}
