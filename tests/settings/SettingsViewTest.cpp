/*
 * Drives the settings window through its sidebar, its router and the preferences, then reads back
 * what a person would meet: page titles, accessible names, drawn pixels, banners and dialogs. Each
 * test calls open() before it uses view, because the fixture builds the window only there. A
 * section is chosen by a click on its row or directly through router, and both routes are checked
 * through view->currentPage(). Language, operation errors and cues are changed on the controller,
 * so the tests also show that the open window follows the state it shares with it.
 */
#include "SettingsFixture.h"

#include "Pinwell/settings/ApplicationChooser.h"
#include "Pinwell/settings/CueDataSettingsView.h"
#include "Pinwell/settings/SettingsPage.h"
#include "Pinwell/settings/SettingsSidebarRow.h"
#include "tests/support/PlainToolTips.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

namespace pinwell::test {
namespace {

using SettingsView_ = SettingsFixture;

QString pageTitle(const SettingsView& view)
{
    // The cast gives null for a page of another type, and the empty title then fails the caller's
    // comparison instead of crashing the run.
    auto* page = qobject_cast<SettingsPage*>(view.currentPage());
    return page ? page->title() : QString();
}

TEST_F(SettingsView_, startsOnGeneralWithEverySectionInTheSidebar)
{
    open();
    EXPECT_EQ(pageTitle(*view), "General");
    // Walking every case of the enumeration means a section added without a sidebar row stops the
    // test here.
    for (PinwellSettingsSection section : allCases<PinwellSettingsSection>()) {
        SettingsSidebarRow* row = view->sidebarRow(section);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->isSelected(), section == PinwellSettingsSection::general);
        EXPECT_EQ(row->accessibleName(), rawValue(section) + " settings");
    }
}

TEST_F(SettingsView_, aSidebarClickShowsThatSectionAndHidesTheOtherPage)
{
    open();
    // The pointer is kept so that the end of the test can compare page identity; a title alone
    // could not tell the first page from a rebuilt one.
    QWidget* general = view->currentPage();
    QTest::mouseClick(view->sidebarRow(PinwellSettingsSection::privacy), Qt::LeftButton);
    EXPECT_EQ(router.selection(), PinwellSettingsSection::privacy);
    EXPECT_EQ(pageTitle(*view), "Privacy");
    // isVisible() also needs every ancestor to be shown, which holds because open() shows the
    // view.
    EXPECT_FALSE(general->isVisible());
    EXPECT_TRUE(view->sidebarRow(PinwellSettingsSection::privacy)->isSelected());
    EXPECT_FALSE(view->sidebarRow(PinwellSettingsSection::general)->isSelected());

    router.setSelection(PinwellSettingsSection::general);
    EXPECT_EQ(view->currentPage(), general) << "a page is built once and kept";
    EXPECT_TRUE(general->isVisible());
}

// A page chosen with the pointer takes the focus to its row, and no row draws a focus ring
// until the keyboard moves the focus: the General row does not keep one on every page.
TEST_F(SettingsView_, onlyTheKeyboardShowsASidebarFocusRing)
{
    open();
    SettingsSidebarRow* general = view->sidebarRow(PinwellSettingsSection::general);
    SettingsSidebarRow* notch = view->sidebarRow(PinwellSettingsSection::notch);
    QTest::mouseClick(notch, Qt::LeftButton);
    EXPECT_TRUE(notch->hasFocus());
    // Both reference images are taken before the focus moves by code: the Notch row while it holds
    // the focus from the click, the General row while it has none. If the click had drawn a ring,
    // the Notch image would differ once the focus has gone.
    const QImage notchClicked = notch->grab().toImage();
    const QImage generalPlain = general->grab().toImage();
    general->setFocus(Qt::OtherFocusReason); // as the window's first focus
    EXPECT_EQ(general->grab().toImage(), generalPlain) << "a ring without the keyboard";
    EXPECT_EQ(notch->grab().toImage(), notchClicked) << "the clicked row drew a ring";
    // The focus has to leave the General row first, since setFocus() on a widget that already has
    // it does nothing and the Tab reason would never arrive.
    notch->setFocus(Qt::MouseFocusReason);
    general->setFocus(Qt::TabFocusReason);
    EXPECT_NE(general->grab().toImage(), generalPlain) << "no ring for the keyboard";
}

// Every tooltip of every section is set the kit's one way: shown as written, and read by a screen
// reader as the same plain words.
TEST_F(SettingsView_, everyTooltipIsPlainWordsForTheEyeAndTheEar)
{
    open();
    for (PinwellSettingsSection section : allCases<PinwellSettingsSection>()) {
        // Each section is visited before the search, so the tooltips of pages that have been shown
        // are all in the widget tree by then.
        router.setSelection(section);
        QCoreApplication::processEvents();
    }
    // Comparing with an empty list, not testing a flag, makes a failure print the entries that
    // were found.
    EXPECT_EQ(toolTipsNotPlain(*view), QStringList());
}

TEST_F(SettingsView_, theRouterOpensASectionFromElsewhere)
{
    open();
    // The checks follow without processEvents(), so the page has to change within this call.
    router.setSelection(PinwellSettingsSection::updates);
    EXPECT_EQ(pageTitle(*view), "Updates");
    EXPECT_TRUE(view->currentPage()->isVisible());
}

TEST_F(SettingsView_, aChangeOfLanguageRelabelsTheSidebarAndThePageAtOnce)
{
    open();
    controller.preferences->setAppLanguage(AppLanguage::de);
    QCoreApplication::processEvents();
    EXPECT_NE(named<QLabel>("Allgemein"), nullptr) << "the page title is German";
    // named() skips hidden widgets, so null means that no visible label reads "General" any
    // longer.
    EXPECT_EQ(named<QLabel>("General"), nullptr);
    // The expected name comes from the language store, so this checks that the row follows the
    // store; the German wording itself is pinned in the redraw test.
    EXPECT_EQ(view->sidebarRow(PinwellSettingsSection::general)->accessibleName(),
              controller.language.lookup("General settings"));
    EXPECT_NE(named<QLabel>("Sprache"), nullptr);
}

// Counts the paint events its widgets receive.
struct PaintCounter : QObject {
    // A widget that was never painted has no entry, and value() then gives 0.
    QMap<QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // Returning false passes the event on, so counting a paint does not prevent it.
        return false;
    }
};

