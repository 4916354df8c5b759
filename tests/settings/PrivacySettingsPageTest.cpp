/*
 * Drives the privacy settings through real widgets and checks both directions: what the page shows
 * for stored or reported state, and what a click stores or reports back. A test puts its starting
 * state into the fixture, calls open(), then finds widgets by type, object name or label and acts
 * on them. State set before open() checks the first picture, and state changed afterwards checks
 * that the open page follows. Where an action replaces or deletes rows, the test runs posted
 * events or flushes deferred deletes before it looks the widgets up again.
 */
#include "SettingsFixture.h"

#include "Pinwell/settings/ApplicationChooser.h"
#include "Pinwell/settings/BacktrailSettings.h"
#include "Pinwell/settings/FolderAccessSettings.h"
#include "Pinwell/settings/IgnoredApplicationsSettings.h"
#include "Pinwell/settings/PrivacySettingsPage.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/settings/SettingsValueRow.h"
#include "Pinwell/settings/WebsiteExclusionSettings.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellNativeTextField.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace pinwell::test {
namespace {

// Makes an entry in memory only; no file is written at its path. The id "chromium" gives the id
// "chromium.desktop", the path "/usr/share/applications/chromium.desktop" and the command
// "chromium". Both names are the same text, so a test need not care which of them is shown.
platform::DesktopApplication application(const QString& id, const QString& name)
{
    platform::DesktopApplication app;
    app.id = id + QStringLiteral(".desktop");
    app.filePath = QStringLiteral("/usr/share/applications/") + app.id;
    app.name = name;
    app.localizedName = name;
    app.exec = id;
    return app;
}

// The lookups below search the current view, so they need open() first. A pointer they return must
// not be used after view.reset() or after its row is removed.
struct PrivacyPage : SettingsFixture {
    // Keeps the reported values in order, so comparing the whole list also catches a report too
    // many.
    QList<bool> deepContextReports;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        actions.onDeepBrowserContextChanged = [this](bool on) { deepContextReports.append(on); };
        // Picked before the test body calls open(), so the privacy section is already chosen when
        // the view appears.
        router.setSelection(PinwellSettingsSection::privacy);
    }
    PrivacySettingsPage* page() const { return view->findChild<PrivacySettingsPage*>(); }
    // Compares the full accessible label, which follows the chosen language, so English titles
    // match only while English is chosen. Gives null when no row has that label.
    SettingsToggleRow* toggle(const QString& title) const
    {
        for (auto* row : view->findChildren<SettingsToggleRow*>())
            if (row->accessibleLabel() == title)
                return row;
        return nullptr;
    }
    // Searches the whole widget tree below the view and gives the first match, or null when there
    // is none.
    template <typename T> T* group() const { return view->findChild<T*>(); }
    // Every text a label of the page shows.
    QStringList shownTexts() const
    {
        QStringList texts;
        // isVisibleTo() asks whether a label would show if the view were shown, so one inside a
        // hidden parent is left out even though the label itself was never hidden.
        for (auto* label : view->findChildren<QLabel*>())
            if (label->isVisibleTo(view.get()))
                texts.append(label->text());
        return texts;
    }
};

// The switch shows what the context engine does: the current key, else the older one; an explicit
// "off" under the current key wins over an older "on".
TEST_F(PrivacyPage, theRecognizeWebpagesSwitchStartsFromTheStoredKeys)
{
    // nullopt stands for a key that is not stored at all, which is different from a stored false:
    // {nullopt, true} falls back to the older key and shows on, while {false, true} stays off.
    struct Case {
        std::optional<bool> deep;
        std::optional<bool> windowTitles;
        bool shown;
    };
    for (const Case& c :
         {Case{std::nullopt, std::nullopt, false}, Case{std::nullopt, true, true},
          Case{false, true, false}, Case{true, std::nullopt, true}, Case{false, false, false}}) {
        // The old view goes first, so each case tests a page starting from the keys and not one
        // reacting to their change. Both keys are then removed because a case sets only the ones
        // it has: {true, nullopt} follows {false, true} and would otherwise inherit the older
        // key's true.
        view.reset();
        controller.defaults->remove(QStringLiteral("deepBrowserContextEnabled"));
        controller.defaults->remove(QStringLiteral("windowTitleMatchingEnabled"));
        if (c.deep)
            controller.defaults->setBool(QStringLiteral("deepBrowserContextEnabled"), *c.deep);
        if (c.windowTitles)
            controller.defaults->setBool(QStringLiteral("windowTitleMatchingEnabled"),
                                         *c.windowTitles);
        open();
        EXPECT_EQ(toggle(QStringLiteral("Recognize webpages"))->isOn(), c.shown);
    }
}

