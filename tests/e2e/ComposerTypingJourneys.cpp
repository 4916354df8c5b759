// Where the keys go in the composer after the person has done something else in it: chosen the
// place a cue waits in, switched to the link form, switched the type of a composer opened by
// pointing, accepted a reminder. They type at once, as a person who sees the field would.
#include "ComposerSession.h"
#include "TrayMenuSteps.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/PageServer.h"

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// Points at the pill until the composer shows `role` `name` (the program reads the page in
// front first), moving away between tries.
std::optional<AtspiNode> pointUntilComposerShows(ComposerSession& s, const QString& role,
                                                 const QString& name)
{
    std::optional<AtspiNode> shown;
    waitUntil(
        [&] {
            s.desktop.input().movePointer(QPoint(s.pill().center().x(), 12));
            if ((shown = s.application->waitFor(role, name, 3s)))
                return true;
            s.desktop.input().movePointer(QPoint(s.pill().center().x(), 700));
            waitUntil([&] { return !s.application->find("text", s.noteField()); }, 5s);
            return false;
        },
        40s);
    return shown;
}

// Clicks `role` `name` of the program with the pointer, once it has stopped moving.
bool clickOn(ComposerSession& s, const QString& role, const QString& name)
{
    const auto node = s.application->waitFor(role, name);
    const auto where = node ? ComposerSession::settledExtents(*node) : std::nullopt;
    if (!where)
        return false;
    s.desktop.input().click(where->center());
    return true;
}

// Leaves the composer with `chord` and waits until the composer has closed.
bool leaveWith(ComposerSession& s, const QString& chord)
{
    return s.desktop.input().pressChord(chord) &&
           waitUntil([&] { return !s.application->find("text", s.noteField()); });
}

std::optional<QString> storedValue(ComposerSession& s, const QString& text, const QString& key)
{
    const auto cue = s.storedCue(text);
    if (!cue || !cue->contains(key))
        return std::nullopt;
    return cue->value(key).toVariant().toString();
}

bool stored(ComposerSession& s, const QString& text, const QString& key)
{
    return storedValue(s, text, key).has_value();
}

