/*
 * Checks the notch page as a person meets it: which pickers, groups and footnotes are visible,
 * what the pickers offer, and what a choice writes to the preferences and the defaults store. A
 * test prepares preferences or the tray's presence, opens the page, then finds widgets by their
 * English text and acts on them. Rows are looked up again after a change, because one choice can
 * hide rows or alter another picker's entries. Changes made straight on the preferences must show
 * on the open page too.
 */
#include "SettingsFixture.h"

#include "Eavesly/fake/FakeScreenProvider.h"
#include "Pinwell/settings/ExternalNotchSizingSettings.h"
#include "Pinwell/settings/NotchAnimationSettings.h"
#include "Pinwell/settings/NotchInteractionSettings.h"
#include "Pinwell/settings/NotchSettingsPage.h"
#include "Pinwell/settings/SettingsDisclosure.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsPickerRow.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsToggleRow.h"

#include <QScrollArea>
#include <QTest>

namespace pinwell::test {
namespace {

using eavesly::NotchPlacement;

// Leaves opening the page to the test body, so that stored values and trayAvailable can be set
// before the page is built.
struct NotchPage : SettingsFixture {
    void openNotchPage()
    {
        router.setSelection(PinwellSettingsSection::notch);
        open();
    }
    NotchSettingsPage* page() const { return view->findChild<NotchSettingsPage*>(); }
    // The picker titled `title` (English) that a person can see now.
    SettingsPickerRow* picker(const QString& title) const
    {
        // A hidden row is passed over like one that does not exist, so a null result means "not on
        // the page now". Visibility is asked relative to the view, which also catches a hidden
        // parent such as a closed disclosure.
        for (auto* row : view->findChildren<SettingsPickerRow*>())
            if (row->menu().title() == title && row->isVisibleTo(view.get()))
                return row;
        return nullptr;
    }
    // Keeps the menu's order, so comparing the list checks the order of the entries as well as
    // their presence.
    static QStringList entries(const SettingsPickerRow* row)
    {
        QStringList titles;
        for (const auto& option : row->menu().options())
            titles << option.title;
        return titles;
    }
    // Null counts as not shown. An expectation that something is hidden therefore also passes when
    // the widget was not found.
    bool shown(QWidget* widget) const { return widget && widget->isVisibleTo(view.get()); }
    // Compares the source text and not the displayed one, so the English sentence is the key
    // whatever language is set.
    bool footnoteShown(const QString& english) const
    {
        for (auto* note : view->findChildren<SettingsFootnote*>())
            if (note->sourceText() == english && shown(note))
                return true;
        return false;
    }
    // Picks an entry through the menu, passing the enumerator's integer value. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    template <typename T> void choose(const QString& title, T value)
    {
        SettingsPickerRow* row = picker(title);
        ASSERT_NE(row, nullptr) << title.toStdString();
        row->menu().setSelection(int(value));
    }
};

const QString appearanceTitle = QStringLiteral("How Pinwell appears");
const QString trayOnly = QStringLiteral("Use system tray only");

TEST_F(NotchPage, trayOnlyTurnsTheTrayOnAndHidesThePillRowsAndGroups)
{
    // Turned off first, so that the tray setting found on below must come from choosing tray only.
    controller.preferences->setShowTray(false);
    openNotchPage();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(picker(appearanceTitle)->menu().displayText(), "Show the notch");
    EXPECT_EQ(entries(picker(appearanceTitle)),
              QStringList({"Show the notch", "Hide until hover", trayOnly}));
    EXPECT_TRUE(shown(picker("Position")));
    EXPECT_TRUE(shown(view->findChild<NotchAnimationSettings*>()));

    // One choice changes two preferences: the tray goes on and the notch goes off.
    choose(appearanceTitle, PinwellAppearance::trayOnly);
    EXPECT_TRUE(controller.preferences->showTray());
    EXPECT_FALSE(controller.preferences->showNotch());
    // No clock is advanced before this read, so the choice must already be in the store.
    EXPECT_EQ(controller.defaults->boolValue("preferences.showNotch"), false);
    EXPECT_EQ(picker(appearanceTitle)->menu().displayText(), trayOnly);
    EXPECT_TRUE(footnoteShown(
        "Use the shortcut or system tray to leave a cue. The icon count shows cues here. "
        "Returning plays your Return sound if enabled."));
    // picker() returns null for hidden rows, which is what these three are now.
    for (const char* row : {"Position", "Built-in idle size", "Show notch on"})
        EXPECT_EQ(picker(row), nullptr) << row;
    EXPECT_FALSE(shown(view->findChild<NotchAnimationSettings*>()));
    EXPECT_FALSE(shown(view->findChild<NotchInteractionSettings*>()));
    // The external sizing group does not go with the others and stays visible.
    EXPECT_TRUE(shown(view->findChild<ExternalNotchSizingSettings*>()));

    // Goes back to a shown notch: the rows return, but the tray keeps the value that tray only
    // gave it instead of the earlier false.
    choose(appearanceTitle, PinwellAppearance::autoHide);
    EXPECT_TRUE(controller.preferences->showNotch());
    EXPECT_TRUE(controller.preferences->autoHideNotch());
    EXPECT_TRUE(controller.preferences->showTray()) << "the tray setting stays on";
    EXPECT_TRUE(shown(picker("Position")));
    EXPECT_TRUE(footnoteShown("Hide the resting notch. Hover at its position to open it; "
                              "returning cues can still appear."));
}

// Without a tray, hiding the pill would leave nothing on screen to reach the program by.
TEST_F(NotchPage, withoutATrayThePillCannotBeHidden)
{
    // Set before the page opens, so the entries are built without a tray.
    trayAvailable = false;
    openNotchPage();
    EXPECT_EQ(entries(picker(appearanceTitle)),
              QStringList({"Show the notch", "Hide until hover"}));
    EXPECT_TRUE(shown(view->findChild<SettingsStatusRow*>("NoSystemTray")));

    // A stored tray-only choice stays listed while it is current, and leaves once it is not.
    controller.preferences->setAppearance(PinwellAppearance::trayOnly);
    // The entry joins the open page's list as its last one; choosing another appearance takes it
    // out again.
    EXPECT_EQ(entries(picker(appearanceTitle)).last(), trayOnly);
    choose(appearanceTitle, PinwellAppearance::visible);
    EXPECT_FALSE(entries(picker(appearanceTitle)).contains(trayOnly));
}

TEST_F(NotchPage, pickersWriteTheirSettingsAndFollowLaterChanges)
{
    openNotchPage();
    EXPECT_EQ(entries(picker("Position")), QStringList({"Top", "Bottom"}));
    choose("Position", NotchPlacement::bottom);
    EXPECT_EQ(controller.preferences->notchPlacement(), NotchPlacement::bottom);
    EXPECT_EQ(controller.defaults->stringValue("preferences.notchPlacement"), "bottom");

    EXPECT_EQ(entries(picker("Show notch on")),
              QStringList({"Main Display", "External Displays", "All Displays"}));
    choose("Show notch on", NotchDisplayMode::all);
    EXPECT_EQ(controller.preferences->notchDisplayMode(), NotchDisplayMode::all);

    // From here the direction turns round: the preference is set directly and the open picker must
    // follow it.
    controller.preferences->setIdleNotchSize(IdleNotchSize::compact);
    EXPECT_EQ(picker("Built-in idle size")->menu().displayText(), "Compact");
    controller.preferences->setNotchPlacement(NotchPlacement::top);
    EXPECT_EQ(picker("Position")->menu().displayText(), "Top");
}

TEST_F(NotchPage, compactComposerSizeIsOfferedOnlyWhileItIsStored)
{
    // Stored before opening, because Compact is listed only when it is the current size.
    controller.preferences->setNotchSize(NotchSize::compact);
    openNotchPage();
    auto* more = view->findChild<SettingsDisclosure*>();
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isExpanded());
    EXPECT_EQ(picker("Built-in Composer size"), nullptr) << "closed when the page is built";
    QTest::mouseClick(&more->header(), Qt::LeftButton);
    // Opening the disclosure makes the row visible, so the same lookup that gave null now finds
    // it.
    ASSERT_NE(picker("Built-in Composer size"), nullptr);
    EXPECT_EQ(entries(picker("Built-in Composer size")),
              QStringList({"Compact", "Default", "Wide", "Extra Wide"}));
    // The value spacious carries the title "Wide". Once it is stored the list shrinks from four
    // entries to three.
    choose("Built-in Composer size", NotchSize::spacious);
    EXPECT_EQ(controller.preferences->notchSize(), NotchSize::spacious);
    EXPECT_EQ(entries(picker("Built-in Composer size")),
              QStringList({"Default", "Wide", "Extra Wide"}));
    EXPECT_EQ(picker("Built-in Composer size")->menu().displayText(), "Wide");
}

TEST_F(NotchPage, aChangeOfLanguageRelabelsThePageAtOnce)
{
    openNotchPage();
    controller.preferences->setAppLanguage(AppLanguage::de);
    QCoreApplication::processEvents();
    // The lookup still works in German because a menu's title() stays English; titleText() and
    // displayText() hold the translated words.
    SettingsPickerRow* appearance = picker(appearanceTitle);
    EXPECT_EQ(appearance->titleText().text(), "Wie Pinwell erscheint");
    EXPECT_EQ(appearance->menu().displayText(), "Notch anzeigen");
    EXPECT_EQ(view->findChild<SettingsDisclosure*>()->header().text(),
              "Editor- und Vollbildeinstellungen");
}

// Cards span the page area, so descriptions wrap only where the window really ends.
TEST_F(NotchPage, thePageFillsTheWidthOfThePageArea)
{
    openNotchPage();
    QCoreApplication::processEvents();
    // 56 pixels come off the viewport's width, and the result is capped at 640: a viewport of 600
    // gives a page of 544, one of 800 gives 640 and not 744.
    EXPECT_EQ(page()->width(), std::min(640, view->pageArea().viewport()->width() - 2 * 28));

    // Opened so that the toggle rows inside the disclosure are measured as well.
    view->findChild<SettingsDisclosure*>()->setExpanded(true);
    QCoreApplication::processEvents();
    for (auto* row : view->findChildren<SettingsToggleRow*>()) {
        if (!row->isVisibleTo(view.get()))
            continue;
        // The label may end at most 40 pixels before the switch: with the switch at x = 500 it has
        // to reach at least 460.
        EXPECT_GE(row->labelWidget()->geometry().right(), row->switchRect().left() - 40)
            << row->accessibleLabel().toStdString() << ": the text runs up to the switch";
    }
}

TEST_F(NotchPage, theFullScreenSwitchWritesItsSetting)
{
    openNotchPage();
    // The row is brought into view before it gets a mouse click.
    view->findChild<SettingsDisclosure*>()->setExpanded(true);
    SettingsToggleRow* fullScreen = nullptr;
    for (auto* row : view->findChildren<SettingsToggleRow*>())
        if (row->accessibleLabel() == "Show over full-screen apps")
            fullScreen = row;
    ASSERT_NE(fullScreen, nullptr);
    // It starts on, so the single click below has to write false.
    EXPECT_TRUE(fullScreen->isOn());
    QTest::mouseClick(fullScreen, Qt::LeftButton);
    EXPECT_FALSE(controller.preferences->showInFullScreen());
    EXPECT_EQ(controller.defaults->boolValue("preferences.fullScreen"), false);
}

} // namespace
} // namespace pinwell::test