// Starting from off, two clicks must give exactly {true, false}. A report made merely by opening
// the page would lengthen the list and fail the comparison.
TEST_F(PrivacyPage, theRecognizeWebpagesSwitchReportsEveryChange)
{
    open();
    SettingsToggleRow* recognize = toggle(QStringLiteral("Recognize webpages"));
    ASSERT_NE(recognize, nullptr);
    EXPECT_FALSE(recognize->isOn());
    QTest::mouseClick(recognize, Qt::LeftButton);
    QTest::mouseClick(recognize, Qt::LeftButton);
    EXPECT_EQ(deepContextReports, (QList<bool>{true, false}));
}

// The line and its emphasis depend on the session switch alone, while the button also needs
// recognition to be on. With accessibility off, the button is there for recognizes = true and
// absent for recognizes = false.
TEST_F(PrivacyPage, theAccessibilityLineAndItsButtonFollowTheSessionSwitch)
{
    struct Case {
        bool recognizes;
        bool on;
        const char* line;
        bool emphasized;
        bool button;
    };
    for (const Case& c : {Case{true, false, "Accessibility is off", true, true},
                          Case{true, true, "Accessibility is on", false, false},
                          Case{false, false, "Accessibility is off", true, false},
                          Case{false, true, "Accessibility is on", false, false}}) {
        view.reset();
        controller.defaults->setBool(QStringLiteral("deepBrowserContextEnabled"), c.recognizes);
        // Set while no view exists, so the page has to read the state when it opens and cannot
        // rely on a change notice.
        accessibilitySwitch.setOnElsewhere(c.on);
        open();
        auto* line = view->findChild<SettingsStatusRow*>(QStringLiteral("AccessibilityStatus"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(line->isEmphasized(), c.emphasized);
        EXPECT_EQ(named(QStringLiteral("Enable Accessibility")) != nullptr, c.button) << c.line;
    }
}

// Recognition is stored as on and accessibility is left off, the one combination in which the
// button is offered.
TEST_F(PrivacyPage, enablingAccessibilityTurnsTheSwitchOnAndSaysWhatThatMeans)
{
    controller.defaults->setBool(QStringLiteral("deepBrowserContextEnabled"), true);
    open();
    auto* note = view->findChild<QWidget*>(QStringLiteral("AccessibilityRestartNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisibleTo(view.get()));
    named(QStringLiteral("Enable Accessibility"))->click();
    EXPECT_EQ(accessibilitySwitch.turnOnRequests(), 1);
    // Lets work posted in answer to the switch run before the button is looked up afresh.
    QCoreApplication::processEvents();
    EXPECT_EQ(named(QStringLiteral("Enable Accessibility")), nullptr);
    EXPECT_TRUE(note->isVisibleTo(view.get())) << "browsers started earlier need a restart";
    // The recognition switch is not touched here, so this single report comes from accessibility
    // turning on. It makes the already chosen setting take effect again.
    EXPECT_EQ(deepContextReports, QList<bool>{true}) << "recognition is applied again once";
}

TEST_F(PrivacyPage, trustIsFollowedAsTheSessionReportsIt)
{
    open();
    // Taken after open(), so reads made while the page was being built do not count.
    const int reads = accessibilitySwitch.reads();
    // Moves the test clock and not real time, so ten seconds pass at once; a poll timed by that
    // clock would raise the count.
    controller.clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(accessibilitySwitch.reads(), reads) << "nothing polls";
    accessibilitySwitch.setOnElsewhere(true);
    auto* line = view->findChild<SettingsStatusRow*>(QStringLiteral("AccessibilityStatus"));
    EXPECT_EQ(line->text(), QStringLiteral("Accessibility is on"));
    EXPECT_TRUE(deepContextReports.isEmpty()) << "recognition is off: nothing to apply again";
    // Leaving for another section is enough to cause a fresh read; the privacy section need not be
    // chosen again.
    router.setSelection(PinwellSettingsSection::general);
    EXPECT_GT(accessibilitySwitch.reads(), reads) << "choosing a section reads the switch again";
}

TEST_F(PrivacyPage, thePageAccessLineFollowsTheController)
{
    open();
    // The row is looked up once and read after both changes, so the page must update this row in
    // place. Replacing it would leave the pointer dangling.
    auto* line = view->findChild<SettingsStatusRow*>(QStringLiteral("PageAccess"));
    ASSERT_NE(line, nullptr);
    controller.model->browserAccess().setBrowserContextAccess(
        BrowserContextAccessState::notBrowser);
    EXPECT_EQ(line->text(), QStringLiteral("Open a browser to check page access"));
    controller.model->browserAccess().setBrowserContextAccess(BrowserContextAccessState::full);
    EXPECT_EQ(line->text(), QStringLiteral("Active page title and URL are available"));
}

// The counter tells the steps apart: switching on leaves it at 0, switching off makes it 1, and
// the clear button makes it 2 even though recording is already off.
TEST_F(PrivacyPage, turningTheTrailOffClearsItAtOnceAndTheButtonSaysCleared)
{
    open();
    auto* backtrail = group<BacktrailSettings>();
    ASSERT_NE(backtrail, nullptr);
    EXPECT_FALSE(backtrail->toggle().isOn()) << "off while the key is missing";
    QTest::mouseClick(&backtrail->toggle(), Qt::LeftButton);
    EXPECT_EQ(controller.defaults->boolValue(BacktrailSettings::enabledKey), true);
    EXPECT_EQ(trailClears, 0);
    QTest::mouseClick(&backtrail->toggle(), Qt::LeftButton);
    EXPECT_EQ(trailClears, 1) << "turning recording off empties the trail";

    backtrail->clearButton().click();
    EXPECT_EQ(trailClears, 2);
    EXPECT_EQ(backtrail->clearButton().title(), QStringLiteral("Cleared"));
    // Writes the key directly, past the switch, so the open page has to notice the stored value
    // changing.
    controller.defaults->setBool(BacktrailSettings::enabledKey, true);
    EXPECT_TRUE(backtrail->toggle().isOn()) << "the switch follows the key";
}

// Two folders get their own state before open(), and downloads keeps what the fixture gives it, so
// the three readings differ and a mix-up between folders would show.
TEST_F(PrivacyPage, eachFolderReadsWhatItsCheckFound)
{
    folderStates[FolderAccess::Folder::documents] = FolderAccess::State::notAllowed;
    folderStates[FolderAccess::Folder::desktop] = FolderAccess::State::notFound;
    open();
    auto* folders = group<FolderAccessSettings>();
    ASSERT_NE(folders, nullptr);
    // The check finishes some time after open(), so the shown states are compared only once it is
    // no longer running.
    ASSERT_TRUE(spinUntil([&] { return !folderAccess.isChecking(); }));
    EXPECT_EQ(folders->shownState(FolderAccess::Folder::downloads), QStringLiteral("Allowed"));
    EXPECT_EQ(folders->shownState(FolderAccess::Folder::documents), QStringLiteral("Not allowed"));
    EXPECT_EQ(folders->shownState(FolderAccess::Folder::desktop), QStringLiteral("Not found"));
    // Passes only when the loop has nothing to visit; a button found here is named in the failure.
    for (auto* button : folders->findChildren<QAbstractButton*>())
        ADD_FAILURE() << "no button: " << button->text().toStdString();
}

TEST_F(PrivacyPage, ignoredApplicationsAreChosenFromTheInstalledOnes)
{
    // Paint is listed before Chromium on purpose: a chooser that kept the given order would fail
    // the check for sorting by name.
    controller.desktopApplications.installed = {
        application(QStringLiteral("org.example.Paint"), QStringLiteral("Paint")),
        application(QStringLiteral("chromium"), QStringLiteral("Chromium"))};
    open();
    auto* apps = group<IgnoredApplicationsSettings>();
    ASSERT_NE(apps, nullptr);
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("No ignored apps")));

    ApplicationChooser* chooser = apps->openChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->list().model()->rowCount(), 2);
    EXPECT_EQ(chooser->list().model()->index(0, 0).data().toString(), QStringLiteral("Chromium"))
        << "sorted by name";
    EXPECT_FALSE(chooser->chooseButton().isEnabled());
    // Lower-case "chrom" must match "Chromium" and leave one row. The test selects no row itself,
    // so the filtering has to leave that match chosen for the button to add it.
    chooser->setFilter(QStringLiteral("chrom"));
    EXPECT_EQ(chooser->list().model()->rowCount(), 1);
    chooser->chooseButton().click();
    ASSERT_EQ(controller.preferences->ignoredApplications().size(), 1);
    // The stored id is not the entry's own "chromium.desktop": the application is saved under a
    // different identifier, and the page shows that one too.
    EXPECT_EQ(controller.preferences->ignoredApplications().first().applicationId,
              QStringLiteral("org.chromium.Chromium"));
    // The list of ignored applications is read from the labels again only after pending events
    // have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("No ignored apps")));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("org.chromium.Chromium")));

    named<PinwellButton>(QStringLiteral("Remove"))->click();
    EXPECT_TRUE(controller.preferences->ignoredApplications().isEmpty());
}

// An accepted text is stored in its short form and the field is emptied; a refused one stays as
// typed so that it can be corrected.
TEST_F(PrivacyPage, websitesAreAddedNormalisedAndRefusedTextsStayWithTheErrorLine)
{
    open();
    auto* websites = group<WebsiteExclusionSettings>();
    ASSERT_NE(websites, nullptr);
    struct Case {
        const char* typed;
        std::optional<const char*> stored; // none: refused
    };
    for (const Case& c :
         {Case{"HTTPS://www.Example.org/path?q=1", "example.org"},
          Case{"news.example.com.", "news.example.com"}, Case{"localhost", "localhost"},
          Case{"intranet", std::nullopt}, Case{"ftp://files.example.com", std::nullopt},
          Case{"https://user:pw@example.net", std::nullopt}, Case{"*.example.com", std::nullopt},
          Case{"exa mple.com", std::nullopt}}) {
        websites->field().setText(QString::fromUtf8(c.typed));
        websites->add();
        if (c.stored) {
            EXPECT_TRUE(
                controller.preferences->ignoredWebsites().contains(QString::fromUtf8(*c.stored)))
                << c.typed;
            EXPECT_TRUE(websites->field().text().isEmpty()) << c.typed;
            EXPECT_FALSE(websites->showsInvalid()) << c.typed;
        } else {
            EXPECT_TRUE(websites->showsInvalid()) << c.typed;
            EXPECT_EQ(websites->field().text(), QString::fromUtf8(c.typed));
        }
    }
    // The list comes back sorted, not in the order typed: "localhost" was added last but stands
    // before "news.example.com". Comparing the whole list also proves that the refused texts left
    // nothing behind.
    EXPECT_EQ(controller.preferences->ignoredWebsites(),
              (QStringList{"example.org", "localhost", "news.example.com"}));
}

TEST_F(PrivacyPage, spacesAloneKeepAddDisabledButReturnStillShowsTheError)
{
    open();
    auto* websites = group<WebsiteExclusionSettings>();
    websites->field().setText(QStringLiteral("   "));
    EXPECT_FALSE(websites->addButton().isEnabled());
    // add() does not lean on the button being disabled: it checks the text itself, so Return on
    // blank text still gets an answer.
    websites->add(); // what Return in the field runs
    EXPECT_TRUE(websites->showsInvalid());
}

// The remove button's label is a translated template with the host put in afterwards; the host
// is never looked up and never read as markup.
TEST_F(PrivacyPage, aRemoveButtonNamesItsHostInTheChosenLanguage)
{
    controller.preferences->addIgnoredWebsite(QStringLiteral("example.org"));
    controller.preferences->setAppLanguage(AppLanguage::de);
    open();
    auto* websites = group<WebsiteExclusionSettings>();
    const auto buttons = websites->findChildren<PinwellIconButton*>();
    ASSERT_EQ(buttons.size(), 1);
    const QString expected =
        controller.language.lookup(QStringLiteral("Remove {0} from ignored websites"))
            .replace(QStringLiteral("{0}"), QStringLiteral("example.org"));
    // Guards the comparison below: if the German text were missing and the lookup gave the English
    // one back, the label check would pass without any translation.
    EXPECT_NE(expected, QStringLiteral("Remove example.org from ignored websites"));
    EXPECT_EQ(buttons.first()->accessibleName(), expected);
    buttons.first()->click();
    // Objects released with deleteLater() go only when their deferred delete event is handled, and
    // processEvents() does not promise that. Without this flush the removed row's button could
    // still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller.preferences->ignoredWebsites().isEmpty());
    EXPECT_TRUE(websites->findChildren<PinwellIconButton*>().isEmpty());
}

// In Arabic the website field stands at the right like the page, and an address typed into it
// still reads left to right.
TEST_F(PrivacyPage, inArabicTheWebsiteFieldIsRightAlignedAndWritesLeftToRight)
{
    controller.preferences->setAppLanguage(AppLanguage::ar);
    open();
    MonochromeTextField* field = group<WebsiteExclusionSettings>()->field().field();
    field->setText(QStringLiteral("example.com/garden/"));
    // Language and layout changes may arrive as posted events, so these are delivered before
    // alignment and direction are read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Qt mirrors a plain AlignRight in a right-to-left layout unless AlignAbsolute is set. The
    // mask keeps that flag, so AlignRight alone would fail here.
    EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);
}