// Tray -> Leave a Cue -> Link..., clicked with the pointer as each menu settles. A click on
// Leave a Cue that a busy desktop lets pass opens no submenu: the person clicks it again, waiting
// longer each time.
::testing::AssertionResult openLinkFromTray(ComposerSession& s)
{
    const auto leave = openTrayMenuAt(s.desktop, s.pinwell->pid(), *s.application, "Leave a Cue");
    if (!leave)
        return ::testing::AssertionFailure() << "no tray menu\n" << s.log();
    for (const auto wait : {3s, 5s, 10s}) {
        const auto where = settledExtents(*leave);
        if (!where)
            return ::testing::AssertionFailure() << "the tray menu went away";
        s.desktop.input().click(where->center());
        const auto link = waitShowing(*s.application, "menu item", "Link…", wait);
        const auto linkWhere = link ? settledExtents(*link) : std::nullopt;
        if (linkWhere) {
            s.desktop.input().click(linkWhere->center());
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "no Leave a Cue menu";
}

// The program with Chromium in front showing a page of its own, read through accessibility.
struct ChromiumSession {
    pinwell::test::PageServer page{QStringLiteral("Soil")};
    ComposerSession s{{.prepare = [](const PinwellHome& home) {
        pinwell::platform::UserDefaults::openFile(home.settingsFile())
            ->setBool("deepBrowserContextEnabled", true);
    }}};
    ServiceProcess* chromium = nullptr;

    // Starts Chromium and points at the pill until the composer offers to leave the cue on the
    // page, which the program has read then.
    ::testing::AssertionResult start()
    {
        if (!s.started)
            return ::testing::AssertionFailure() << s.log();
        chromium = &s.desktop.startChromium(page.address("127.0.0.1", "/soil.html"));
        const auto browser = s.desktop.accessibility().waitForApplication(chromium->pid(), 60s);
        if (!browser || !browser->waitForWindow("Soil - Chromium", 60s))
            return ::testing::AssertionFailure() << chromium->logTail();
        if (!waitUntil(
                [&] { return s.desktop.x().title(s.desktop.activeWindow()) == "Soil - Chromium"; }))
            return ::testing::AssertionFailure() << "Chromium is not in front";
        if (!pointUntilComposerShows(s, "push button", "Wake destination: This page"))
            return ::testing::AssertionFailure() << "the composer never offered the page\n"
                                                 << s.log();
        return ::testing::AssertionSuccess();
    }
};

} // namespace

// In Chromium the person switches to a link, whose address the page has filled in, and types its
// message at once; then, in a new composer, widens the note's place to the website and types.
TEST(ComposerTypingJourney, inChromiumTheKeysStayWithTheFieldAfterTheLinkTabAndTheScopeMenu)
{
    if (!pinwell::test::ChromiumBrowser::isInstalled())
        GTEST_SKIP() << "chromium is not installed";
    pinwell::test::PageServer page(QStringLiteral("Soil"));
    ComposerSession s({.prepare = [](const PinwellHome& home) {
        pinwell::platform::UserDefaults::openFile(home.settingsFile())
            ->setBool("deepBrowserContextEnabled", true);
    }});
    ASSERT_TRUE(s.started) << s.log();
    ServiceProcess& chromium = s.desktop.startChromium(page.address("127.0.0.1", "/soil.html"));
    const auto browser = s.desktop.accessibility().waitForApplication(chromium.pid(), 60s);
    ASSERT_TRUE(browser && browser->waitForWindow("Soil - Chromium", 60s)) << chromium.logTail();
    ASSERT_TRUE(waitUntil(
        [&] { return s.desktop.x().title(s.desktop.activeWindow()) == "Soil - Chromium"; }));

    // Right after Chromium's start the program may know the page only from the address field,
    // which hides the scheme; the address is filled in once it has read the page itself. Until
    // then the person, seeing an empty address, closes the composer and points again.
    std::optional<AtspiNode> address;
    waitUntil(
        [&] {
            if (!pointUntilComposerShows(s, "push button", "Wake destination: This page") ||
                !clickOn(s, "check box", "Link"))
                return false;
            address = s.application->waitFor("text", "Leave a link here");
            if (address && waitUntil([&] { return address->text().contains("soil.html"); }, 3s))
                return true;
            s.desktop.input().pressChord("Escape");
            s.desktop.input().movePointer(QPoint(s.pill().center().x(), 700));
            waitUntil([&] { return !s.application->find("text", "Leave a link here"); }, 5s);
            return false;
        },
        60s);
    ASSERT_TRUE(address && address->text().contains("soil.html"))
        << "the page never filled the address in\n"
        << s.log();
    const QString filled = address->text();
    ASSERT_TRUE(s.desktop.input().type("Read before planting"));
    const auto message = s.application->waitFor("text", "Message for this link, optional");
    ASSERT_TRUE(message);
    EXPECT_TRUE(waitUntil([&] { return message->text() == "Read before planting"; }))
        << "the message holds \"" << message->text() << "\", the address \"" << address->text()
        << "\"";
    EXPECT_EQ(address->text(), filled);
    s.screenshot("composer-link-message.png", 300);
    if (leaveWith(s, "Return"))
        EXPECT_TRUE(waitUntil([&] { return stored(s, "Read before planting", "linkMessage"); }))
            << s.log();
    else
        ADD_FAILURE() << "Return did not leave the link\n" << s.log();
    s.desktop.input().pressChord("Escape");
    ASSERT_TRUE(waitUntil([&] { return !s.application->find("text", "Leave a link here"); }));

    ASSERT_TRUE(pointUntilComposerShows(s, "push button", "Wake destination: This page"));
    ASSERT_TRUE(clickOn(s, "push button", "Wake destination: This page"));
    ASSERT_TRUE(clickOn(s, "menu item", "This website")) << "no scope menu";
    // The caret is back in the note once the menu has gone, and the person types there.
    const auto note = s.application->waitFor("text", s.noteField());
    ASSERT_TRUE(note);
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*note); }))
        << "the note has no keyboard after the scope menu";
    ASSERT_TRUE(s.desktop.input().type("Water the basil"));
    EXPECT_TRUE(waitUntil([&] { return note->text() == "Water the basil"; }))
        << "the note holds \"" << note->text() << "\" after the scope menu";
    const auto menuItem = s.application->find("menu item", "This website");
    EXPECT_FALSE(menuItem && menuItem->has(AtspiState::showing)) << "the menu came back";
    ASSERT_TRUE(leaveWith(s, "Return")) << s.log();
    EXPECT_TRUE(waitUntil([&] { return stored(s, "Water the basil", "wakeScope"); }));
    EXPECT_EQ(storedValue(s, "Water the basil", "wakeScope"), QString("website"));
}

