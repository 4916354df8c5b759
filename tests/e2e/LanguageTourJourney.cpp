// A person who reads one of the program's languages goes through the screens they meet: getting
// started, the woken cue's card, the composer asking a reminder's time of day, the tray menu,
// every settings page, the dashboard with cues and a reminder's notification. Each screen speaks
// the language, with no English text left in it, and is kept as a picture for a reader of that
// language when the screenshot tools ask for one (tests/tools/program-screenshots writes them to
// docs/languages/<code>/).
#include "AppShellFixtures.h"
#include "GettingStartedSteps.h"
#include "PinwellPills.h"
#include "SettingsWindowSteps.h"
#include "ShownNodes.h"
#include "TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "tests/support/EnglishLanguage.h"

#include <QFile>
#include <QSet>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// The program's English texts that a language translates otherwise, with their translations.
struct TourCatalog {
    explicit TourCatalog(AppLanguage language) : language(language)
    {
        QFile keys(QStringLiteral(PINWELL_SOURCE_DIR "/Resources/Translations/en-keys.txt"));
        if (!keys.open(QIODevice::ReadOnly))
            return;
        for (const QString& key : QString::fromUtf8(keys.readAll()).split(u'\n')) {
            const QString shown = tr(key);
            if (!key.isEmpty() && shown != key)
                translated.insert(key);
        }
    }

    QString tr(const QString& english) const { return pinwell::test::lookupIn(language, english); }

    // The names and texts of the shown elements under `root` that are English texts this
    // language translates: words the person would read in English.
    QStringList englishShownUnder(const AtspiNode& root) const
    {
        QStringList english;
        for (const AtspiNode& node : root.findAll(QString())) {
            if (!node.has(AtspiState::showing))
                continue;
            for (QString text : {node.name(), node.role() == u"label" ? node.text() : QString()}) {
                if (text.endsWith(u'…'))
                    text.chop(1);
                if (translated.contains(text) && !english.contains(text))
                    english.append(text);
            }
        }
        return english;
    }

    AppLanguage language;
    QSet<QString> translated;
};

// The cues a person has left: a note and a checklist at the task application (they wake when
// it comes back to the front), and older ones of every kind elsewhere; one note reminds in a
// little while.
QList<Continuation> tourCues()
{
    QList<Continuation> cues{
        cueAtApplication("Tasks", "Tasks", ContinuationPayload::note("Send the invoice to Ana"), 3),
        cueAtApplication("Tasks", "Tasks",
                         ContinuationPayload::checklist(
                             {ChecklistItem{.text = "Passport"}, ChecklistItem{.text = "Charger"}}),
                         2),
        cueAtApplication("org.gnome.TextEditor", "Text Editor",
                         ContinuationPayload::note("Finish the second chapter"), 60),
        cueAtApplication("org.mozilla.firefox", "Firefox",
                         ContinuationPayload::link("https://example.org/pricing"), 90),
    };
    Continuation reminder = cueAtApplication("org.gnome.Calculator", "Calculator",
                                             ContinuationPayload::note("Call the bank"), 1);
    reminder.noteReminderAt = QDateTime::currentDateTimeUtc().addSecs(40);
    cues.append(reminder);
    for (Continuation& cue : cues)
        cue.id = QUuid::createUuid();
    return cues;
}

class LanguageTour : public ::testing::TestWithParam<QString> {
protected:
    LanguageTour() : catalog(*appLanguageFromRawValue(GetParam())) {}

    // The program started in the language, after getting started unless `firstStart`.
    ::testing::AssertionResult start(bool firstStart)
    {
        if (auto started = desktop.start({.compositor = Compositor::xcompmgr}); !started)
            return started;
        if (!firstStart) {
            writeFinishedOnboarding(desktop.home());
            PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode(tourCues(), {}));
        }
        // Opened after the settings written above, so that it writes them back with its own.
        auto defaults = platform::UserDefaults::openFile(desktop.home().settingsFile());
        defaults->setString("sandbox.language", GetParam());
        defaults->setBool("preferences.systemNotifications", !firstStart);
        paintDesktop(desktop.x());
        pinwell = &desktop.launchPinwell();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!application)
            return ::testing::AssertionFailure() << "no accessible application\n"
                                                 << pinwell->logTail();
        return ::testing::AssertionSuccess();
    }

    QString tr(const QString& english) const { return catalog.tr(english); }

    // Keeps the picture of `area` and checks that what shows under `root` reads in the language.
    void look(const AtspiNode& root, const QRect& area, const QString& screen)
    {
        keepScreenshot([&] { return stillScreen(desktop, area); },
                       QStringLiteral("languages/%1/%2.png").arg(GetParam(), screen));
        EXPECT_EQ(catalog.englishShownUnder(root), QStringList())
            << screen.toStdString() << " shows English";
    }

    std::string log() const { return pinwell ? pinwell->logTail().toStdString() : std::string(); }

    TourCatalog catalog;
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
};

const QRect pillArea(960 - 420, 0, 840, 620);

TEST_P(LanguageTour, gettingStartedSpeaksTheLanguage)
{
    ASSERT_TRUE(start(true));
    const auto window = application->waitForWindow(tr("Getting Started with Pinwell"), 30s);
    ASSERT_TRUE(window) << log();
    ASSERT_TRUE(waitShowing(*window, "label", tr("Welcome to Pinwell."))) << log();
    const auto frame = settledExtents(*window);
    ASSERT_TRUE(frame);
    look(*window, *frame, "getting-started");
    ASSERT_TRUE(pressWhenEnabled(*window, tr("Continue")));
    ASSERT_TRUE(waitShowing(*window, "label", tr("How Pinwell works."))) << log();
    look(*window, *frame, "getting-started-how");
}

