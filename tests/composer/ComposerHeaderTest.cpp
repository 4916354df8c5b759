// The composer's header (place breadcrumb, dashboard button), the wake-destination menu and the
// operation error banner.
#include "ComposerViewFixture.h"
#include "Pinwell/composer/BrowserWakeScopePickerView.h"
#include "Pinwell/composer/CurrentContextBreadcrumb.h"
#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Platform/fake/FakeClock.h"
#include "tests/support/notch-model/RecordedWindowRequests.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMenu>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

// Both names come from static functions given just the place, so the cases need no view, view
// model or event loop.
TEST(CurrentContextBreadcrumbTest, NamesThePlaceAndThePage)
{
    PinwellContext nothing;
    PinwellContext app = editorPlace();
    PinwellContext folder = fileManagerFolder(true);
    PinwellContext brokenFolder = folder;
    // The copy is taken first, so folder stays valid. Just the address changes here: a web address
    // where the valid folder's normalized address stood makes validation fail. The name then falls
    // back to Files, with the notice in the page part, the same answer as for a place with no
    // folder at all.
    brokenFolder.fileManagerFolder->normalizedURL = QStringLiteral("https://example.com/");
    PinwellContext noFolder = folder;
    noFolder.fileManagerFolder.reset();
    PinwellContext titled = browserPage(QStringLiteral("https://www.example.com/a"));
    PinwellContext untitled = titled;
    untitled.windowTitle.reset();
    PinwellContext bare = browserPage(QString());
    bare.windowTitle.reset();
    struct Case {
        const char* what;
        PinwellContext place;
        QString name;
        std::optional<QString> page;
    };
    const Case cases[] = {
        {"nothing known", nothing, "Current place", std::nullopt},
        {"an application", app, *app.applicationName, std::nullopt},
        {"a valid folder", folder, folder.placeTitle(), std::nullopt},
        {"a folder that fails validation", brokenFolder, "Files", QString("Can’t tell the folder")},
        {"a file manager without folder", noFolder, "Files", QString("Can’t tell the folder")},
        {"a page with a title", titled, "Firefox", QString("A page")},
        {"a page without a title", untitled, "Firefox", QString("example.com")},
        {"a browser without page", bare, "Firefox", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurrentContextBreadcrumb::placeName(c.place), c.name) << c.what;
        EXPECT_EQ(CurrentContextBreadcrumb::pageName(c.place), c.page) << c.what;
    }
}

class ComposerHeaderTest : public ComposerViewTest {};

// The first two checks run before this test opens anything, so they rely on the fixture having put
// the composer at editorPlace(). An application has no page part, which reads back as an empty
// string.
TEST_F(ComposerHeaderTest, TheBreadcrumbFollowsThePlace)
{
    EXPECT_EQ(view->breadcrumb()->shownName(), *editorPlace().applicationName);
    EXPECT_EQ(view->breadcrumb()->shownPage(), QString());
    vm.openComposer(browserPage(QStringLiteral("https://example.com/news")), false);
    t.settle();
    EXPECT_EQ(view->breadcrumb()->shownName(), QString("Firefox"));
    EXPECT_EQ(view->breadcrumb()->shownPage(), QString("A page"));
}

// The breadcrumb is one element for a screen reader: named with the place, its labels left out,
// and the page part its name leaves out said in its description.
TEST_F(ComposerHeaderTest, TheBreadcrumbIsReadAsOneElement)
{
    PinwellContext untitled = browserPage(QStringLiteral("https://www.example.com/a"));
    untitled.windowTitle.reset();
    PinwellContext noFolder = fileManagerFolder(true);
    noFolder.fileManagerFolder.reset();
    struct Case {
        const char* what;
        PinwellContext place;
        QString description;
    };
    const Case cases[] = {
        {"a titled page", browserPage(QStringLiteral("https://example.com/news")), QString()},
        {"an untitled page", untitled, QString("example.com")},
        {"a file manager without folder", noFolder, QString("Can’t tell the folder")},
        {"a place without a name", PinwellContext{}, QString()},
    };
    for (const Case& c : cases) {
        vm.openComposer(c.place, false);
        t.settle();
        QAccessibleInterface* crumb = QAccessible::queryAccessibleInterface(view->breadcrumb());
        ASSERT_TRUE(crumb) << c.what;
        // The name and page labels must not turn up as children of their own, or a screen reader
        // would read the place a second time.
        EXPECT_EQ(crumb->childCount(), 0) << c.what;
        const QString title = c.place.placeTitle();
        // The expected title comes from the place itself, so this pins how the name is put
        // together and not the title's wording. A place with an empty title is read as Current
        // place alone, with no trailing comma.
        EXPECT_EQ(crumb->text(QAccessible::Name),
                  title.isEmpty() ? QString("Current place") : "Current place, " + title)
            << c.what;
        EXPECT_EQ(crumb->text(QAccessible::Description), c.description) << c.what;
    }
}