// A composer opened by pointing at the pill, switched to a link: the link field has the keys.
// Then a note with a time: once its reminder is accepted (with a click, or Tab and Space), Return
// and Ctrl+Return still leave it.
TEST(ComposerTypingJourney, afterASwitchOrAnAcceptedReminderTheKeysStillLeaveTheCue)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    s.desktop.input().movePointer(QPoint(s.pill().center().x(), 12));
    ASSERT_TRUE(clickOn(s, "check box", "Link")) << "pointing opened no composer\n" << s.log();
    ASSERT_TRUE(s.desktop.input().type("https://example.com/soil"));
    const auto link = s.application->waitFor("text", "Leave a link here");
    ASSERT_TRUE(link);
    EXPECT_TRUE(waitUntil([&] { return link->text() == "https://example.com/soil"; }))
        << "the link field holds \"" << link->text() << "\"";
    ASSERT_TRUE(leaveWith(s, "Return")) << s.log();
    EXPECT_TRUE(waitUntil([&] { return s.storedCue("example.com/soil").has_value(); }));

    struct Acceptance {
        QString note;
        bool byClick;
        QString leave;
    };
    const Acceptance acceptances[] = {
        {"call Anna tomorrow at 9am", true, "Return"},
        {"pay the rent tomorrow at 10am", false, "Ctrl+Return"},
    };
    for (const Acceptance& a : acceptances) {
        SCOPED_TRACE(a.note.toStdString());
        const auto field = s.openComposer();
        ASSERT_TRUE(field) << s.log();
        ASSERT_TRUE(s.desktop.input().type(a.note));
        ASSERT_TRUE(s.waitForLabel("Set reminder · Tomorrow")) << "no reminder suggested";
        if (a.byClick) {
            std::optional<AtspiNode> suggestion;
            for (const AtspiNode& button : s.application->findAll("push button"))
                if (button.name().startsWith("Set a reminder for "))
                    suggestion = button;
            const auto where = suggestion ? suggestion->screenExtents() : std::nullopt;
            ASSERT_TRUE(where);
            s.desktop.input().click(where->center());
        } else {
            ASSERT_TRUE(s.desktop.input().pressChord("Tab"));
            ASSERT_TRUE(s.desktop.input().pressChord("space"));
        }
        ASSERT_TRUE(s.waitForReminderLine("Note: " + a.note)) << "the reminder was not taken";
        ASSERT_TRUE(leaveWith(s, a.leave)) << a.leave.toStdString() << " did not leave the note";
        EXPECT_TRUE(waitUntil([&] { return stored(s, a.note, "sandboxNoteReminderAt"); }))
            << s.log();
    }
}

// In Chromium the person switches to a checklist, widens it to the website and types the first
// step at once, 200 characters: every one lands in the step, and Ctrl+Return leaves it for the
// site.
TEST(ComposerTypingJourney, inChromiumAChecklistKeepsTheKeysAfterTheScopeMenu)
{
    if (!pinwell::test::ChromiumBrowser::isInstalled())
        GTEST_SKIP() << "chromium is not installed";
    ChromiumSession c;
    ASSERT_TRUE(c.start());
    ComposerSession& s = c.s;
    ASSERT_TRUE(clickOn(s, "check box", "Checklist"));
    const auto step = s.application->waitFor("text", "Checklist step");
    ASSERT_TRUE(step) << "no checklist form";
    ASSERT_TRUE(clickOn(s, "push button", "Wake destination: This page"));
    ASSERT_TRUE(clickOn(s, "menu item", "This website")) << "no scope menu";
    ASSERT_TRUE(s.application->waitFor("push button", "Wake destination: This website"));
    EXPECT_TRUE(waitUntil([&] { return s.hasKeyboard(*step); }))
        << "the step has no keyboard after the scope menu";
    QString typed = QStringLiteral("Compare the three plans and write down each price");
    while (typed.size() < 200)
        typed += QStringLiteral(", then the next plan");
    // A step is kept without its closing spaces: this one ends on a full stop.
    typed.truncate(199);
    typed += u'.';
    ASSERT_TRUE(s.desktop.input().type(typed));
    EXPECT_TRUE(waitUntil([&] { return step->text() == typed; }))
        << "the step holds " << step->characterCount().value_or(-1) << " of 200 characters, \""
        << step->text() << "\", after the scope menu";
    s.screenshot("composer-checklist-website.png", 300);
    ASSERT_TRUE(leaveWith(s, "Ctrl+Return")) << s.log();
    EXPECT_TRUE(waitUntil([&] { return stored(s, typed, "wakeScope"); })) << s.log();
    EXPECT_EQ(storedValue(s, typed, "wakeScope"), QString("website"));
}

