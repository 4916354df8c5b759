/*
 * Checks the General page: its switches, the notes about the tray and the login item, the button
 * that clears learned suggestions, the language picker and the line breaks of its texts. The tests
 * find rows in the opened view by label or object name, click them and compare the preferences,
 * the stored defaults and what the page shows. The fixture's login item can be told to fail and
 * its tray to be absent, which brings up the page's error and notice rows. Language changes are
 * made on the open page, with events processed before layout or text is read.
 */
#include "SettingsFixture.h"

#include "Pinwell/settings/SettingsPickerRow.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/ui-kit/PinwellButton.h"

#include <QLayout>
#include <QTest>

namespace pinwell::test {
namespace {

struct GeneralPage : SettingsFixture {
    // Takes the English title and looks it up in the current language before comparing, so the
    // same call works after a language change. Returns null when no switch has that label.
    SettingsToggleRow* toggle(const QString& title) const
    {
        for (auto* row : view->findChildren<SettingsToggleRow*>())
            if (row->accessibleLabel() == controller.language.lookup(title))
                return row;
        return nullptr;
    }
    // False when the row does not exist as well as when it is hidden, so a test need not care
    // which way the page leaves it out.
    bool statusShown(const char* name) const
    {
        auto* row = view->findChild<SettingsStatusRow*>(QString::fromLatin1(name));
        return row && row->isVisibleTo(view.get());
    }
};

TEST_F(GeneralPage, switchesShowAndWriteTheirSettings)
{
    open();
    SettingsToggleRow* pause = toggle("Pause Pinwell");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->isOn());
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_TRUE(controller.preferences->isPaused());
    // An absent key counts as false, so this passes just when the click has really been written to
    // the defaults.
    EXPECT_TRUE(controller.defaults->boolValue("preferences.paused").value_or(false));