TEST_F(ComposerHeaderTest, TheWakeMenuIsOfferedOnlyForBrowserPages)
{
    // isVisibleTo asks whether the picker would show if the composer did, so the answer depends on
    // the picker's own hidden state and not on the window being on screen.
    EXPECT_FALSE(view->wakeScopePicker()->isVisibleTo(view.get()));
    vm.openComposer(browserPage(QStringLiteral("https://example.com/news")), false);
    t.settle();
    EXPECT_TRUE(view->wakeScopePicker()->isVisibleTo(view.get()));
}

TEST_F(ComposerHeaderTest, TheWakeMenuDisablesWhatThePageCannotHonour)
{
    struct Case {
        const char* address;
        bool page;
        bool website;
    };
    // The ftp row keeps the two flags apart: This page is off while the website row stays on, so
    // enabling both from one shared condition would fail here.
    const Case cases[] = {
        {"https://example.com/news", true, true},
        {"", false, false},
        {"ftp://example.com/file", false, true},
    };
    for (const Case& c : cases) {
        vm.openComposer(browserPage(QString::fromUtf8(c.address)), false);
        t.settle();
        BrowserWakeScopePickerView* picker = view->wakeScopePicker();
        picker->openMenu();
        ASSERT_TRUE(picker->openedMenu());
        const QList<QAction*> rows = picker->openedMenu()->actions();
        // This has to stop the test on a mismatch, because the checks below index the rows
        // directly.
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0]->text(), QString("This page"));
        EXPECT_EQ(rows[0]->isEnabled(), c.page) << c.address;
        EXPECT_EQ(rows[1]->isEnabled(), c.website) << c.address;
        EXPECT_TRUE(rows[2]->isEnabled()) << c.address;
        picker->openedMenu()->close();
        t.settle();
    }
}

TEST_F(ComposerHeaderTest, ChoosingAScopeRenamesTheButton)
{
    vm.openComposer(browserPage(QStringLiteral("https://example.com/news")), false);
    t.settle();
    BrowserWakeScopePickerView* picker = view->wakeScopePicker();
    picker->openMenu();
    // Row 1 is the website and row 2 the whole browser. The button has room for a short label,
    // Site, while its accessible name spells the choice out as This website.
    picker->openedMenu()->actions()[1]->trigger();
    EXPECT_EQ(vm.selectedWakeScope(), PinWellScope::website);
    EXPECT_EQ(picker->shownLabel(), QString("Site"));
    EXPECT_EQ(picker->accessibleName(), QString("Wake destination: This website"));
    picker->openedMenu()->close();
    t.settle();
    picker->openMenu();
    // The menu is asked for again after reopening, and not kept in a variable from the first time,
    // since nothing here promises that it is the same object.
    picker->openedMenu()->actions()[2]->trigger();
    EXPECT_EQ(picker->shownLabel(), QString("Browser"));
    EXPECT_TRUE(picker->toolTip().contains("waits in this browser"));
}

TEST_F(ComposerHeaderTest, TheDashboardButtonClosesThePillAndOpensTheDashboard)
{
    test::RecordedWindowRequests requests;
    vm.setWindowRequests(&requests);
    auto* button = qobject_cast<QAbstractButton*>(view->dashboardButton());
    ASSERT_TRUE(button);
    button->click();
    // Comparing the whole list proves that one click makes exactly one request and no other kind.
    EXPECT_EQ(requests.requests, QStringList{"openDashboard"});
    EXPECT_EQ(vm.state().kind(), NotchState::Kind::sleeping);
}

