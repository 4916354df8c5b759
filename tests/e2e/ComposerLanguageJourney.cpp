// The composer stays open while the person picks another language in Settings: what it shows
// follows at once, in the new language's direction, and the draft stays.
#include "ComposerSession.h"
#include "TrayMenuSteps.h"
#include "tests/support/EnglishLanguage.h"

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// Chooses `language` (its English name) in the settings window's language picker, named
// `pickerName` in the language shown now.
bool chooseLanguage(ComposerSession& s, const AtspiNode& window, const QString& pickerName,
                    const QString& language)
{
    const auto picker = window.waitFor("button menu", pickerName);
    if (!picker || !picker->press())
        return false;
    const auto item = waitShowing(*s.application, "menu item", language);
    const auto area = item ? settledExtents(*item) : std::nullopt;
    if (!area)
        return false;
    s.desktop.input().click(area->center());
    return true;
}

bool showing(ComposerSession& s, const QString& role, const QString& name)
{
    return waitShowing(*s.application, role, name).has_value();
}

// The settings window opened from the tray, then the terminal in front again and the composer
// opened from its hot key, its note field holding the keyboard; none when a step failed.
std::optional<AtspiNode> openSettingsThenComposer(ComposerSession& s)
{
    const auto item = openTrayMenuAt(s.desktop, s.pinwell->pid(), *s.application, "Settings…");
    if (!item || !item->press())
        return std::nullopt;
    const auto window = s.application->waitForWindow("Pinwell Settings");
    if (!window ||
        !s.desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes") ||
        !s.desktop.input().pressChord("Super+Shift+K"))
        return std::nullopt;
    const auto field = s.application->waitFor("text", s.noteField());
    if (!field || !waitUntil([&] { return s.hasKeyboard(*field); }))
        return std::nullopt;
    return window;
}

} // namespace

TEST(ComposerLanguageJourney, theOpenComposerFollowsANewLanguageAtOnceAndKeepsTheDraft)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    const auto window = openSettingsThenComposer(s);
    ASSERT_TRUE(window) << s.log();
    const auto field = s.application->waitFor("text", s.noteField());
    ASSERT_TRUE(field);
    ASSERT_TRUE(s.desktop.input().type("Water the plants"));
    ASSERT_TRUE(waitUntil([&] { return field->text() == "Water the plants"; }));
    ASSERT_TRUE(showing(s, "label", "A thought is enough."));

    const auto de = [](const char* english) {
        return pinwell::test::lookupIn(pinwell::AppLanguage::de, english);
    };
    ASSERT_TRUE(chooseLanguage(s, *window, "Language", "German")) << s.log();
    const auto german =
        waitShowing(*s.application, "text", de("What should be here when you come back?"));
    ASSERT_TRUE(german) << "the open composer's note field still reads English";
    EXPECT_EQ(german->text(), "Water the plants") << "the draft was lost";
    EXPECT_TRUE(showing(s, "label", de("A thought is enough.")));
    EXPECT_TRUE(showing(s, "push button", de("Open Dashboard")));
    EXPECT_TRUE(showing(s, "push button", de("Leave it here")));

    // In Arabic the composer reads from the right: the leave button stands left of the hint.
    const auto ar = [](const char* english) {
        return pinwell::test::lookupIn(pinwell::AppLanguage::ar, english);
    };
    ASSERT_TRUE(chooseLanguage(s, *window, de("Language"), "Arabic")) << s.log();
    const auto hint = waitShowing(*s.application, "label", ar("A thought is enough."));
    const auto leave = waitShowing(*s.application, "push button", ar("Leave it here"));
    ASSERT_TRUE(hint && leave) << "the open composer does not read Arabic";
    const auto hintArea = settledExtents(*hint);
    const auto leaveArea = settledExtents(*leave);
    ASSERT_TRUE(hintArea && leaveArea);
    EXPECT_LT(leaveArea->right(), hintArea->left()) << "the composer still reads from the left";
}

// Halfway through an address the person picks another language in Settings, comes back to the
// composer with the hot key and types on: the rest of the address goes where its start is, not
// into the message above it.
TEST(ComposerLanguageJourney, theFieldBeingTypedInKeepsTheKeysAfterANewLanguage)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    const auto window = openSettingsThenComposer(s);
    ASSERT_TRUE(window) << s.log();
    ASSERT_TRUE(s.press("check box", "Link"));
    const auto link = s.application->waitFor("text", "Leave a link here");
    ASSERT_TRUE(link) << s.log();
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*link); })) << s.log();
    ASSERT_TRUE(s.desktop.input().type("https://example.com/garden"));
    ASSERT_TRUE(waitUntil([&] { return link->text() == "https://example.com/garden"; }));

    const auto de = [](const char* english) {
        return pinwell::test::lookupIn(pinwell::AppLanguage::de, english);
    };
    ASSERT_TRUE(chooseLanguage(s, *window, "Language", "German")) << s.log();
    const auto german = waitShowing(*s.application, "text", de("Leave a link here"));
    ASSERT_TRUE(german) << "the open composer's link field still reads English";
    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+K"));
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*german); }))
        << "the keys went to the link's message";
    ASSERT_TRUE(s.desktop.input().type("/roses"));
    EXPECT_TRUE(waitUntil([&] { return german->text() == "https://example.com/garden/roses"; }))
        << "the link field holds \"" << german->text().toStdString() << "\"";
    const auto message = s.application->find("text", de("Message for this link, optional"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "");
}