// Removing a site leaves the page where it was: the focus its remove button had goes to the row
// now in its place (the field once none is left), with a ring only where the keyboard pressed it,
// and the page does not scroll after focus.
TEST_F(PrivacyPage, removingASiteKeepsThePageStillAndFocusInTheList)
{
    for (const char* host : {"a.example.com", "b.example.com", "c.example.com"})
        controller.preferences->addIgnoredWebsite(QString::fromUtf8(host));
    open();
    view->activateWindow();
    // A widget has focus only while its window is active, so without this wait the focus checks
    // below could fail for reasons unrelated to the page.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    auto* websites = group<WebsiteExclusionSettings>();
    auto* scroll = websites->parentWidget();
    while (scroll && !qobject_cast<QScrollArea*>(scroll))
        scroll = scroll->parentWidget();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = static_cast<QScrollArea*>(scroll)->verticalScrollBar();
    // Brings the website group into view first, then notes the scroll position that must stay the
    // same after the first two removals.
    static_cast<QScrollArea*>(scroll)->ensureWidgetVisible(websites);
    const int shown = bar->value();
    // Finds the button anew by its host, because a pointer from before a removal may belong to a
    // deleted row. It gives null when no row names that host.
    const auto removeButton = [&](const char* host) {
        for (auto* button : websites->findChildren<PinwellIconButton*>())
            if (button->accessibleName().contains(QString::fromUtf8(host)))
                return button;
        return static_cast<PinwellIconButton*>(nullptr);
    };

    // With the pointer: the row below takes the focus, without a ring.
    PinwellIconButton* b = removeButton("b.example.com");
    ASSERT_NE(b, nullptr);
    // The focus is given explicitly with the mouse as its reason, so the removal starts from a
    // focused button without a ring.
    b->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controller.preferences->ignoredWebsites(),
              (QStringList{"a.example.com", "c.example.com"}));
    // With b gone from a, b, c, the row now in its place is c.
    PinwellIconButton* c = removeButton("c.example.com");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_FALSE(c->hasKeyboardFocus());
    EXPECT_EQ(bar->value(), shown);

    // With the keyboard: the last row goes, the row above takes the focus and shows it.
    c->clearFocus();
    // The button already has focus from the step above, and setting it again would bring no new
    // focus event. Clearing it first lets the Tab reason arrive and the ring appear.
    c->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(c->hasKeyboardFocus());
    // c is the last row, so nothing moves up into its place and the focus has to go back to a,
    // keeping the ring.
    QTest::keyClick(c, Qt::Key_Space);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PinwellIconButton* a = removeButton("a.example.com");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_TRUE(a->hasKeyboardFocus());
    EXPECT_EQ(bar->value(), shown);

    // The last site gone, the field to add one has the focus.
    QTest::keyClick(a, Qt::Key_Space);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller.preferences->ignoredWebsites().isEmpty());
    EXPECT_TRUE(websites->field().hasFocus());
}