    controller.preferences->setLocalCompletionEnabled(false);
    EXPECT_FALSE(toggle("Complete repeated phrases")->isOn()) << "a switch follows its setting";
}

// With the pill hidden, the tray icon is the only way back to the program.
TEST_F(GeneralPage, theTraySwitchCannotBeTurnedOffWhileThePillIsHidden)
{
    // Hidden before the page opens, so the tray switch must already be disabled when it is first
    // shown.
    controller.preferences->setShowNotch(false);
    open();
    SettingsToggleRow* tray = toggle("Show in system tray");
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(tray->isOn());
    EXPECT_FALSE(tray->isEnabled());
    // A disabled widget takes no clicks, so the setting must stay on.
    QTest::mouseClick(tray, Qt::LeftButton);
    EXPECT_TRUE(controller.preferences->showTray());

    // The same row is used again: showing the pill must enable the existing switch at once, after
    // which a click works as usual.
    controller.preferences->setShowNotch(true);
    EXPECT_TRUE(tray->isEnabled());
    QTest::mouseClick(tray, Qt::LeftButton);
    EXPECT_FALSE(controller.preferences->showTray());
    EXPECT_FALSE(tray->isOn());
}

TEST_F(GeneralPage, saysSoWhenTheDesktopHasNoTray)
{
    open();
    EXPECT_FALSE(statusShown("NoSystemTray"));
    // The view is dropped before the flag changes, so the second open() builds the page for a
    // desktop without a tray.
    view.reset();
    trayAvailable = false;
    open();
    EXPECT_TRUE(statusShown("NoSystemTray"));
}

TEST_F(GeneralPage, aFailedLoginItemChangeFlipsBackAndShowsTheError)
{
    open();
    SettingsToggleRow* launch = toggle("Launch Pinwell at login");
    ASSERT_NE(launch, nullptr);
    EXPECT_FALSE(statusShown("LaunchAtLoginError"));
    // Set before the click, so the attempt to turn the login item on fails and the switch has to
    // return to off.
    controller.loginItem.failWith(platform::LoginItemError::cannotWrite);
    QTest::mouseClick(launch, Qt::LeftButton);
    EXPECT_FALSE(launch->isOn()) << "the switch shows what the desktop reports";
    // An assertion, since the next check dereferences both the row and the stored error.
    ASSERT_TRUE(statusShown("LaunchAtLoginError"));
    EXPECT_EQ(view->findChild<SettingsStatusRow*>("LaunchAtLoginError")->text(),
              *controller.preferences->launchAtLoginError());

    // With the failure removed, the same click succeeds and must also take away the error left by
    // the first attempt.
    controller.loginItem.failWith(std::nullopt);
    QTest::mouseClick(launch, Qt::LeftButton);
    EXPECT_TRUE(launch->isOn());
    EXPECT_TRUE(controller.loginItem.isEnabled());
    EXPECT_FALSE(statusShown("LaunchAtLoginError"));
}

TEST_F(GeneralPage, clearingLearnedSuggestionsWorksWhileCompletionIsOff)
{
    // Completion is off but there is history to clear, which is the state in which the button must
    // still work.
    controller.preferences->setLocalCompletionEnabled(false);
    controller.preferences->setLocalCompletionHistory(QByteArray("learned"));
    open();
    auto* clear = named<PinwellButton>("Clear learned suggestions");
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    // Clearing must remove the value altogether; an empty byte array would not be equal to
    // nullopt.
    EXPECT_EQ(controller.preferences->localCompletionHistory(), std::nullopt);
}

// Every entry of the language menu, following the system included, is listed as it is written,
// and the picker and its opened list keep left to right in the mirrored window.
TEST_F(GeneralPage, theLanguageMenuListsNamesVerbatimLeftToRightInArabic)
{
    open();
    // A search without a name returns the first picker row found, so this relies on the language
    // picker being that row.
    auto* picker = view->findChild<SettingsPickerRow*>();
    ASSERT_NE(picker, nullptr);
    controller.preferences->setAppLanguage(AppLanguage::ar);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(picker->titleText().layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(picker->menu().layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(picker->menu().displayText(), "Arabic");
    QStringList titles;
    // An option that does not localize its title is shown as written, whatever the language of the
    // window.
    for (const auto& option : picker->menu().options()) {
        EXPECT_FALSE(option.localizesTitle) << option.title.toStdString();
        titles << option.title;
    }
    EXPECT_EQ(titles.mid(0, 3), QStringList({"Follow the system language", "English", "Japanese"}));

    // The call has to return while the list is still open, because the checks below read the
    // opened menu and then close it.
    picker->menu().openMenu();
    ASSERT_NE(picker->menu().openedMenu(), nullptr);
    const QList<QAction*> shown = picker->menu().openedMenu()->actions();
    EXPECT_EQ(shown.at(0)->text(), "Follow the system language");
    // Counted from 0 with the system entry first. A change in the order of languages has to be
    // made here too.
    EXPECT_EQ(shown.at(5)->text(), "Arabic");
    EXPECT_TRUE(shown.at(5)->isChecked());
    EXPECT_EQ(picker->menu().openedMenu()->layoutDirection(), Qt::LeftToRight)
        << "the list of names reads from the right";
    picker->menu().openedMenu()->close();

    controller.preferences->setAppLanguage(AppLanguage::system);
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->menu().displayText(), "Follow the system language");
    EXPECT_FALSE(picker->menu().localizesValue());
}

// With every name written as it is, the picker is as wide in one language as in another of the
// same script (it was wider in German for a translated "follow the system").
TEST_F(GeneralPage, theLanguagePickerKeepsItsWidthAcrossLanguages)
{
    open();
    auto* picker = view->findChild<SettingsPickerRow*>();
    ASSERT_NE(picker, nullptr);
    // Holds the widths for English, German and French in that order; the English one is the
    // reference for the other two.
    QList<int> widths;
    for (AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::fr}) {
        controller.preferences->setAppLanguage(language);
        QCoreApplication::processEvents();
        widths << picker->menu().sizeHint().width();
    }
    EXPECT_EQ(widths.at(1), widths.at(0));
    EXPECT_EQ(widths.at(2), widths.at(0));
    EXPECT_GE(widths.at(0), 190);
}

TEST_F(GeneralPage, choosingALanguageStoresItAndQueuesOneNotificationRefresh)
{
    open();
    auto* picker = view->findChild<SettingsPickerRow*>();
    // This menu's values are AppLanguage itself wrapped in a QVariant, not an int as in the size
    // and style menus.
    picker->menu().setSelection(QVariant::fromValue(AppLanguage::de));
    EXPECT_EQ(controller.preferences->appLanguage(), AppLanguage::de);
    EXPECT_EQ(controller.defaults->stringValue("sandbox.language"), "de");
    EXPECT_TRUE(controller.model->reminders().notificationRefreshQueued());
    const int before = controller.reminders.reconciled.size();
    // Made before settle(), while the refresh queued for German is still waiting. Settling then
    // runs one refresh for both changes and leaves the queue empty.
    picker->menu().setSelection(QVariant::fromValue(AppLanguage::fr));
    controller.settle();
    EXPECT_EQ(controller.reminders.reconciled.size(), before + 1)
        << "a second change while the first refresh waits queues none";
    EXPECT_FALSE(controller.model->reminders().notificationRefreshQueued());
}

// What a Japanese or Chinese reader takes for a broken line: one that opens with the punctuation
// closing the line before, or a word's last kana or one character left alone ("ん。", "条。").
std::optional<QString> brokenLineIn(const QStringList& lines)
{
    // Starts at the second line, since the first has no line before it that could have broken
    // wrongly. Empty lines are skipped because front() needs a character.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        // Closing brackets, closing quotes and marks such as the full stop may not open a line.
        // Opening brackets are a different category and are let through.
        const QChar::Category first = line.front().category();
        if (first == QChar::Punctuation_Close || first == QChar::Punctuation_FinalQuote ||
            first == QChar::Punctuation_Other)
            return line;
        qsizetype letters = 0;
        for (QChar character : line)
            letters += character.isLetterOrNumber() ? 1 : 0;
        // Punctuation is not counted, so "条。" has one letter and is reported. A line needs at
        // least three letters or digits to pass.
        if (letters < 3)
            return line;
    }
    return std::nullopt;
}

