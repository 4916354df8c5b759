/*
 * Exercises what the engine answers when something is about to be captured: the refreshed place,
 * whether a link is preferred, and the later confirmation of that link. The tests set preferences
 * and fake readers, start an engine, choose the application in front by its process identifier and
 * await the engine's coroutine. Where the browser's page must already be known, 150 ms of fake
 * time is let pass first, because an activated browser is read only after that delay. An empty
 * answer means the capture is refused, which is different from a place with few details.
 */
#include "ContextEngineFixture.h"

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::platform;
using pinwell::test::await;

class ContextEngineCaptureTest : public ContextEngineTest {
protected:
    // Waits for the refresh to finish before returning, so it suits reads that nothing holds up. A
    // test that must act while the read is under way keeps the task itself and awaits it later.
    std::optional<PinwellContext> capture() { return await(engine->refreshContextForCapture()); }

    // The browser's address field, focused, showing `shown` with `selected` selected.
    void focusAddressField(const QString& shown, const QString& selected)
    {
        // Each call adds another window and field and moves the focus to them, so calling it again
        // within a test changes the selection the engine sees.
        const auto application = ax.addApplication(chromePid);
        const auto window = ax.addElement(application, AccessibleRole::window);
        ax.setFocusedWindow(application, window);
        const auto field = ax.addElement(window, AccessibleRole::textField);
        ax.setText(field, AccessibleText::title, "Address and search bar");
        ax.setText(field, AccessibleText::value, shown);
        ax.setText(field, AccessibleText::selectedText, selected);
        ax.setFocusedElement(application, field);
    }
};

TEST_F(ContextEngineCaptureTest, ownWindowInFrontOfAnExcludedSite)
{
    preferences.setIgnoredWebsites({"example.com"});
    makeEngine();
    engine->start();
    activate(chromePid);
    advance(150ms);
    // With the program's own window in front, the capture is answered for the place behind it.
    // That place is on an ignored site, so the answer is empty.
    activate(ownPid);
    EXPECT_EQ(capture(), std::nullopt);

    preferences.setIgnoredWebsites({});
    activate(chromePid);
    // The site is no longer ignored, but the page has to be read again before it can be the
    // current place, hence the second wait of 150 ms.
    advance(150ms);
    const PinwellContext current = engine->currentContext();
    activate(ownPid);
    EXPECT_EQ(capture(), current);
}

TEST_F(ContextEngineCaptureTest, pausedOrIgnoredAnswersTheCurrentPlaceWithoutReading)
{
    makeEngine();
    engine->start();
    activate(editorPid);
    const PinwellContext current = engine->currentContext();
    preferences.setPaused(true);
    // Chrome is put in front without activate(), so the test does not settle and the engine's
    // place remains the editor's. Both captures below must give that place, not Chrome's.
    workspace.setFrontmost(chromePid);
    EXPECT_EQ(capture(), current);
    preferences.setPaused(false);
    preferences.setIgnoredApplications({"com.google.Chrome"});
    EXPECT_EQ(capture(), current);
    EXPECT_TRUE(tabReader.requests().isEmpty());
}

TEST_F(ContextEngineCaptureTest, browserPageBecomesTheCurrentPlace)
{
    makeEngine();
    engine->start();
    activate(editorPid);
    // Drops what starting and activating recorded, so the access and observation checks below see
    // the capture alone.
    clearRecords();
    workspace.setFrontmost(chromePid);
    const auto place = capture();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->urlString, "https://example.com/article");
    EXPECT_EQ(place->windowTitle, "Article");
    // The capture also stores the place it read as the engine's current one; it does not just
    // return it.
    EXPECT_EQ(engine->currentContext(), *place);
    EXPECT_EQ(access, (QList<BrowserContextAccessState>{BrowserContextAccessState::full}));
    EXPECT_TRUE(observations.isEmpty()) << "capture reads publish nothing";
}