TEST(CueOperationErrorViewTest, RetryAndDiscardOnlyForARepeatableSave)
{
    // The defaults, the store and the clock are declared before the banners, so they are destroyed
    // after them.
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    platform::FakeClock clock;
    int retried = 0;
    int dismissed = 0;
    // Whether a retry callback is given decides the buttons: with one, the banner has Retry and
    // Discard and no plain close button.
    CueOperationErrorView withRetry(
        store, clock, "The cue could not be saved.", [&] { ++retried; }, [&] { ++dismissed; });
    auto* retry = withRetry.findChild<QAbstractButton*>("retry");
    auto* discard = withRetry.findChild<QAbstractButton*>("discard");
    ASSERT_TRUE(retry && discard);
    EXPECT_FALSE(withRetry.findChild<QAbstractButton*>("dismissError"));
    EXPECT_EQ(retry->text(), QString("Retry"));
    EXPECT_EQ(discard->accessibleName(), QString("Discard earlier unsaved cue"));
    retry->click();
    discard->click();
    EXPECT_EQ(retried, 1);
    // Discard runs the same callback as the close button below, so the count goes on from 1 to 2
    // there.
    EXPECT_EQ(dismissed, 1);

    // An empty retry callback stands for an error that cannot be repeated.
    CueOperationErrorView closeOnly(store, clock, "Something failed.", {}, [&] { ++dismissed; });
    EXPECT_FALSE(closeOnly.findChild<QAbstractButton*>("retry"));
    auto* close = closeOnly.findChild<QAbstractButton*>("dismissError");
    ASSERT_TRUE(close);
    close->click();
    EXPECT_EQ(dismissed, 2);
}

TEST(CueOperationErrorViewTest, ALongMessageIsCutAtTwoLinesAndTheTooltipKeepsItPlain)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    platform::FakeClock clock;
    // The tag part has 12 characters and the repeated part 60 times 5, so 312 in all, far more
    // than two lines hold at a width of 360. The tags show whether the text is taken as markup.
    const QString message = QStringLiteral("<b>disk</b> ") + QString("full ").repeated(60);
    CueOperationErrorView banner(store, clock, message, {}, [] {});
    banner.resize(360, 60);
    banner.show();
    // The line breaks depend on the width, so the banner is sized, shown and given its pending
    // events before its lines are read.
    QCoreApplication::processEvents();
    const QStringList lines = banner.shownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("<b>disk</b>"));
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    QWidget* text = nullptr;
    // The text widget is found by its accessible name. If several matched, the last would be
    // taken; if none does, the assertion below ends the test.
    for (QWidget* child : banner.findChildren<QWidget*>())
        if (child->accessibleName().startsWith("Error: "))
            text = child;
    ASSERT_TRUE(text);
    // The cut affects what is drawn: a screen reader still gets the full message, with its tags as
    // plain characters.
    EXPECT_EQ(text->accessibleName(), QStringLiteral("Error: ") + message);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->role(), QAccessible::StaticText);
    EXPECT_FALSE(text->toolTip().contains("<b>"));
    // Qt shows a tooltip that looks like rich text as markup, so the angle brackets must arrive
    // escaped for the tags to be seen as typed.
    EXPECT_TRUE(text->toolTip().contains("&lt;b&gt;disk"));
}

// The controller keeps its messages in English; in another language the banner's tooltip and
// the description a screen reader reads are in that language, like the text and the name.
TEST(CueOperationErrorViewTest, TheTooltipAndDescriptionAreInTheChosenLanguage)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    store.setSelection(AppLanguage::ar);
    platform::FakeClock clock;
    for (const char* english :
         {"This cue is no longer available.", "This attachment is no longer available.",
          "An earlier cue could not be saved. Its content is kept for Retry.",
          "Choose a time at least 30 seconds from now."}) {
        const QString message = QString::fromUtf8(english);
        const QString arabic = store.lookup(message);
        // A lookup that hands the English back would let the checks below pass with untranslated
        // text, so a missing row ends the test here.
        ASSERT_NE(arabic, message) << english << " has no Arabic text";
        // The banner is given the English message, so the translation has to happen inside it.
        CueOperationErrorView banner(store, clock, message, {}, [] {});
        QWidget* text = nullptr;
        for (QWidget* child : banner.findChildren<QWidget*>())
            if (child->accessibleName().contains(arabic))
                text = child;
        ASSERT_TRUE(text) << english;
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(text);
        // The description must equal the translated message exactly, while the name was matched by
        // containing it and may have words around it.
        EXPECT_EQ(shown->text(QAccessible::Description), arabic) << english;
        EXPECT_EQ(text->toolTip(), plainToolTip(arabic)) << english;
    }
}

} // namespace
