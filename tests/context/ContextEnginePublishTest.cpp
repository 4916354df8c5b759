/*
 * Plays application activations, browser tab replies and file manager answers to a context engine,
 * moves time forward by hand and checks what the engine reports. Most tests set up the replies,
 * start the engine, activate a process, clear the collected records and then advance time, so that
 * what remains comes from the step under test. Others call publish() directly to check how a
 * single record is cleaned up and compared with the one before. The final test needs no engine and
 * pins down the text keys that tell one place from another.
 */
#include "ContextEngineFixture.h"
#include "Pinwell/context/ChangeDetectionKey.h"
#include "model/PlaceFixtures.h"

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::platform;
using Reliability = ContextObservation::Reliability;

TEST_F(ContextEngineTest, excludedWebsiteIsBlockedAndRemembered)
{
    preferences.setIgnoredWebsites({"shop.example"});
    tabReader.setReply(page("Cart", "https://www.shop.example/cart"));
    makeEngine();
    engine->start();
    activate(chromePid);
    // Activation produces records of its own. Without this call the count of one below would
    // include them as well as the tab read due after 150 ms.
    clearRecords();
    advance(150ms);
    ASSERT_EQ(observations.size(), 1);
    EXPECT_TRUE(last().isExcluded);
    EXPECT_EQ(last().reliability, Reliability::reliable);
    // An excluded observation counts as a reliable read, yet it carries neither title nor address.
    // The address is kept apart, in excludedWebsiteURLs(), under the lower-case application id.
    EXPECT_FALSE(last().context.windowTitle);
    EXPECT_FALSE(last().context.urlString);
    EXPECT_EQ(availability, (QList<bool>{false}));
    EXPECT_TRUE(engine->captureBlockedByWebsite());
    EXPECT_EQ(engine->excludedWebsiteURLs().value("com.google.chrome"),
              "https://www.shop.example/cart");
    EXPECT_FALSE(engine->currentContext().urlString);

    // Back to the browser later: the activation record has no address but is still excluded.
    activate(editorPid);
    clearRecords();
    activate(chromePid);
    ASSERT_EQ(observations.size(), 1);
    EXPECT_TRUE(last().isExcluded);
    // Both values come from the single activation above, because the records were cleared after
    // the switch to the editor. Order matters: capture is reported possible first, then blocked
    // again.
    EXPECT_EQ(availability, (QList<bool>{true, false}));

    // No longer ignored: the next observation is not excluded.
    preferences.setIgnoredWebsites({});
    // The last record was excluded, so the next check passes only if changing the preference leads
    // to a new observation, with no advance() call here.
    settle();
    EXPECT_FALSE(last().isExcluded);

    // Navigating elsewhere forgets the site and makes capture possible again.
    preferences.setIgnoredWebsites({"shop.example"});
    settle();
    advance(150ms);
    EXPECT_TRUE(last().isExcluded);
    tabReader.setReply(page("News", "https://news.example/"));
    clearRecords();
    // 750 ms is enough for the repeating read to pick up the new page; no activation is needed to
    // lift the block.
    advance(750ms);
    EXPECT_FALSE(last().isExcluded);
    EXPECT_TRUE(engine->excludedWebsiteURLs().isEmpty());
    EXPECT_FALSE(engine->captureBlockedByWebsite());
    EXPECT_EQ(availability, (QList<bool>{true}));
}

TEST_F(ContextEngineTest, recordWithoutIdentifierIsUnavailable)
{
    makeEngine();
    engine->start();
    activate(editorPid);
    const PinwellContext before = engine->currentContext();
    clearRecords();
    PinwellContext keyless = before;
    // An id made only of spaces counts as missing. The title is filled in to show that it is
    // dropped as well: only createdAt survives in the published record.
    keyless.applicationId = "  ";
    keyless.windowTitle = "x";
    // Even a forced change must not be reported for a record without an id, and the current
    // context and observed application stay as they were.
    engine->publish(keyless, Reliability::reliable, {.forcesChange = true});
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().reliability, Reliability::unavailable);
    PinwellContext onlyDate;
    onlyDate.createdAt = before.createdAt;
    EXPECT_EQ(last().context, onlyDate);
    EXPECT_FALSE(last().applicationDidChange);
    EXPECT_EQ(engine->currentContext(), before);
    EXPECT_EQ(engine->observedApplicationId(), "org.gnome.texteditor");
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(ContextEngineTest, applicationDidChangeFollowsFoldedIdentifiers)
{
    makeEngine();
    PinwellContext place = pinwell::test::app("org.gnome.TextEditor");
    // These calls ask to leave the current context alone, yet each is still compared with the id
    // published just before it.
    engine->publish(place, Reliability::applicationOnly, {.updatesCurrentContext = false});
    EXPECT_TRUE(last().applicationDidChange);
    // Trimmed and lower-cased this is org.gnome.texteditor, the same as the first id, so no
    // application change is reported.
    place.applicationId = " ORG.gnome.texteditor\n";
    engine->publish(place, Reliability::applicationOnly, {.updatesCurrentContext = false});
    EXPECT_FALSE(last().applicationDidChange);
    place.applicationId = "org.gnome.Calculator";
    engine->publish(place, Reliability::applicationOnly, {.updatesCurrentContext = false});
    EXPECT_TRUE(last().applicationDidChange);
}