// While the page is read, nothing is in front for a moment (a window manager between two windows,
// an X server too loaded to answer in time): the page is still the place once the browser, or the
// program's own window, is in front again. Another application in front is a change of place.
TEST_F(ContextEngineCaptureTest, aMomentWithNothingInFrontIsNoChangeOfPlace)
{
    makeEngine();
    engine->start();
    activate(chromePid);
    advance(150ms);
    const struct {
        const char* what;
        std::optional<qint32> backInFront;
        bool kept;
    } cases[] = {
        {"the browser comes back", chromePid, true},
        {"the program's own window comes", ownPid, true},
        {"another application comes", editorPid, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        workspace.setFrontmost(chromePid);
        // With the gate held, the fake tab reader stops after taking its reply, which leaves the
        // capture unfinished while the front changes.
        tabReader.gate().hold();
        // A QCoro task runs as soon as it is called, up to its first wait, so the capture has
        // begun with Chrome in front before the next line takes it away.
        QCoro::Task<std::optional<PinwellContext>> reading = engine->refreshContextForCapture();
        workspace.setFrontmost(std::nullopt);
        tabReader.gate().release();
        // Nothing is in front for half the limit, so the next application arrives in time. The
        // full limit that follows then outlasts any remaining wait before the result is awaited.
        advance(ContextEngine::frontSettleLimit / 2);
        workspace.setFrontmost(c.backInFront);
        advance(ContextEngine::frontSettleLimit);
        const std::optional<PinwellContext> place = await(std::move(reading));
        EXPECT_EQ(place.has_value(), c.kept);
        if (place) {
            EXPECT_EQ(place->urlString, "https://example.com/article");
        }
    }
}

TEST_F(ContextEngineCaptureTest, rememberedExcludedSiteRefusesCaptureWithoutAnAddress)
{
    preferences.setIgnoredWebsites({"example.com"});
    makeEngine();
    engine->start();
    activate(chromePid);
    advance(150ms);
    tabReader.setReply(page("Loading", ""));
    EXPECT_EQ(capture(), std::nullopt);
    tabReader.setReply(page("Article", "https://example.com/article"));
    EXPECT_EQ(capture(), std::nullopt);
    // The refusal is not permanent: a page read on a site that is not ignored lets the capture
    // through again.
    tabReader.setReply(page("Other", "https://other.org/"));
    EXPECT_TRUE(capture());
}

TEST_F(ContextEngineCaptureTest, browserWithDeepContextOffGivesItsApplication)
{
    makeEngine(false);
    engine->start();
    activate(chromePid);
    // The answer is a place that names the application alone, not an empty one: deep context being
    // off limits the detail without refusing the capture.
    const auto place = capture();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->applicationId, "com.google.Chrome");
    EXPECT_FALSE(place->windowTitle);
    EXPECT_FALSE(place->urlString);
    EXPECT_EQ(engine->currentContext(), *place);
}

TEST_F(ContextEngineCaptureTest, fileManagerAsksForConsentAtCapture)
{
    fileManager.answer = folderWindow("file:///home/ann/Docs/", "Docs");
    makeEngine();
    engine->start();
    activate(filesPid);
    // Activation only schedules its read, and the clock is not advanced here, so the single read
    // counted below is the capture's own.
    fileManager.reads = 0;
    const auto place = capture();
    EXPECT_EQ(fileManager.reads, 1);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->fileManagerFolder->displayName, "Docs");

    // A stale answer refuses the capture; the folder read a moment before is not used in its
    // stead.
    fileManager.answer = FileManagerFolderRead::stale();
    EXPECT_EQ(capture(), std::nullopt);
}

TEST_F(ContextEngineCaptureTest, ordinaryApplication)
{
    makeEngine();
    engine->start();
    activate(editorPid);
    EXPECT_EQ(capture()->windowTitle, "notes.txt");
}

TEST_F(ContextEngineCaptureTest, linkCapture)
{
    makeEngine();
    engine->start();
    activate(chromePid);
    advance(150ms);
    const PinwellContext place = engine->currentContext();
    focusAddressField("example.com/article", "example.com/article");
    EXPECT_TRUE(await(engine->prefersLinkCapture(place)));

    focusAddressField("example.com/article", "example");
    EXPECT_FALSE(await(engine->prefersLinkCapture(place))) << "only part selected";
    // The whole address is selected again, so the refusals that follow come from the scheme, the
    // ignored site or the setting and not from the selection.
    focusAddressField("example.com/article", "example.com/article");

    PinwellContext notWeb = place;
    notWeb.urlString = "ftp://example.com/article";
    EXPECT_FALSE(await(engine->prefersLinkCapture(notWeb)));
    EXPECT_FALSE(engine->prepareLinkAutofill(notWeb));

    preferences.setIgnoredWebsites({"example.com"});
    EXPECT_FALSE(await(engine->prefersLinkCapture(place)));
    // Cleared before deep context is turned off, so the last two refusals have one cause.
    preferences.setIgnoredWebsites({});
    engine->setDeepBrowserContext(false, false);
    EXPECT_FALSE(await(engine->prefersLinkCapture(place)));
    EXPECT_FALSE(engine->prepareLinkAutofill(place));
}

TEST_F(ContextEngineCaptureTest, linkAutofillConfirmsThePage)
{
    makeEngine();
    engine->start();
    activate(chromePid);
    advance(150ms);
    const PinwellContext place = engine->currentContext();
    // The result is an optional holding a function. It can be called repeatedly, and each call
    // checks the page anew instead of repeating an earlier answer.
    auto autofill = engine->prepareLinkAutofill(place);
    ASSERT_TRUE(autofill);
    EXPECT_EQ(await((*autofill)()), "https://example.com/article");

    activate(ownPid); // the composer in front
    EXPECT_EQ(await((*autofill)()), "https://example.com/article");

    tabReader.setReply(page("Next", "https://example.com/next"));
    EXPECT_EQ(await((*autofill)()), std::nullopt) << "the user navigated away";

    // The page is the expected one again, so only the application in front can cause the next
    // refusal.
    tabReader.setReply(page("Article", "https://example.com/article"));
    activate(editorPid);
    EXPECT_EQ(await((*autofill)()), std::nullopt) << "another application in front";

    activate(chromePid);
    // The function outlives the engine it came from and must then answer with nothing. Chrome and
    // the right page are restored first, so the missing engine is the only difference.
    engine.reset();
    EXPECT_EQ(await((*autofill)()), std::nullopt) << "the engine is gone";
}
