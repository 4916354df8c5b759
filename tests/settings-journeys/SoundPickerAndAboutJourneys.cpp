#include "Pinwell/languages/AppLanguage.h"
#include "Platform/UserDefaults.h"
#include "SettingsPageSession.h"
#include "e2e/AppShellFixtures.h"
#include "e2e/SettingsWindowSteps.h"
#include "e2e/SettledCapture.h"
#include "e2e/ShownNodes.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "tests/support/EnglishLanguage.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::e2e;

// The sound picker, without a compositor, in English and Arabic: each row is a button that chooses
// the sound and a play button named after it, which a screen reader presses; the pop-up's corners
// show the window below, not a light square; the play button only plays, the row chooses.
TEST(SoundPickerJourney, theRowsArePressedByNameAndThePopUpHasNoSquareCorners)
{
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::ar}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        PageSession page;
        ASSERT_TRUE(page.open(language, "Notifications", "Notifications",
                              [](platform::UserDefaults& defaults) {
                                  defaults.setBool("preferences.confirmationSound", true);
                              }));
        const auto button =
            page.window->waitFor("push button", page.tr("Sound when I leave something"));
        ASSERT_TRUE(button && button->press());
        const auto picker = waitShowing(*page.application, {}, page.tr("Leave sounds"));
        ASSERT_TRUE(picker) << page.pinwell->logTail();

        const auto preview = picker->waitFor("push button", page.tr("Preview Crystal"));
        const auto crystal = picker->waitFor("push button", page.tr("Crystal"));
        const auto bubble = picker->waitFor("push button", page.tr("Bubble"));
        ASSERT_TRUE(preview && crystal && bubble);
        // Not chosen, a row says what its sound is like before what pressing it does.
        EXPECT_EQ(crystal->description(), page.joined(page.tr("Glass harmonic chime"),
                                                      page.tr("Selects and previews this sound")));
        EXPECT_TRUE(bubble->has(AtspiState::checked)) << "the bound sound is not checked";
        EXPECT_FALSE(crystal->has(AtspiState::checked));

        const auto area = settledExtents(*picker);
        ASSERT_TRUE(area);
        const QImage shot = settledScreen(page.desktop);
        for (const QPoint corner :
             {area->topLeft(), area->topRight(), area->bottomLeft(), area->bottomRight()})
            EXPECT_LT(qGray(shot.pixel(corner)), 60)
                << "a light corner at " << corner.x() << "," << corner.y();
        keepScreenshot(shot.copy(area->adjusted(-20, -60, 20, 20)),
                       language == AppLanguage::en ? "settings-sound-picker.png"
                                                   : "settings-sound-picker-ar.png");

        ASSERT_TRUE(preview->press());
        ASSERT_TRUE(crystal->has(AtspiState::showing)) << "the play button closed the picker";
        EXPECT_EQ(storedBool(page.desktop.home(), "preferences.confirmationSound"), true);
        ASSERT_TRUE(crystal->press());
        EXPECT_TRUE(waitUntil([&] {
            return platform::UserDefaults::openFile(page.desktop.home().settingsFile())
                       ->stringValue("preferences.cueSavedSound") == QStringLiteral("crystal");
        }));
        EXPECT_TRUE(waitUntil([&] { return !crystal->has(AtspiState::showing); }));
    }
}