TEST_F(SettingsView_, aChangeOfLanguageRedrawsAndRenamesEverySidebarRow)
{
    open();
    PaintCounter counter;
    // The filters go in after open() has run its events, so paints made while opening are not
    // counted.
    for (PinwellSettingsSection section : allCases<PinwellSettingsSection>())
        view->sidebarRow(section)->installEventFilter(&counter);
    controller.preferences->setAppLanguage(AppLanguage::de);
    QCoreApplication::processEvents();
    // The names are written out by hand, so a new section is checked here only once it has its own
    // entry. "Notch" and "Updates" read the same in German, yet their rows must be renamed and
    // repainted too.
    const std::map<PinwellSettingsSection, QString> german{
        {PinwellSettingsSection::general, "Einstellungen für Allgemein"},
        {PinwellSettingsSection::notifications, "Einstellungen für Benachrichtigungen"},
        {PinwellSettingsSection::notch, "Einstellungen für Notch"},
        {PinwellSettingsSection::shortcuts, "Einstellungen für Tastenkürzel"},
        {PinwellSettingsSection::privacy, "Einstellungen für Datenschutz"},
        {PinwellSettingsSection::updates, "Einstellungen für Updates"},
        {PinwellSettingsSection::about, "Einstellungen für Info"},
    };
    for (const auto& [section, name] : german) {
        SCOPED_TRACE(rawValue(section).toStdString());
        SettingsSidebarRow* row = view->sidebarRow(section);
        EXPECT_EQ(row->accessibleName(), name);
        EXPECT_GT(counter.paints.value(row), 0) << "the row still shows its English title";
    }
}

