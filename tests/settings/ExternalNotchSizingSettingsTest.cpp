/*
 * Checks the group that sizes the pill and the Composer separately for each external display. A
 * test fills the fixture's screen list, opens the notch page and reads back the titles of the
 * visible rows, the note for an empty list and the menus' texts. Choices made in a menu must reach
 * the stored map, which is keyed by the display's identifier and not by its name. Later changes
 * come through the preferences or the screen signal, and the rows must follow while the page is
 * open.
 */
#include "SettingsFixture.h"

#include "Eavesly/fake/FakeScreenProvider.h"
#include "Pinwell/settings/ExternalNotchSizingSettings.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsPickerRow.h"

namespace pinwell::test {
namespace {

// Compared with the note's source text, so it holds in any language. It must match that text
// exactly, or noDisplaysNoteShown() returns false whatever the page shows.
const QString noDisplays = QStringLiteral(
    "Connect an external display to adjust its idle surface and Composer separately.");

// Builds a display of a fixed size at the origin, so displays differ by name, identifier, output
// number and the built-in mark. A uuid of nullopt makes a display without an identifier.
NotchScreen display(const QString& name, std::optional<QString> uuid, quint32 number,
                    bool builtIn = false)
{
    NotchScreen screen{eavesly::FakeScreenProvider::plainScreen({0, 0, 1920, 1080}, name), number,
                       builtIn, false};
    screen.screen.displayUUID = std::move(uuid);
    return screen;
}

struct ExternalSizes : SettingsFixture {
    ExternalNotchSizingSettings* group() const
    {
        return view->findChild<ExternalNotchSizingSettings*>();
    }
    // Selects the section before opening, so the view comes up on the notch page.
    void openNotchPage()
    {
        router.setSelection(PinwellSettingsSection::notch);
        open();
    }
    // The titles of the rows a person sees in the group, in order.
    QStringList rowTitles() const
    {
        QStringList titles;
        for (auto* row : group()->findChildren<SettingsPickerRow*>())
            if (row->isVisibleTo(view.get()))
                titles << row->titleText().text();
        return titles;
    }
    // False both when the note is hidden and when the group has no such note.
    bool noDisplaysNoteShown() const
    {
        for (auto* note : group()->findChildren<SettingsFootnote*>())
            if (note->sourceText() == noDisplays)
                return note->isVisibleTo(view.get());
        return false;
    }
    // Finds hidden rows as well and returns null when no title matches. The tests use the result
    // at once, so the title must be exactly the one shown in the current language.
    SettingsPickerRow* row(const QString& title) const
    {
        for (auto* row : group()->findChildren<SettingsPickerRow*>())
            if (row->titleText().text() == title)
                return row;
        return nullptr;
    }
};

TEST_F(ExternalSizes, withNoExternalDisplayOnlyTheTwoFootnotesShow)
{
    screens = {display("eDP-1", "BUILT-IN", 1, true)};
    openNotchPage();
    ASSERT_NE(group(), nullptr);
    EXPECT_TRUE(rowTitles().isEmpty()) << "a built-in display is sized above, not here";
    EXPECT_TRUE(noDisplaysNoteShown());
}

TEST_F(ExternalSizes, eachDisplayIsListedAndStoredByItsOwnIdentifier)
{
    // Three displays go in and two come out: DP-1 and DP-2 give two rows each, and the third,
    // without an output number, gives none.
    screens = {display("DP-1", "AAAA-1", 1), display("DP-2", "BBBB-2", 2),
               display("Virtual", std::nullopt, 0)};
    screens[2].number.reset(); // no output number: no pill can go there
    openNotchPage();
    EXPECT_EQ(rowTitles(),
              QStringList({"DP-1 · Idle", "DP-1 · Composer", "DP-2 · Idle", "DP-2 · Composer"}));
    EXPECT_FALSE(noDisplaysNoteShown());
    EXPECT_EQ(row("DP-1 · Idle")->menu().displayText(), "Compact");
    EXPECT_EQ(row("DP-2 · Composer")->menu().displayText(), "Compact");
    EXPECT_TRUE(controller.preferences->externalNotchSizing().isEmpty())
        << "showing a display writes nothing";

    // Choosing one size stores a whole entry: the Composer half is filled with its default,
    // Compact. DP-1 was not touched and so gets no key.
    row("DP-2 · Idle")->menu().setSelection(int(IdleNotchSize::standard));
    const ExternalNotchSizingMap stored = controller.preferences->externalNotchSizing();
    EXPECT_EQ(stored.keys(), QStringList({"BBBB-2"}));
    EXPECT_EQ(stored.value("BBBB-2"),
              (ExternalNotchSizing{IdleNotchSize::standard, NotchSize::compact}));
    EXPECT_TRUE(controller.defaults->value("preferences.externalNotchSizing").has_value());

    // The second choice must keep the first half of the entry, so Standard stays beside the new
    // Extra Wide, and DP-1 still shows its default.
    row("DP-2 · Composer")->menu().setSelection(int(NotchSize::extraWide));
    EXPECT_EQ(controller.preferences->externalNotchSizing().value("BBBB-2"),
              (ExternalNotchSizing{IdleNotchSize::standard, NotchSize::extraWide}));
    EXPECT_EQ(row("DP-2 · Composer")->menu().displayText(), "Extra Wide");
    EXPECT_EQ(row("DP-1 · Composer")->menu().displayText(), "Compact");
}

TEST_F(ExternalSizes, withThePillHiddenOnlyTheComposerRowsShow)
{
    screens = {display("DP-1", "AAAA-1", 1)};
    // Stored before the page opens, under the same identifier the display reports, so the menus
    // start from these sizes.
    controller.preferences->setExternalNotchSizing(
        {{"AAAA-1", {IdleNotchSize::standard, NotchSize::spacious}}});
    openNotchPage();
    // The rows are read straight after the change with no events processed between, so the group
    // has to react within the call. The stored idle size must survive the time its row is hidden.
    controller.preferences->setShowNotch(false);
    EXPECT_EQ(rowTitles(), QStringList({"DP-1 · Composer"}));
    controller.preferences->setShowNotch(true);
    EXPECT_EQ(rowTitles(), QStringList({"DP-1 · Idle", "DP-1 · Composer"}));
    EXPECT_EQ(row("DP-1 · Idle")->menu().displayText(), "Standard");
}

TEST_F(ExternalSizes, connectingAndDisconnectingADisplayChangesTheRowsAtOnce)
{
    openNotchPage();
    EXPECT_TRUE(rowTitles().isEmpty());
    screens = {display("HDMI-1", "CCCC-3", 3)};
    // The signal announces that the list has changed, so it is sent after the list is filled, and
    // again after it is cleared.
    emit screenChanges.screenParametersChanged();
    EXPECT_EQ(rowTitles(), QStringList({"HDMI-1 · Idle", "HDMI-1 · Composer"}));
    screens.clear();
    emit screenChanges.screenParametersChanged();
    EXPECT_TRUE(rowTitles().isEmpty());
    EXPECT_TRUE(noDisplaysNoteShown());
}

TEST_F(ExternalSizes, theRowTitleIsATranslatedTemplateAroundTheDisplaysOwnName)
{
    screens = {display("Top", "DDDD-4", 4)};
    openNotchPage();
    controller.preferences->setAppLanguage(AppLanguage::de);
    QCoreApplication::processEvents();
    const QStringList titles = rowTitles();
    ASSERT_EQ(titles.size(), 2);
    // The exact German wording is left open: the title must begin with the display's name and
    // differ from the English title.
    EXPECT_TRUE(titles[0].startsWith("Top "))
        << titles[0].toStdString() << ": the name itself is never looked up";
    EXPECT_NE(titles[0], "Top · Idle");
}

// The two desktops as the window system reports them, read by the rule the pills follow: a
// desktop's one monitor is its built-in display and is sized above, so nothing is listed here; a
// laptop's panel is sized above and the monitor beside it here, also when the monitor is primary.
TEST_F(ExternalSizes, theDisplaysListedAreTheOnesThePillsSizeAsExternal)
{
    struct Case {
        const char* name;
        QStringList outputs;
        QStringList titles;
    };
    const QList<Case> cases = {
        {"one ordinary monitor", {"HDMI-1"}, {}},
        {"a panel and a monitor", {"eDP-1", "HDMI-1"}, {"HDMI-1 · Idle", "HDMI-1 · Composer"}},
    };
    // Unlike display(), this loop marks no screen as built-in. notchScreens() has to work that out
    // from the list and the output numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eavesly::ScreenList list;
        QMap<QString, quint32> numbers;
        for (const QString& output : c.outputs) {
            list.screens.push_back(
                eavesly::FakeScreenProvider::plainScreen({0, 0, 1920, 1080}, output));
            list.screens.back().displayUUID = output + "-ID";
            // Numbers count from 1 in list order: in the second case eDP-1 gets 1 and HDMI-1 gets
            // 2.
            numbers.insert(output, quint32(numbers.size() + 1));
        }
        // The last output is made the primary one. In the second case that is the monitor, which
        // must still be listed as external.
        list.main = list.screens.back();
        screens = notchScreens(list, numbers);
        openNotchPage();
        EXPECT_EQ(rowTitles(), c.titles);
        EXPECT_EQ(noDisplaysNoteShown(), c.titles.isEmpty());
    }
}

} // namespace
} // namespace pinwell::test