// The picker by keyboard, as a screen reader's user meets it: Space on the sound button opens it
// with the keyboard on the chosen sound's row, inside the settings window's tree; Down and Up move
// from row to row; every play button's help reads as plain words; Return chooses.
TEST(SoundPickerJourney, theKeyboardMovesThroughTheRowsOfAPickerInTheWindowsTree)
{
    PageSession page;
    ASSERT_TRUE(page.open(AppLanguage::en, "Notifications", "Notifications",
                          [](platform::UserDefaults& defaults) {
                              defaults.setBool("preferences.confirmationSound", true);
                          }));
    const auto button = page.window->waitFor("push button", "Sound when I leave something");
    ASSERT_TRUE(button && button->grabFocus());
    ASSERT_TRUE(waitUntil([&] { return button->has(AtspiState::focused); }));
    ASSERT_TRUE(page.desktop.input().pressChord("space"));

    // Found from the window, not only as a pop-up that announced itself.
    const auto picker = page.window->waitFor({}, "Leave sounds");
    ASSERT_TRUE(picker) << "the open picker is not in the window's tree\n"
                        << page.pinwell->logTail();
    QStringList rows;
    for (const AtspiNode& row : picker->findAll("push button"))
        if (!row.name().startsWith(QStringLiteral("Preview ")))
            rows.append(row.name());
    const qsizetype chosen = rows.indexOf(QStringLiteral("Bubble"));
    ASSERT_GE(chosen, 0) << rows.join(", ").toStdString();
    ASSERT_LT(chosen + 1, rows.size());
    const auto focusedRow = [&] {
        for (const AtspiNode& row : picker->findAll("push button"))
            if (row.has(AtspiState::focused))
                return row.name();
        return QString();
    };
    EXPECT_TRUE(waitUntil([&] { return focusedRow() == rows.at(chosen); }))
        << "the keyboard is on " << focusedRow().toStdString();
    ASSERT_TRUE(page.desktop.input().pressChord("Down"));
    EXPECT_TRUE(waitUntil([&] { return focusedRow() == rows.at(chosen + 1); }))
        << "Down left the keyboard on " << focusedRow().toStdString();
    ASSERT_TRUE(page.desktop.input().pressChord("Up"));
    EXPECT_TRUE(waitUntil([&] { return focusedRow() == rows.at(chosen); }))
        << "Up left the keyboard on " << focusedRow().toStdString();

    const auto preview = picker->find("push button", "Preview Crystal");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->description(), QStringLiteral("Preview Crystal"));
    EXPECT_EQ(markedUpTexts(*picker), QStringList());

    ASSERT_TRUE(page.desktop.input().pressChord("Down"));
    ASSERT_TRUE(waitUntil([&] { return focusedRow() == rows.at(chosen + 1); }));
    ASSERT_TRUE(page.desktop.input().pressChord("Return"));
    EXPECT_TRUE(waitUntil([&] {
        return platform::UserDefaults::openFile(page.desktop.home().settingsFile())
                   ->stringValue("preferences.cueSavedSound") == rows.at(chosen + 1).toLower();
    })) << "Return did not choose "
        << rows.at(chosen + 1).toStdString();
    EXPECT_TRUE(waitUntil([&] { return !page.window->find({}, "Leave sounds"); }))
        << "the picker stayed open";
}

// The About page credits the Pinwell contributors as one line a screen reader reads whole; this
// build has no home page, so it is plain text, with no link and no arrow.
TEST(AboutJourney, theCreditNamesThePinwellContributorsAsPlainText)
{
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::ar}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        PageSession page;
        ASSERT_TRUE(page.open(language, "About", "About"));
        const auto credit =
            page.window->waitFor("label", page.tr("Built by the Pinwell contributors"));
        ASSERT_TRUE(credit) << page.pinwell->logTail();
        EXPECT_FALSE(page.window->find("link"));
        EXPECT_FALSE(page.window->find({}, "↗"));
        EXPECT_FALSE(page.window->find({}, "Zivorav"));
        EXPECT_FALSE(page.window->find("label", page.tr("Built by"))) << "read in two parts";
        const auto area = page.window->screenExtents();
        ASSERT_TRUE(area);
        settledScreen(page.desktop);
        keepScreenshot(page.desktop.capture(*area), language == AppLanguage::en
                                                        ? "settings-about.png"
                                                        : "settings-about-ar.png");
    }
}

// The Shortcuts page in Spanish, whose key names are long ("Mayúsculas"): each recorder is as
// wide as its shortcut needs, so the names are drawn whole, clear of the recorder's border.
TEST(ShortcutsJourney, spanishKeyNamesAreDrawnWhole)
{
    PageSession page;
    ASSERT_TRUE(page.open(AppLanguage::es, "Shortcuts", "Shortcuts"));
    const auto recorder =
        page.window->waitFor("push button", page.tr("Shortcut for Pause / resume Pinwell"));
    ASSERT_TRUE(recorder) << page.pinwell->logTail();
    const auto area = settledExtents(*recorder);
    ASSERT_TRUE(area);
    EXPECT_GT(area->width(), 150) << "the recorder keeps the width of a shorter English shortcut";
    const QImage shot = settledScreen(page.desktop, *area);
    ASSERT_FALSE(shot.isNull());
    int first = -1;
    int last = -1;
    for (int x = 2; x < shot.width() - 2; ++x)
        for (int y = 4; y < shot.height() - 4; ++y)
            if (qGray(shot.pixel(x, y)) > 160) {
                if (first < 0)
                    first = x;
                last = x;
            }
    ASSERT_GE(first, 0) << "the recorder shows no text";
    EXPECT_GE(first, 8) << "the text runs into the left border";
    EXPECT_LE(last, shot.width() - 9) << "the text runs into the right border";
    const auto window = page.window->screenExtents();
    ASSERT_TRUE(window);
    keepScreenshot(settledScreen(page.desktop, *window), "settings-shortcuts-es.png");
}