TEST_P(LanguageTour, everyScreenSpeaksTheLanguage)
{
    ASSERT_TRUE(start(false));
    // The card: the person comes back to the task application, where two cues wait.
    const quint32 tasks =
        desktop.showApplicationWindow(qint32(getpid()), "tasks", "Tasks", "~/tasks");
    ASSERT_TRUE(tasks);
    ASSERT_TRUE(desktop.showApplicationWindow(qint32(getpid()), "gedit", "Gedit", "todo.txt"));
    std::this_thread::sleep_for(patient(2s)); // the person works elsewhere for a while
    ASSERT_TRUE(desktop.activateWindow(tasks));
    const auto face = waitShowing(*application, {}, tr("Pinwell is ready"), 20s);
    ASSERT_TRUE(face) << log();
    const auto faceArea = settledExtents(*face);
    ASSERT_TRUE(faceArea);
    desktop.input().movePointer(faceArea->center());
    desktop.input().click(faceArea->center());
    const auto done = waitShowing(*application, "push button", tr("Done"));
    ASSERT_TRUE(done) << log();
    look(*application, pillArea, "card");
    ASSERT_TRUE(desktop.input().pressChord("Escape"));
    desktop.input().movePointer(QPoint(960, 800));
    ASSERT_TRUE(waitUntil([&] { return !done->has(AtspiState::showing); })) << "the card stays";

    // The composer, asked for a time of day it cannot tell. A hot key pressed while the desktop
    // is busy may come before the program listens again; the person presses it once more.
    ASSERT_TRUE(desktop.activateWindow(tasks));
    std::optional<AtspiNode> field;
    for (const auto wait : {10s, 20s}) {
        ASSERT_TRUE(desktop.input().pressChord("Super+Shift+K"));
        field =
            waitShowing(*application, "text", tr("What should be here when you come back?"), wait);
        if (field)
            break;
    }
    ASSERT_TRUE(field) << log();
    ASSERT_TRUE(waitUntil([&] { return field->has(AtspiState::focused); }));
    ASSERT_TRUE(desktop.input().type("Call the bank tomorrow at 7:30"));
    const auto question =
        waitShowing(*application, "push button", tr("Reminder · Confirm AM or PM"));
    ASSERT_TRUE(question && question->press()) << log();
    look(*application, pillArea, "composer-reminder-question");
    // Escape closes the question, then the composer (its draft is kept).
    for (int i = 0; i < 3 && field->has(AtspiState::showing); ++i) {
        ASSERT_TRUE(desktop.input().pressChord("Escape"));
        waitUntil([&] { return !field->has(AtspiState::showing); }, 2s);
    }
    ASSERT_FALSE(field->has(AtspiState::showing)) << "the composer stays open";

    // The tray menu.
    const auto settingsItem =
        openTrayMenuAt(desktop, pinwell->pid(), *application, tr("Settings…"));
    ASSERT_TRUE(settingsItem) << log();
    look(*application, QRect(1920 - 560, 0, 560, 520), "tray-menu");

    // Every settings page.
    ASSERT_TRUE(settingsItem->press());
    const auto settings = application->waitForWindow(tr("Pinwell Settings"));
    ASSERT_TRUE(settings) << log();
    for (const QString section :
         {"General", "Notifications", "Notch", "Shortcuts", "Privacy", "Updates", "About"}) {
        ASSERT_TRUE(showSettingsPage(*settings, tr(section + " settings"), tr(section)))
            << section.toStdString() << "\n"
            << log();
        const auto frame = settledExtents(*settings);
        ASSERT_TRUE(frame);
        look(*settings, *frame, "settings-" + section.toLower());
    }

    // The dashboard with the cues.
    const auto dashboardItem =
        openTrayMenuAt(desktop, pinwell->pid(), *application, tr("Open Dashboard…"));
    ASSERT_TRUE(dashboardItem && dashboardItem->press()) << log();
    const auto dashboard = application->waitForWindow(tr("Pinwell Dashboard"), 30s);
    ASSERT_TRUE(dashboard) << log();
    const auto dashboardFrame = settledExtents(*dashboard);
    ASSERT_TRUE(dashboardFrame);
    look(*dashboard, *dashboardFrame, "dashboard");

    // The reminder's notification, as the desktop's notification server shows it. On a busy
    // machine the tour may come here after the server has shown it and put it away: what is in
    // its history counts as shown too.
    const auto shownCount = [&] {
        const DunstNotifications notifications = desktop.notifications();
        return notifications.displayedCount().value_or(0) +
               notifications.historyCount().value_or(0);
    };
    ASSERT_TRUE(waitUntil([&] { return shownCount() > 0; }, 60s))
        << "no notification of the reminder\n"
        << log();
    keepScreenshot([&] { return stillScreen(desktop, QRect(1920 - 600, 0, 600, 300)); },
                   QStringLiteral("languages/%1/notification.png").arg(GetParam()));
    const QList<ShownNotification> shown = desktop.notifications().shownSoFar();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(catalog.translated.contains(shown.first().summary)) << shown.first().summary;
    EXPECT_TRUE(shown.first().body.contains("Call the bank")) << shown.first().body;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTour,
                         ::testing::Values("ja", "zh-Hans", "zh-Hant", "ar", "es", "de", "fr",
                                           "id"),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return QString(info.param).remove('-').toStdString();
                         });

} // namespace