TEST_F(PrivacyPage, outsideNamesShowAsPlainText)
{
    // Holds both tags and an entity: read as rich text it would show bold and italic words and a
    // bare "&", so finding the exact string among the labels proves that it was left alone.
    const QString markup = QStringLiteral("<b>Bold</b> &amp; <i>co</i>");
    auto app = application(QStringLiteral("org.example.Markup"), markup);
    controller.desktopApplications.installed = {app};
    ASSERT_TRUE(controller.preferences->addIgnoredApplication(QUrl::fromLocalFile(app.filePath)));
    controller.preferences->addIgnoredWebsite(QStringLiteral("x.example.com"));
    open();
    // Covers hidden labels as well. A QLabel left at its default format guesses from its text
    // whether it is rich text, so each label has to be set to plain text explicitly.
    for (auto* label : view->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText)
            << label->metaObject()->className() << " " << label->text().toStdString();
    EXPECT_TRUE(shownTexts().contains(markup));
    auto* remove = group<WebsiteExclusionSettings>()->findChild<PinwellIconButton*>();
    ASSERT_NE(remove, nullptr);
    // Qt's tool tips make the same guess about markup, so this text, which carries a host name,
    // has to pass through plainToolTip() too.
    EXPECT_EQ(remove->toolTip(), plainToolTip(remove->accessibleName()));
}