TEST_F(SettingsView_, anOperationErrorShowsABannerUntilItIsCleared)
{
    open();
    EXPECT_EQ(named<QWidget>("Could not save the cue."), nullptr);
    controller.model->cues().setOperationError(QStringLiteral("Could not save the cue."));
    QCoreApplication::processEvents();
    bool shown = false;
    // The banner is recognised by its class name from the meta-object, and it must also be visible
    // in the view.
    for (QWidget* widget : view->findChildren<QWidget*>())
        shown |= QString(widget->metaObject()->className()) == "pinwell::CueOperationErrorView" &&
                 widget->isVisibleTo(view.get());
    EXPECT_TRUE(shown);
    controller.model->cues().setOperationError(std::nullopt);
    QCoreApplication::processEvents();
    shown = false;
    // This pass leaves out the visibility condition: the banner must be gone from the widget tree,
    // not merely hidden.
    for (QWidget* widget : view->findChildren<QWidget*>())
        shown |= QString(widget->metaObject()->className()) == "pinwell::CueOperationErrorView";
    EXPECT_FALSE(shown);
}

TEST_F(SettingsView_, deleteAllAsksFirstAndOnlyTheDestructiveAnswerDeletes)
{
    controller.load({controller::noteAt(controller::window("org.example.Mail"))});
    open();
    // The planted error separates the two answers: Cancel must leave it in place, the deletion
    // must clear it.
    controller.model->cues().setOperationError(QStringLiteral("An earlier failure."));
    // Cancel comes first because it needs the one loaded cue to still exist; after a deletion its
    // check could not tell anything.
    for (const char* answer : {"Cancel", "Delete All Cues"}) {
        // The call returns while the question is still open, which lets the test find the box and
        // press its button.
        view->confirmDeleteAll();
        auto* box = view->findChild<QMessageBox*>(QStringLiteral("DeleteAllConfirmation"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Delete all cues?");
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        QAbstractButton* button = nullptr;
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == answer)
                button = candidate;
        ASSERT_NE(button, nullptr);
        button->click();
        // The cues are read only after the controller has settled, so a deletion still under way
        // is not mistaken for a refusal.
        controller.settle();
        QCoreApplication::processEvents();
        if (QString::fromLatin1(answer) == "Cancel") {
            EXPECT_EQ(controller.model->cues().continuations().size(), 1)
                << "Cancel deletes nothing";
            EXPECT_EQ(controller.model->cues().operationError(), "An earlier failure.");
        }
    }
    EXPECT_TRUE(controller.model->cues().continuations().isEmpty());
    EXPECT_EQ(controller.model->cues().operationError(), std::nullopt)
        << "the earlier error is cleared before the deletion";
}

// The dialogs the settings open are windows of their own: in Arabic each still reads right to
// left, in the language, and is as dark as the window it opens over.
TEST_F(SettingsView_, itsDialogsOpenDarkAndMirroredInArabic)
{
    open();
    controller.preferences->setAppLanguage(AppLanguage::ar);
    QCoreApplication::processEvents();
    const auto expectArabicAndDark = [](QWidget* dialog, const char* what) {
        ASSERT_NE(dialog, nullptr) << what;
        EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft) << what;
        EXPECT_EQ(dialog->locale().language(), QLocale::Arabic) << what;
        // Lightness runs from 0 to 255, so the backgrounds must lie in the darkest quarter and the
        // button text close to white.
        EXPECT_LT(dialog->palette().color(QPalette::Window).lightness(), 64) << what;
        EXPECT_LT(dialog->palette().color(QPalette::Button).lightness(), 64) << what;
        EXPECT_GT(dialog->palette().color(QPalette::ButtonText).lightness(), 200) << what;
    };

    view->confirmDeleteAll();
    auto* box = view->findChild<QMessageBox*>(QStringLiteral("DeleteAllConfirmation"));
    expectArabicAndDark(box, "the question");
    EXPECT_EQ(box->text(), controller.language.lookup("Delete all cues?"));
    box->reject();

    // panelFileChooser() returns a callable that is invoked at once with the view as parent, which
    // is why findChild() can reach the dialog. The callback ignores its answer because the test
    // only rejects the dialog.
    CueDataSettingsView::panelFileChooser(nullptr, controller.language)(
        view.get(), {CueDataFileRequest::Kind::open, "x"}, [](std::optional<QUrl>) {});
    auto* files = view->findChild<QFileDialog*>();
    expectArabicAndDark(files, "the file chooser");
    files->reject();

    // The chooser is checked straight after construction, so its direction, locale and colours
    // must be set by then.
    auto* chooser =
        new ApplicationChooser(controller.language, controller.desktopApplications, {}, view.get());
    expectArabicAndDark(chooser, "the application chooser");
    delete chooser;
}

} // namespace
} // namespace pinwell::test