// At the settings window's widths, every text of the General page (the note about a missing
// tray too) breaks between phrases in Japanese and Chinese, as the window lays it out.
TEST_F(GeneralPage, japaneseAndChineseLinesBreakBetweenPhrases)
{
    // Set before open(), so the note about the tray is among the texts measured.
    trayAvailable = false;
    open();
    int wrapped = 0;
    for (const AppLanguage language :
         {AppLanguage::ja, AppLanguage::simplified, AppLanguage::traditional}) {
        controller.preferences->setAppLanguage(language);
        for (const int width : {760, 820}) {
            view->resize(width, 620);
            // The new width must have gone through the layout and the event queue before the lines
            // are read, or they would be those of the previous width or language.
            view->layout()->activate();
            QCoreApplication::processEvents();
            for (SettingsText* text : view->findChildren<SettingsText*>()) {
                if (!text->isVisibleTo(view.get()) || !text->wordWrap())
                    continue;
                const QStringList lines = text->shownLines();
                wrapped += lines.size() > 1 ? 1 : 0;
                // Joining the lines must give back the text exactly, so breaking may neither drop
                // nor add a character.
                EXPECT_EQ(lines.join(QString()), text->text());
                // The lines must fit the label's height, with two pixels of tolerance.
                EXPECT_LE(lines.size() * text->fontMetrics().lineSpacing(),
                          text->contentsRect().height() + 2)
                    << "the label is too short for its lines";
                const auto broken = brokenLineIn(lines);
                // The message is evaluated just when the check fails, which is when broken holds a
                // line, so dereferencing it there is valid.
                EXPECT_FALSE(broken) << rawValue(language).toStdString() << " at " << width
                                     << ": a line reads \"" << broken->toStdString() << "\" in \""
                                     << lines.join(u'|').toStdString() << "\"";
            }
        }
    }
    // Shows that the loop had something to test: if no text wrapped, the checks for broken lines
    // would pass without meaning.
    EXPECT_GT(wrapped, 0) << "no text of the page runs over two lines";
}

} // namespace
} // namespace pinwell::test