// A click on the tab of the form already shown, or on another tab, leaves the keyboard in the
// form's field: what the person types next lands there.
TEST(ComposerTypingJourney, aClickOnAnyTabGivesTheKeysToTheFormsField)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    struct Choice {
        QString tab;
        QString field; // role "text"
        QString typed;
    };
    const Choice choices[] = {
        {"Link", "Leave a link here", "https://example.com/seeds"},
        {"Checklist", "Checklist step", "Sort the seeds"},
        {"Note", s.noteField(), "Label the trays"},
    };
    s.desktop.input().movePointer(QPoint(s.pill().center().x(), 12));
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.tab.toStdString());
        ASSERT_TRUE(clickOn(s, "check box", choice.tab)) << "no composer\n" << s.log();
        const auto field = s.application->waitFor("text", choice.field);
        ASSERT_TRUE(field);
        ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*field); }))
            << "the field has no keyboard after the switch";
        // The same tab once more, as a person who is not sure the first click took.
        ASSERT_TRUE(clickOn(s, "check box", choice.tab));
        ASSERT_TRUE(s.desktop.input().type(choice.typed));
        EXPECT_TRUE(waitUntil([&] { return field->text() == choice.typed; }))
            << "the field holds \"" << field->text() << "\"";
    }
    s.screenshot("composer-note-tab-clicked-twice.png", 300);
}

// Tray -> Leave a Cue -> Link... while Chromium shows a page, and the person types its message
// at once: the page's address fills the address field, the typed text stays whole in the field
// that had the keyboard, and Return leaves the link with both.
TEST(ComposerTypingJourney, aLinkFromTheTrayKeepsWhatIsTypedAtOnce)
{
    if (!pinwell::test::ChromiumBrowser::isInstalled())
        GTEST_SKIP() << "chromium is not installed";
    ChromiumSession c;
    ASSERT_TRUE(c.start());
    ComposerSession& s = c.s;
    s.desktop.input().pressChord("Escape");
    ASSERT_TRUE(waitUntil([&] { return !s.application->find("text", s.noteField()); }));

    ASSERT_TRUE(openLinkFromTray(s));
    const auto message = s.application->waitFor("text", "Message for this link, optional");
    const auto address = s.application->waitFor("text", "Leave a link here");
    ASSERT_TRUE(message && address) << "no link form\n" << s.log();
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*message) || s.hasKeyboard(*address); }));
    const QString typed = QStringLiteral("Read before planting");
    ASSERT_TRUE(s.desktop.input().type(typed));
    EXPECT_TRUE(waitUntil([&] { return address->text().contains("soil.html"); }))
        << "the address holds \"" << address->text() << "\"";
    EXPECT_TRUE(waitUntil([&] { return message->text() == typed; }))
        << "the message holds \"" << message->text() << "\", the address \"" << address->text()
        << "\"";
    s.screenshot("composer-link-from-tray.png", 300);
    ASSERT_TRUE(leaveWith(s, "Return")) << s.log();
    EXPECT_TRUE(waitUntil([&] { return stored(s, typed, "linkMessage"); })) << s.log();

    // The next link from the tray starts clean, and an address the person types at once, over
    // whatever the field holds by then, is the one kept.
    ASSERT_TRUE(openLinkFromTray(s));
    const auto address2 = s.application->waitFor("text", "Leave a link here");
    const auto message2 = s.application->waitFor("text", "Message for this link, optional");
    ASSERT_TRUE(address2 && message2) << "no link form\n" << s.log();
    EXPECT_FALSE(address2->text().contains(typed) || message2->text().contains(typed))
        << "the last link's text is offered again: \"" << address2->text() << "\", \""
        << message2->text() << "\"";
    const auto fieldWhere = settledExtents(*address2);
    ASSERT_TRUE(fieldWhere);
    s.desktop.input().click(fieldWhere->center());
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*address2); }));
    const QString own = QStringLiteral("https://example.com/seeds");
    ASSERT_TRUE(s.desktop.input().pressChord("ctrl+a"));
    ASSERT_TRUE(s.desktop.input().type(own));
    ASSERT_TRUE(waitUntil([&] { return address2->text() == own; }))
        << "the address holds \"" << address2->text() << "\"";
    // However late the page's address arrives, it does not replace the typed one: the link is
    // kept with the typed address.
    ASSERT_TRUE(clickOn(s, "text", "Message for this link, optional"));
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*message2); }))
        << "the message has no keyboard after a click in it";
    ASSERT_TRUE(s.desktop.input().type("Seeds"));
    ASSERT_TRUE(waitUntil([&] { return message2->text() == "Seeds"; }))
        << "the message holds \"" << message2->text() << "\", the address \"" << address2->text()
        << "\"";
    EXPECT_EQ(address2->text(), own);
    ASSERT_TRUE(leaveWith(s, "Return")) << s.log();
    EXPECT_TRUE(waitUntil([&] { return s.storedCue("example.com/seeds").has_value(); })) << s.log();
}

