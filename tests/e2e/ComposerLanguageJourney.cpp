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

} // namespace

TEST(ComposerLanguageJourney, theOpenComposerFollowsANewLanguageAtOnceAndKeepsTheDraft)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    const auto item = openTrayMenuAt(s.desktop, s.pinwell->pid(), *s.application, "Settings…");
    ASSERT_TRUE(item && item->press()) << s.log();
    const auto window = s.application->waitForWindow("Pinwell Settings");
    ASSERT_TRUE(window) << s.log();

    // The terminal in front again, the composer opens from its hot key and takes a note.
    ASSERT_NE(s.desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0u);
    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+K"));
    const auto field = s.application->waitFor("text", s.noteField());
    ASSERT_TRUE(field) << s.log();
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*field); })) << s.log();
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