TEST_F(ContextEngineTest, pageChangesAreJudgedByTheirKey)
{
    makeEngine();
    engine->start();
    activate(chromePid);
    advance(150ms);
    clearRecords();
    // Title and fragment differ but the address key does not, so a record is published without
    // counting as a change.
    tabReader.setReply(page("Article (2 new)", "https://example.com/article#comments"));
    advance(750ms);
    EXPECT_EQ(observations.size(), 1);
    EXPECT_TRUE(changes.isEmpty()) << "same canonical address";

    // With an empty address the key falls back to the title, and moving from an address key to a
    // title key is itself a change.
    tabReader.setReply(page("Draft", ""));
    advance(750ms);
    EXPECT_EQ(changes.size(), 1);
    tabReader.setReply(page("  draft  ", ""));
    advance(750ms);
    EXPECT_EQ(changes.size(), 1) << "title keys fold case and spaces";
    tabReader.setReply(page("Draft 2", ""));
    advance(750ms);
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(ContextEngineTest, applicationOnlyFileManagerObservationKeepsSelectionUnknown)
{
    makeEngine();
    PinwellContext withState = pinwell::test::fileManagerFolder("file:///home/ann/Docs/");
    withState.fileManagerSelectionState = FileManagerSelectionState::single;
    engine->publish(withState, Reliability::applicationOnly);
    // A known selection state becomes unavailable, since an application-only record cannot vouch
    // for it. A state that was never set stays unset, as the second half checks.
    EXPECT_EQ(last().context.fileManagerSelectionState, FileManagerSelectionState::unavailable);
    EXPECT_FALSE(last().context.fileManagerFolder);
    EXPECT_FALSE(last().context.windowTitle);
    EXPECT_EQ(last().context.applicationName, "Finder");
    PinwellContext withoutState = pinwell::test::fileManagerFolder("file:///home/ann/Docs/");
    engine->publish(withoutState, Reliability::applicationOnly);
    EXPECT_FALSE(last().context.fileManagerSelectionState);
}

TEST_F(ContextEngineTest, staleFileManagerReadPublishesTheApplicationOnly)
{
    fileManager.answer = FileManagerFolderRead::stale();
    makeEngine();
    engine->start();
    activate(filesPid);
    clearRecords();
    // The file manager read is due at once, unlike the browser read, which waits 150 ms.
    advance(0ms);
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
    EXPECT_EQ(last().context.applicationId, "org.freedesktop.FileManager1");
    EXPECT_EQ(last().context.applicationName, "Files");
    EXPECT_EQ(last().context.fileManagerSelectionState, FileManagerSelectionState::unavailable);
    EXPECT_FALSE(last().context.lastSeenAt);
    EXPECT_EQ(last().context.displayIdentifier, "display-1");
}

TEST_F(ContextEngineTest, fileManagerReadWithoutFolderUsesTheWindowTitle)
{
    // Unlike a stale answer, an unavailable one still lets the window title serve as a reliable
    // record, until deep context is switched off.
    fileManager.answer = FileManagerFolderRead::unavailable();
    makeEngine();
    engine->start();
    activate(filesPid);
    advance(0ms);
    EXPECT_EQ(last().reliability, Reliability::reliable);
    EXPECT_EQ(last().context.windowTitle, "Docs");
    engine->setDeepBrowserContext(false, false);
    advance(0ms);
    EXPECT_EQ(last().reliability, Reliability::applicationOnly);
}

TEST_F(ContextEngineTest, deepContextOffReadsNoBrowserOrTitle)
{
    makeEngine();
    engine->start();
    activate(chromePid);
    defaults->setBool("deepBrowserContextEnabled", false);
    engine->setDeepBrowserContext(false, false);
    clearRecords();
    // Long enough to pass the 150 ms read and six full 750 ms intervals, so a read that was still
    // running would show up.
    advance(5000ms);
    EXPECT_TRUE(observations.isEmpty());
}

TEST_F(ContextEngineTest, laterReadWinsWhenReadsOverlap)
{
    makeEngine();
    engine->start();
    activate(chromePid);
    clearRecords();
    // While the gate is held, reads start but cannot finish, which lets two overlap. Queued
    // replies are handed out in order, one per read.
    tabReader.gate().hold();
    tabReader.queueReply(page("First", "https://example.com/first"));
    tabReader.queueReply(page("Second", "https://example.com/second"));
    advance(150ms); // the scheduled read starts and waits
    advance(600ms); // the loop's read starts and waits
    EXPECT_EQ(tabReader.gate().waitingCount(), 2);
    tabReader.gate().release();
    settle();
    // Both reads are released together, so a count of one proves that the older result was
    // discarded rather than published first and then replaced.
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(last().context.urlString, "https://example.com/second");
}

TEST_F(ContextEngineTest, readOfAnApplicationThatLeftIsDropped)
{
    makeEngine();
    engine->start();
    activate(chromePid);
    tabReader.gate().hold();
    advance(150ms);
    activate(editorPid);
    // Drops the records of the editor's own activation, so anything left after the release could
    // only come from the abandoned browser read.
    clearRecords();
    tabReader.gate().release();
    settle();
    EXPECT_TRUE(observations.isEmpty());
    EXPECT_TRUE(access.isEmpty());
}

TEST(ChangeDetectionKey, forms)
{
    using pinwell::test::app;
    PinwellContext framer = framerPlace("https://framer.com/projects/x--a1B2c3D4");
    PinwellContext document = documentPlace("org.gnome.Evince", documentIdentity(7));
    // The first two identity parts are empty, so the key says unavailable in their place and still
    // ends with the file name.
    PinwellContext badDocument = documentPlace("org.gnome.Evince", FileIdentity{{}, {}, "x"});
    PinwellContext folder = fileManagerFolder("file:///home/ann/Docs/");
    folder.fileManagerSelectionState = FileManagerSelectionState::multiple;
    PinwellContext selection =
        fileManagerSelection("file:///home/ann/Docs/", "file:///home/ann/Docs/a.txt");
    PinwellContext titled =
        browserPage("https://www.example.com/a?utm_source=x#top", "com.google.Chrome");
    // Without an address the title is used: trimmed, inner spaces collapsed and lower-cased, it
    // becomes "some page".
    PinwellContext untitledPage = app("org.mozilla.firefox", "Firefox", "  Some   Page ");
    PinwellContext bare = app("org.mozilla.firefox");
    PinwellContext other = app("org.gnome.TextEditor", "Editor", "notes.txt");
    PinwellContext nothing;

    struct Case {
        const char* name;
        PinwellContext place;
        QString key;
    };
    for (const Case& c : {
             Case{"framer", framer,
                  "framer-project::https://framer.com/projects/x--a1B2c3D4::Landing"},
             Case{"document", document,
                  "document::org.gnome.Evince::6F1C3E0A-2B4D-4C8E-9A10-1234567890AB::document::7"
                  "::Report.pdf"},
             Case{"document without key", badDocument,
                  "document::org.gnome.Evince::unavailable::Report.pdf"},
             Case{"folder", folder, "finder-folder::file:///home/ann/Docs/::::multiple::"},
             Case{"browser page", titled,
                  "browser::com.google.chrome::page::https://example.com/a"},
             Case{"browser title", untitledPage, "title::org.mozilla.firefox::some page"},
             Case{"browser", bare, "browser::org.mozilla.firefox"},
             Case{"other", other, "org.gnome.TextEditor::notes.txt::"},
             Case{"nothing", nothing, "unknown::::"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(changeDetectionKey(c.place), c.key);
    }
    // The selected addresses sit in the middle as a JSON array with escaped slashes. Only the
    // start and end of the key are checked.
    EXPECT_TRUE(changeDetectionKey(selection).startsWith(
        "finder-folder::file:///home/ann/Docs/::[\"file:\\/\\/\\/home"));
    EXPECT_TRUE(changeDetectionKey(selection).endsWith("::single::a.txt"));
}