// The person starts a link, types something that is no address into its address field and
// closes the composer with Escape, so that it is kept. Later, Tray -> Leave a Cue -> Link..., and
// they type an address at once: it lands in the address field in place of the kept text, and
// Return leaves the link.
TEST(ComposerTypingJourney, aKeptAddressThatIsNoLinkTakesTheAddressTypedFromTheTray)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openComposer()) << s.log();
    ASSERT_TRUE(clickOn(s, "check box", "Link")) << s.log();
    const auto kept = s.application->waitFor("text", "Leave a link here");
    ASSERT_TRUE(kept);
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*kept); }));
    ASSERT_TRUE(s.desktop.input().pressChord("ctrl+a"));
    ASSERT_TRUE(s.desktop.input().type("notaurl"));
    ASSERT_TRUE(waitUntil([&] { return kept->text() == "notaurl"; }));
    ASSERT_TRUE(leaveWith(s, "Escape")) << s.log();

    ASSERT_TRUE(openLinkFromTray(s));
    const auto address = s.application->waitFor("text", "Leave a link here");
    const auto message = s.application->waitFor("text", "Message for this link, optional");
    ASSERT_TRUE(address && message) << "no link form\n" << s.log();
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*address) || s.hasKeyboard(*message); }));
    const QString typed = QStringLiteral("https://example.org/typed");
    ASSERT_TRUE(s.desktop.input().type(typed));
    EXPECT_TRUE(waitUntil([&] { return address->text() == typed; }))
        << "the address holds \"" << address->text() << "\", the message \"" << message->text()
        << "\"";
    s.screenshot("composer-link-over-kept-text.png", 300);
    ASSERT_TRUE(leaveWith(s, "Return")) << s.log();
    EXPECT_TRUE(waitUntil([&] { return s.storedCue("example.org/typed").has_value(); })) << s.log();
}

// A note of 10,000 characters typed in one go, as fast as the X server takes the keys: every
// character arrives, within seconds rather than the minutes a program that reads the whole note
// at each key needs to catch up; once the keys rest, the note is read: the place it names takes
// the note and its time is offered.
TEST(ComposerTypingJourney, aLongNoteTypedInOneGoKeepsUpAndIsReadOnceTheKeysRest)
{
    ComposerSession s({.prepare = [](const PinwellHome& home) {
        PinwellHome::write(home.dataHome() + "/applications/org.mozilla.firefox.desktop",
                           "[Desktop Entry]\nType=Application\nName=Firefox\nExec=firefox\n");
    }});
    ASSERT_TRUE(s.started) << s.log();
    const auto field = s.openComposer();
    ASSERT_TRUE(field) << s.log();
    QString note = QStringLiteral("when I open Firefox, check the invoices tomorrow at 9am");
    while (note.size() < 10000)
        note += QStringLiteral(" and then the receipts of the garden shop");
    note.truncate(10000);
    ASSERT_TRUE(s.desktop.input().type(note));
    EXPECT_TRUE(waitUntil([&] { return field->characterCount() == note.size(); }, 60s))
        << field->characterCount().value_or(-1) << " of " << note.size() << " characters\n"
        << s.log();
    EXPECT_EQ(field->text(), note);
    EXPECT_TRUE(s.application->waitFor("push button", "Leave it there"))
        << "the note's place was not read\n"
        << s.log();
    EXPECT_TRUE(s.waitForLabel("Set reminder · Tomorrow")) << "the note's time was not read";
}
