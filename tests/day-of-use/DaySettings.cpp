// The afternoon's settings: the language, where the pill sits, and a pause.
#include "DayChapters.h"
#include "DaySettingsSteps.h"
#include "Pinwell/languages/LanguageStore.h"
#include "tests/support/EnglishLanguage.h"

#include <unistd.h>

namespace pinwell::e2e::day {

namespace {

// The English text in `language`, as the program shows it.
QString in(AppLanguage language, const QString& english)
{
    return test::lookupIn(language, english);
}

// Opens the drop-down named one of `names` and clicks its entry `entry`, as a person does.
::testing::AssertionResult pick(Day& day, const AtspiNode& window, const QStringList& names,
                                const QString& entry)
{
    std::optional<AtspiNode> menu;
    waitUntil([&] {
        for (const QString& name : names)
            for (const AtspiNode& node : window.findAll({}, name))
                if (node.role() != "label" && node.has(AtspiState::showing)) {
                    menu = node;
                    return true;
                }
        return false;
    });
    if (!menu || !menu->press())
        return ::testing::AssertionFailure() << "no drop-down " << names.join(" / ").toStdString();
    const auto item = waitShowing(*day.application, "menu item", entry);
    const auto where = item ? item->screenExtents() : std::nullopt;
    if (!where)
        return ::testing::AssertionFailure() << "the drop-down offers no " << entry.toStdString();
    day.desktop.input().click(where->center());
    if (!waitUntil([&] { return !waitShowing(*day.application, "menu item", entry, 0ms); }))
        return ::testing::AssertionFailure() << "the drop-down stayed open";
    return ::testing::AssertionSuccess();
}

// Chooses `language` in the General page's language menu, while the program speaks `current`.
::testing::AssertionResult chooseLanguage(Day& day, const AtspiNode& window, AppLanguage current,
                                          AppLanguage language, const QString& code)
{
    // The drop-down keeps its English name in every language for now; its label is translated.
    if (auto picked = pick(day, window, {in(current, "Language"), QStringLiteral("Language")},
                           in(current, displayName(language)));
        !picked)
        return picked;
    if (!waitUntil([&] {
            return platform::UserDefaults::openFile(day.home().settingsFile())
                       ->stringValue("sandbox.language") == code;
        }))
        return ::testing::AssertionFailure() << code.toStdString() << " was not kept";
    return ::testing::AssertionSuccess();
}

// The settings window's frame once it has settled, for captures.
QRect frameOf(const AtspiNode& window)
{
    return settledExtents(window).value_or(QRect());
}

// Whether the program shows a pill anywhere, at the top or at the bottom.
bool showsAPill(Day& day)
{
    return !day.pill().isEmpty() || !bottomPillsOf(day.desktop.x(), day.pinwell->pid()).isEmpty();
}

// Presses the tray menu's `entry`, keeping a capture of the open menu as `capture` when given.
::testing::AssertionResult pressTrayEntry(Day& day, const QString& entry,
                                          const QString& capture = {})
{
    const auto item = openTrayMenuAt(day.desktop, day.pinwell->pid(), *day.application, entry);
    if (!item)
        return ::testing::AssertionFailure() << "the tray menu has no " << entry.toStdString();
    if (!capture.isEmpty())
        day.screenshot(capture, QRect(1920 - 640, 0, 640, 560));
    if (!item->press())
        return ::testing::AssertionFailure() << entry.toStdString() << " did not press";
    return ::testing::AssertionSuccess();
}

bool pausedIs(Day& day, bool paused)
{
    return waitUntil([&] { return storedBool(day.home(), "preferences.paused") == paused; });
}

} // namespace

// German, then Arabic, then English again; the pill moved to the bottom of the screen and back.
void changeSettings(Day& day)
{
    const auto window = openSettings(day);
    ASSERT_TRUE(window) << day.log();
    ASSERT_TRUE(chooseLanguage(day, *window, AppLanguage::en, AppLanguage::de, "de"));
    EXPECT_TRUE(waitShowing(*window, "label", in(AppLanguage::de, "Language")))
        << "the General page is not in German";
    day.screenshot("day-settings-de.png", frameOf(*window));

    ASSERT_TRUE(chooseLanguage(day, *window, AppLanguage::de, AppLanguage::ar, "ar"));
    const auto arabic = day.application->waitForWindow(in(AppLanguage::ar, "Pinwell Settings"));
    ASSERT_TRUE(arabic) << "the window's title is not in Arabic";
    EXPECT_TRUE(waitShowing(*window, "label", in(AppLanguage::ar, "General")));
    day.screenshot("day-settings-ar.png", frameOf(*window));
    // The tray menu speaks Arabic too.
    EXPECT_TRUE(openTrayMenuAt(day.desktop, day.pinwell->pid(), *day.application,
                               in(AppLanguage::ar, "Settings…")))
        << "the tray menu is not in Arabic";
    ASSERT_TRUE(day.desktop.input().pressChord("Escape"));

    ASSERT_TRUE(chooseLanguage(day, *window, AppLanguage::ar, AppLanguage::en, "en"));
    ASSERT_TRUE(day.application->waitForWindow(settingsTitle));

    // The pill at the bottom of the screen, where the composer opens upwards from it.
    ASSERT_TRUE(showSettingsPage(*window, "Notch settings", "How Pinwell appears"));
    ASSERT_TRUE(pick(day, *window, {"Position"}, "Bottom"));
    ASSERT_TRUE(waitUntil([&] {
        return bottomPillsOf(day.desktop.x(), day.pinwell->pid()).size() == 1;
    })) << "the pill did not move to the bottom edge\n"
        << day.log();
    EXPECT_TRUE(day.pill().isEmpty()) << "a pill stayed at the top";
    const QRect bottom = bottomPillsOf(day.desktop.x(), day.pinwell->pid()).first();
    day.desktop.input().movePointer(QPoint(bottom.center().x(), bottom.bottom() - 12));
    EXPECT_TRUE(waitShowing(*day.application, "text", noteField))
        << "hovering the pill at the bottom opened no composer";
    day.screenshot("day-pill-bottom.png", QRect(960 - 420, 1080 - 360, 840, 360));
    day.desktop.input().movePointer(farBelow - QPoint(0, 400));
    EXPECT_TRUE(waitUntil([&] { return !waitShowing(*day.application, "text", noteField, 0ms); }));

    // And back to the top, where the rest of the day expects it.
    ASSERT_TRUE(pick(day, *window, {"Position"}, "Top"));
    ASSERT_TRUE(waitUntil([&] { return !day.pill().isEmpty(); })) << day.log();
    ASSERT_TRUE(closeWindow(day, *window)) << "Alt+F4 left the settings window open";
}

// Paused from the tray menu and from the hot key, the program brings no cue back; resumed, it
// does again.
void pauseAndResume(Day& day)
{
    const quint32 mail =
        day.desktop.showApplicationWindow(qint32(getpid()), "thunderbird", "Thunderbird", "Inbox");
    ASSERT_TRUE(mail);
    ASSERT_TRUE(day.leaveNote("Answer the landlord"));
    const quint32 calendar = day.desktop.showApplicationWindow(qint32(getpid()), "gnome-calendar",
                                                               "Gnome-calendar", "Calendar");
    ASSERT_TRUE(calendar);

    ASSERT_TRUE(pressTrayEntry(day, "Pause Pinwell", "day-tray-menu.png"));
    ASSERT_TRUE(pausedIs(day, true)) << day.log();
    EXPECT_TRUE(waitUntil([&] { return !showsAPill(day); })) << "paused, a pill still shows";
    EXPECT_FALSE(day.peeksAt(mail, quietSpan)) << "a cue peeked while paused from the tray";
    ASSERT_TRUE(day.desktop.activateWindow(calendar));
    ASSERT_TRUE(pressTrayEntry(day, "Resume Pinwell"));
    ASSERT_TRUE(pausedIs(day, false)) << day.log();
    EXPECT_TRUE(waitUntil([&] { return !day.pill().isEmpty(); })) << "resumed, no pill came back";

    ASSERT_TRUE(day.desktop.input().pressChord("Super+Shift+P"));
    ASSERT_TRUE(pausedIs(day, true)) << "the hot key did not pause\n" << day.log();
    EXPECT_FALSE(day.peeksAt(mail, quietSpan)) << "a cue peeked while paused by the hot key";
    ASSERT_TRUE(day.desktop.activateWindow(calendar));
    ASSERT_TRUE(day.desktop.input().pressChord("Super+Shift+P"));
    ASSERT_TRUE(pausedIs(day, false)) << "the hot key did not resume\n" << day.log();

    ASSERT_TRUE(day.peeksAt(mail)) << "resumed, the cue did not peek at its place\n" << day.log();
    ASSERT_TRUE(day.desktop.activateWindow(calendar));
    EXPECT_TRUE(waitUntil([&] { return !day.peek(0ms); }));
}

} // namespace pinwell::e2e::day