TEST_F(PrivacyPage, theSavedCueCountFollowsTheController)
{
    open();
    auto* count = view->findChild<SettingsValueRow*>(QStringLiteral("SavedCues"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->shownValue(), QStringLiteral("0"));
    // Loads two notes for different applications while the page is open; the same row must go from
    // "0" to "2".
    controller.load({controller::noteAt(controller::window(QStringLiteral("org.example.Paint"))),
                     controller::noteAt(controller::window(QStringLiteral("org.example.Mail")))});
    EXPECT_EQ(count->shownValue(), QStringLiteral("2"));
}

TEST_F(PrivacyPage, turningLinkPreviewsOffStoresIt)
{
    // Stored as on first, so the click is surely a change to off, whatever the preference's
    // default is.
    controller.preferences->setAutomaticLinkPreviews(true);
    open();
    SettingsToggleRow* fetch = toggle(QStringLiteral("Fetch previews for new Link cues"));
    ASSERT_NE(fetch, nullptr);
    EXPECT_TRUE(fetch->isOn());
    QTest::mouseClick(fetch, Qt::LeftButton);
    EXPECT_EQ(controller.defaults->boolValue(QStringLiteral("preferences.automaticLinkPreviews")),
              false);
}

} // namespace
} // namespace pinwell::test
