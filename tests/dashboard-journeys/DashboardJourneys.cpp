#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/storage/LinkPreviewFolder.h"
#include "e2e/AppShellFixtures.h"
#include "e2e/PinwellPills.h"
#include "e2e/SettledCapture.h"
#include "e2e/ShownNodes.h"
#include "e2e/TrayMenuSteps.h"
#include "support/SiteIcons.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "support/e2e/Waiting.h"
#include "tests/support/EnglishLanguage.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// Saves a capture of the screen as a documentation picture when the screenshot tool asks, once
// the fades of what just opened have ended; an ordinary run neither waits nor saves.
void keepScreenshot(const PrivateDesktop& desktop, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("PINWELL_SCREENSHOTS"))
        return;
    e2e::keepScreenshot(settledScreen(desktop), name);
}

// Rests the pointer on `where` until `name` shows under `root`. A pointer that came while the
// window was still busy drawing itself may hover nothing: the person moves it off and back.
std::optional<AtspiNode> hoverUntilShowing(PrivateDesktop& desktop, const AtspiNode& root,
                                           QPoint where, const QString& name)
{
    std::optional<AtspiNode> shown;
    waitUntil([&] {
        desktop.input().movePointer(where);
        if ((shown = waitShowing(root, "push button", name, 3s)))
            return true;
        desktop.input().movePointer(QPoint(1, 1));
        return false;
    });
    return shown;
}

// The program's files that hold `text` (the saved cues, those in Recently Deleted and every
// other file of its data folder), by their names in the folder.
QStringList dataFilesHolding(const PinwellHome& home, const QString& text)
{
    QStringList holding;
    QDirIterator files(home.dataFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (PinwellHome::read(file).contains(text.toUtf8()))
            holding.append(QDir(home.dataFolder()).relativeFilePath(file));
    }
    return holding;
}

// How long a start may take at most: a build with sanitizers starts many times slower.
constexpr auto startDeadline = 90s;

// Opens the dashboard and answers its window. The wait for the start follows the program: it
// ends as soon as the tray icon shows, or at once when the program has ended.
std::optional<AtspiNode> openDashboard(PrivateDesktop& desktop, ServiceProcess& pinwell,
                                       const QString& title)
{
    waitUntil([&] { return !pinwell.isRunning() || desktop.trayIcon(pinwell.pid()); },
              startDeadline);
    if (!pinwell.isRunning() || !desktop.trayIcon(pinwell.pid()))
        return std::nullopt;
    // The second copy that carries the command is a whole start too.
    if (desktop.runPinwell({"pinwell://library"}, startDeadline).end != ProcessEnd::exited(0))
        return std::nullopt;
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    if (!application)
        return std::nullopt;
    return application->waitForWindow(title, 30s);
}

// The program's wall clock in the journey's hand (libfaketime; the program's timers keep the real
// continuous clock): it stands still at a moment for as long as the journey needs, however long a
// loaded machine takes to start the program and open the dashboard, until the journey lets it run
// on from a moment at the real clock's pace. The program sees the time in UTC.
class HeldClock {
public:
    HeldClock(const PrivateDesktop& desktop, const QDateTime& moment)
        : m_file(desktop.folder() + "/clock")
    {
        m_written =
            PinwellHome::write(m_file, moment.toUTC().toString("yyyy-MM-dd hh:mm:ss").toLatin1());
    }
    bool written() const { return m_written; }
    // Starts the program with its clock in the journey's hand.
    ServiceProcess& launchPinwell(PrivateDesktop& desktop) const
    {
        QStringList environment{"LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                                "FAKETIME_TIMESTAMP_FILE=" + m_file, "FAKETIME_NO_CACHE=1",
                                "FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC"};
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer refuses to start when another library is preloaded before it.
        environment << "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") +
                           ":verify_asan_link_order=0";
#endif
        return desktop.launch("pinwell", "/usr/bin/env", environment << PINWELL_PROGRAM);
    }
    // Lets the clock run on from within the second that starts at `moment`: an offset in whole
    // seconds from the real clock (a negative one rounds up, a positive one down).
    bool runFrom(const QDateTime& moment) const
    {
        const qint64 offset = QDateTime::currentDateTimeUtc().secsTo(moment);
        return PinwellHome::write(m_file, (offset < 0 ? "" : "+") + QByteArray::number(offset));
    }

private:
    QString m_file;
    bool m_written = false;
};

// Right-clicks the first card, once the grid shows it and rests, and chooses `item` from its
// menu. A click that a busy window lets pass opens no menu: the person clicks again, waiting
// longer each time.
bool chooseFromFirstCard(PrivateDesktop& desktop, ServiceProcess& pinwell, const AtspiNode& window,
                         const QString& item)
{
    const auto grid = window.waitFor("list");
    const auto area = grid && grid->waitFor("list item") ? settledExtents(*grid) : std::nullopt;
    const auto application = desktop.accessibility().application(pinwell.pid());
    if (!area || !application)
        return false;
    for (const auto wait : {3s, 5s, 10s}) {
        desktop.input().click(area->topLeft() + QPoint(80, 80), MouseButton::right);
        const auto entry = waitShowing(*application, "menu item", item, wait);
        const auto place = entry ? settledExtents(*entry) : std::nullopt;
        if (place) {
            desktop.input().click(place->center());
            return true;
        }
    }
    return false;
}

// Where `capture` shows a light plate: a solid block of light pixels, which no text on the dark
// window makes.
std::optional<QPoint> lightPlate(const QImage& capture)
{
    constexpr int side = 4;
    for (int y = 0; y + side <= capture.height(); ++y)
        for (int x = 0; x + side <= capture.width(); ++x) {
            bool light = true;
            for (int dy = 0; dy < side && light; ++dy)
                for (int dx = 0; dx < side && light; ++dx)
                    light = qGray(capture.pixel(x + dx, y + dy)) >= 215;
            if (light)
                return QPoint(x, y);
        }
    return std::nullopt;
}

// Chooses `item` from the menu of the first cue on screen (defined with the later journeys).
bool chooseFromShownList(PrivateDesktop& desktop, ServiceProcess& pinwell, const AtspiNode& window,
                         const QString& opens, const QString& item);

} // namespace

// One journey's run: a private desktop with the first start done and `cues` saved, the program
// started on it, and the dashboard's window once it is open. The program is asked to end at the
// close of each journey, and must end cleanly.
class DashboardJourney : public ::testing::Test {
protected:
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> window;

    void TearDown() override
    {
        if (pinwell && pinwell->isRunning())
            quit();
    }
    // Starts the desktop with the first start done; the cues are left to the journey.
    bool prepare()
    {
        if (!desktop.start())
            return false;
        writeFinishedOnboarding(desktop.home());
        return true;
    }
    // Starts the program (through `launch` when the journey needs its own start) and opens the
    // dashboard; false when either fails.
    // The dashboard window's title in the program's language.
    QString dashboardTitle = QStringLiteral("Pinwell Dashboard");
    bool open(const std::function<ServiceProcess&()>& launch = {})
    {
        pinwell = launch ? &launch() : &desktop.launchPinwell();
        window = openDashboard(desktop, *pinwell, dashboardTitle);
        return window.has_value();
    }
    std::string log() const { return pinwell ? pinwell->logTail().toStdString() : std::string(); }
    // How many cues the cue file holds now.
    qsizetype savedCount() const
    {
        return storedCues(desktop.home()).value_or(QJsonArray()).size();
    }
    // Opens the first shown cue's details from its menu, in `language`, finds every text of the
    // sheet plain, keeps its picture as `picture` and closes it.
    void expectPlainDetailsSheet(AppLanguage language, const QString& picture)
    {
        ASSERT_TRUE(chooseFromShownList(desktop, *pinwell, *window,
                                        test::lookupIn(language, "Opens the full cue in Details"),
                                        test::lookupIn(language, "Details")));
        const auto application = desktop.accessibility().application(pinwell->pid());
        ASSERT_TRUE(application);
        const auto sheet = application->waitForWindow(test::lookupIn(language, "Cue details"));
        ASSERT_TRUE(sheet) << log();
        EXPECT_EQ(markedUpTexts(*sheet), QStringList());
        keepScreenshot(desktop, picture);
        desktop.input().pressChord("Escape");
    }
    // Two website cues, one whose site (`iconHost`) has its icon waiting in the icon cache as
    // `iconFile`: its card draws that icon on a light plate at the card's leading edge, while
    // the other card has no plate.
    void expectSiteIconOnItsPlate(AppLanguage language, const QString& picture,
                                  const QString& iconHost = QStringLiteral("example.com"),
                                  const QString& iconFile = QStringLiteral("example.com.icon"))
    {
        ASSERT_TRUE(prepare());
        if (language != AppLanguage::en) {
            platform::UserDefaults::openFile(desktop.home().settingsFile())
                ->setString("sandbox.language", rawValue(language));
            dashboardTitle = test::lookupIn(language, "Pinwell Dashboard");
        }
        QList<Continuation> cues;
        for (const QString& host : {iconHost, QStringLiteral("example.org")}) {
            Continuation cue = cueAtApplication({}, {}, ContinuationPayload::note("Check " + host),
                                                5 + int(cues.size()));
            cue.id = QUuid::createUuid();
            cue.context.applicationId.reset();
            cue.context.applicationName.reset();
            cue.context.urlString = "https://" + host + "/";
            cue.wakeScope = PinWellScope::website;
            cue.contextKey = contextKey(cue.context, PinWellScope::website);
            cues.append(cue);
        }
        PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode(cues, {}));
        QDir().mkpath(desktop.home().dataFolder() + "/PlaceIcons");
        PinwellHome::write(desktop.home().dataFolder() + "/PlaceIcons/" + iconFile,
                           test::blackRingPng());
        ASSERT_TRUE(open()) << log();

        // A card and the line under it that names its place.
        const auto cardOf = [&](const QString& summary) -> std::optional<QRect> {
            for (const AtspiNode& card : window->findAll("list item"))
                if (card.name().contains(summary) && card.has(AtspiState::showing))
                    if (const auto area = card.screenExtents())
                        return area->adjusted(0, 0, 0, 40);
            return std::nullopt;
        };
        std::optional<QRect> withIcon;
        std::optional<QRect> without;
        ASSERT_TRUE(waitUntil([&] {
            withIcon = cardOf("Check " + iconHost);
            without = cardOf("Check example.org");
            return withIcon && without;
        })) << log();
        std::optional<QPoint> plate;
        EXPECT_TRUE(waitUntil([&] {
            return (plate = lightPlate(desktop.capture(*withIcon))).has_value();
        })) << "no light plate in the card of the site with an icon";
        EXPECT_FALSE(lightPlate(desktop.capture(*without))) << "a plate without an icon";
        if (plate) {
            const bool leading = language == AppLanguage::ar ? plate->x() > withIcon->width() / 2
                                                             : plate->x() < withIcon->width() / 2;
            EXPECT_TRUE(leading) << "the plate is not at the card's leading edge";
        }
        keepScreenshot(desktop, picture);
    }
    void quit()
    {
        pinwell->sendSignal(SIGTERM);
        EXPECT_EQ(pinwell->waitForEnd(5s), ProcessEnd::exited(0)) << log();
    }
};

// Journey 1: ten thousand cues; the dashboard opens, goes to the end of the grid and stays
// responsive, and a search narrows the list and its count.
TEST_F(DashboardJourney, tenThousandCuesOpenScrollAndSearch)
{
    ASSERT_TRUE(prepare());
    writeManyCues(desktop.home(), 10'000);
    ASSERT_TRUE(open()) << log();
    ASSERT_TRUE(window->waitFor("label", "10000 cues")) << log();

    const auto grid = window->find("list");
    ASSERT_TRUE(grid);
    const auto area = grid->screenExtents();
    ASSERT_TRUE(area);
    // The margin beside the cards takes the keyboard focus without opening a card.
    desktop.input().click(QPoint(area->left() + 6, area->center().y()));
    ASSERT_TRUE(desktop.input().pressChord("Ctrl+End"));
    // Still answering: the search button responds at once after the jump to the end.
    // Ten thousand cards are many elements to walk: the search box is found by its name first.
    const auto searchBox = window->waitFor("filler", "Search");
    ASSERT_TRUE(searchBox);
    const auto search = searchBox->find("push button", "Search cues");
    ASSERT_TRUE(search);
    keepScreenshot(desktop, "dashboard-grid-end.png");
    const auto button = search->screenExtents();
    ASSERT_TRUE(button);
    // The field opens with the keyboard focus in it; a person types once the caret is there,
    // and sees the word in the field before going on.
    desktop.input().click(button->center());
    std::optional<AtspiNode> field;
    ASSERT_TRUE(waitUntil([&] {
        field = searchBox->find("text", "Search cues");
        return field && field->has(AtspiState::focused);
    })) << log();
    desktop.input().type("pricing");
    ASSERT_TRUE(waitUntil([&] { return field->text() == "pricing"; }))
        << "the field reads \"" << field->text().toStdString() << "\"";
    // Without the information panel the grid has room for more columns.
    const auto hide = window->find("push button", "Hide information");
    ASSERT_TRUE(hide);
    ASSERT_TRUE(hide->press());
    EXPECT_TRUE(window->waitFor("label", "200 cues")) << log();
    keepScreenshot(desktop, "dashboard-grid-search.png");
    const auto list = window->find("push button", "List view");
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->press());
    ASSERT_TRUE(waitUntil([&] {
        const auto sort = window->find("push button", "Sort by saved date");
        return sort && sort->has(AtspiState::showing);
    })) << log();
    keepScreenshot(desktop, "dashboard-table.png");
    // With the information panel back, the narrower table still shows whole dates.
    const auto show = window->find("push button", "Show information");
    ASSERT_TRUE(show);
    ASSERT_TRUE(show->press());
    ASSERT_TRUE(window->waitFor("push button", "Hide information")) << log();
    keepScreenshot(desktop, "dashboard-table-information.png");
    EXPECT_TRUE(pinwell->isRunning());
}

// Journey 2: a card is deleted with Undo offered, Ctrl+Z brings it back, also after the bar
// has gone; in Recently Deleted a deletion asks first and then removes the cue for good.
TEST_F(DashboardJourney, deleteUndoAndDeletePermanently)
{
    ASSERT_TRUE(prepare());
    writeCues(desktop.home(), 3);
    ASSERT_TRUE(open()) << log();
    ASSERT_TRUE(window->waitFor("label", "3 cues"));

    ASSERT_TRUE(chooseFromFirstCard(desktop, *pinwell, *window, "Delete Cue"));
    const auto undoShown = [&] {
        const auto undo = window->find("push button", "Undo deletion");
        return undo && undo->has(AtspiState::showing);
    };
    ASSERT_TRUE(waitUntil(undoShown)) << log();
    ASSERT_TRUE(waitUntil([&] { return savedCount() == 2; }));
    desktop.input().pressChord("Ctrl+z");
    EXPECT_TRUE(waitUntil([&] { return savedCount() == 3; })) << log();

    ASSERT_TRUE(chooseFromFirstCard(desktop, *pinwell, *window, "Delete Cue"));
    ASSERT_TRUE(waitUntil([&] { return savedCount() == 2; }));
    // The bar goes after six seconds; Undo stays available through Ctrl+Z.
    EXPECT_TRUE(waitUntil([&] { return !undoShown(); }, 10s));
    desktop.input().pressChord("Ctrl+z");
    EXPECT_TRUE(waitUntil([&] { return savedCount() == 3; })) << log();

    ASSERT_TRUE(chooseFromFirstCard(desktop, *pinwell, *window, "Delete Cue"));
    ASSERT_TRUE(waitUntil([&] { return savedCount() == 2; }));
    const QString gone = "Cue 3"; // the newest card comes first
    ASSERT_FALSE(dataFilesHolding(desktop.home(), gone).isEmpty());
    const auto recovery = window->waitFor("push button", "Recently Deleted, 1");
    ASSERT_TRUE(recovery);
    ASSERT_TRUE(recovery->press());
    ASSERT_TRUE(window->waitFor("label", "1 cue"));
    ASSERT_TRUE(chooseFromFirstCard(desktop, *pinwell, *window, "Delete permanently"));
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    // The question's own button: the card under the pointer has a delete button of that name.
    const auto question = application->waitForWindow("Delete this cue permanently?");
    ASSERT_TRUE(question) << log();
    const auto confirm = question->waitFor("push button", "Delete permanently");
    ASSERT_TRUE(confirm) << log();
    EXPECT_FALSE(dataFilesHolding(desktop.home(), gone).isEmpty()); // asked first
    ASSERT_TRUE(confirm->press());
    EXPECT_TRUE(waitUntil([&] { return dataFilesHolding(desktop.home(), gone).isEmpty(); }))
        << "still held in " << dataFilesHolding(desktop.home(), gone).join(", ").toStdString()
        << "\n"
        << log();
}

// Journey 3: Ctrl+K, "pause" and Return pause the program, and the tray then offers Resume;
// Ctrl+Shift+K opens nothing.
TEST_F(DashboardJourney, thePalettePausesThePinwell)
{
    ASSERT_TRUE(prepare());
    writeCues(desktop.home(), 2);
    ASSERT_TRUE(open()) << log();
    ASSERT_TRUE(window->waitFor("label", "2 cues"));
    const auto paletteField = [&] {
        const auto field = window->find("text", "Search cues and actions");
        return field && field->has(AtspiState::showing);
    };
    desktop.input().pressChord("Ctrl+Shift+k");
    EXPECT_FALSE(waitUntil(paletteField, 1s));
    ASSERT_TRUE(window->find("push button", "All, 2"));
    desktop.input().pressChord("Ctrl+k");
    ASSERT_TRUE(waitUntil(paletteField)) << log();
    // While the palette is open, a screen reader reaches only the palette.
    EXPECT_TRUE(waitUntil([&] { return !window->find("push button", "All, 2"); })) << log();
    desktop.input().type("pause");
    ASSERT_TRUE(waitUntil([&] {
        const auto field = window->find("text", "Search cues and actions");
        return field && field->text() == QStringLiteral("pause");
    }));
    keepScreenshot(desktop, "dashboard-palette.png");
    desktop.input().pressChord("Return");
    EXPECT_TRUE(waitUntil([&] { return storedBool(desktop.home(), "preferences.paused") == true; }))
        << log();
    EXPECT_TRUE(waitUntil([&] { return window->find("push button", "All, 2").has_value(); }));
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    const auto resume = openTrayMenuAt(desktop, pinwell->pid(), *application, "Resume Pinwell");
    EXPECT_TRUE(resume) << log();
    desktop.input().pressChord("Escape");
    // The program is asked to end only once the menu has closed, as after a person's Escape:
    // key events still queued at the end would be left undelivered (and unfreed).
    EXPECT_TRUE(waitUntil([&] {
        const auto item = application->find("menu item", "Resume Pinwell");
        return !item || !item->has(AtspiState::showing);
    })) << log();
}

// Journey 4: oldest first is kept across a restart; Ctrl with the wheel over the grid zooms,
// and the zoom's percentage goes away 1.1 seconds later.
TEST_F(DashboardJourney, oldestFirstSurvivesARestartAndCtrlWheelZooms)
{
    ASSERT_TRUE(prepare());
    writeCues(desktop.home(), 3);
    ASSERT_TRUE(open()) << log();
    const auto sort = window->waitFor("button menu", "Sort cues");
    ASSERT_TRUE(sort);
    const auto sortArea = sort->screenExtents();
    ASSERT_TRUE(sortArea);
    desktop.input().click(sortArea->center());
    const auto application = desktop.accessibility().application(pinwell->pid());
    const auto oldest = application->waitFor("menu item", "Oldest first");
    ASSERT_TRUE(oldest);
    const auto item = oldest->screenExtents();
    ASSERT_TRUE(item);
    desktop.input().click(item->center());
    ASSERT_TRUE(waitUntil([&] {
        return platform::UserDefaults::openFile(desktop.home().settingsFile())
                   ->stringValue("preferences.dashboardSort") == QStringLiteral("oldest");
    }));
    quit();

    ASSERT_TRUE(open()) << log();
    const auto grid = window->waitFor("list");
    ASSERT_TRUE(grid);
    // The oldest cue comes first, read as a card: its kind, its text and its status.
    EXPECT_TRUE(waitUntil([&] {
        const QList<AtspiNode> cards = grid->children();
        return !cards.isEmpty() && cards.first().name() == QStringLiteral("Note, Cue 1, Waiting");
    })) << log();

    const auto area = grid->screenExtents();
    ASSERT_TRUE(area);
    const auto percentage = [&] {
        const auto slider = window->find("slider", "Grid zoom");
        return slider && slider->has(AtspiState::showing);
    };
    EXPECT_FALSE(percentage());
    ASSERT_TRUE(desktop.input().scroll(area->center(), 3, "Ctrl"));
    ASSERT_TRUE(waitUntil(percentage)) << log();
    ASSERT_TRUE(window->waitFor("label", "82%")); // cards of 170 + 310 x 0.06 points, of 230
    desktop.input().warpPointer(area->topLeft() - QPoint(40, 40));
    EXPECT_TRUE(waitUntil([&] { return !percentage(); }, 3s));
}

// Journey 5: a reminder due yesterday evening moves from Due today to Overdue at local
// midnight, without waiting for the minute's tick. The program's clock stands a second before
// midnight until the dashboard shows the reminder due today, then runs on past midnight.
TEST_F(DashboardJourney, aReminderBecomesOverdueAtMidnight)
{
    ASSERT_TRUE(prepare());
    const QDateTime evening(QDate(2026, 1, 5), QTime(20, 0), Qt::UTC);
    Continuation cue;
    cue.context.applicationId = QStringLiteral("org.gnome.TextEditor");
    cue.context.applicationName = QStringLiteral("Text Editor");
    cue.context.createdAt = evening.addDays(-1);
    cue.wakeScope = PinWellScope::application;
    cue.contextKey = contextKey(cue.context, PinWellScope::application);
    cue.payload = ContinuationPayload::note(QStringLiteral("Call back"));
    cue.createdAt = evening.addDays(-1);
    cue.noteReminderAt = evening;
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({cue}, {}));

    const QDateTime lastSecond(QDate(2026, 1, 5), QTime(23, 59, 59), Qt::UTC);
    const HeldClock clock(desktop, lastSecond);
    ASSERT_TRUE(clock.written());
    ASSERT_TRUE(open([&]() -> ServiceProcess& { return clock.launchPinwell(desktop); })) << log();
    ASSERT_TRUE(window->waitFor("push button", "Due today, 1")) << log();
    EXPECT_TRUE(window->find("push button", "Overdue, 0"));

    ASSERT_TRUE(clock.runFrom(lastSecond));
    EXPECT_TRUE(waitUntil([&] { return window->find("push button", "Overdue, 1").has_value(); }))
        << log();
    EXPECT_TRUE(window->find("push button", "Due today, 0"));
}

// Journey 6: in Arabic the sidebar stands on the right.
TEST_F(DashboardJourney, arabicPutsTheSidebarOnTheRight)
{
    ASSERT_TRUE(prepare());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "ar");
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore arabic(*defaults);
    arabic.setSelection(AppLanguage::ar);
    dashboardTitle = arabic.lookup("Pinwell Dashboard");
    writeCues(desktop.home(), 3);
    ASSERT_TRUE(open()) << log();
    const auto frame = window->screenExtents();
    ASSERT_TRUE(frame);
    // The sidebar's rows are read with their counts in Arabic-Indic digits after the Arabic
    // comma: "All\u060C \u0663".
    const auto all = window->waitFor("push button");
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& row : window->findAll("push button"))
            if (row.name().endsWith(QString(QChar(0x060C)) + QStringLiteral(" ") + QChar(0x0663))) {
                const auto area = row.screenExtents();
                return area && area->center().x() > frame->center().x();
            }
        return false;
    })) << log();
    // The count over the list is written in Arabic-Indic digits: three is "\u0663".
    EXPECT_TRUE(waitUntil([&] {
        for (const AtspiNode& label : window->findAll("label"))
            if (label.name().contains(QChar(0x0663)))
                return true;
        return false;
    })) << log();
    keepScreenshot(desktop, "dashboard-arabic.png");
}

// Journey: in Arabic every number the dashboard gives assistive technology, in the grid and in
// the list (the sidebar's counts, the number of cues, the zoom, the rows' dates and reminders),
// is written in the Arabic-Indic digits the screen shows, never in ASCII digits.
TEST_F(DashboardJourney, inArabicEveryNumberIsReadInTheDigitsTheScreenShows)
{
    ASSERT_TRUE(prepare());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "ar");
    dashboardTitle = test::lookupIn(AppLanguage::ar, "Pinwell Dashboard");
    QList<Continuation> cues;
    for (const char* text : {"Call the bank", "Water the plants", "Renew the passport"}) {
        Continuation cue = cueAtApplication(
            QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
            ContinuationPayload::note(QString::fromUtf8(text)), 3 + 70 * int(cues.size()));
        cues.append(cue);
    }
    cues[2].noteReminderAt = QDateTime::currentDateTimeUtc().addDays(1);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode(cues, {}));
    ASSERT_TRUE(open()) << log();
    const auto asciiDigits = [&] {
        QStringList found;
        std::function<void(const AtspiNode&, int)> walk = [&](const AtspiNode& node, int depth) {
            for (const QString& text : {node.name(), node.description()})
                if (std::any_of(text.begin(), text.end(),
                                [](QChar c) { return c >= u'0' && c <= u'9'; }))
                    found << node.role() + QStringLiteral(" '") + text + u'\'';
            if (depth < 40)
                for (const AtspiNode& child : node.children())
                    walk(child, depth + 1);
        };
        walk(*window, 0);
        return found;
    };
    ASSERT_TRUE(waitUntil([&] { return window->findAll("list item").size() >= 3; })) << log();
    EXPECT_EQ(asciiDigits(), QStringList()) << "in the grid";
    const auto list = window->find("push button", test::lookupIn(AppLanguage::ar, "List view"));
    ASSERT_TRUE(list && list->press()) << log();
    ASSERT_TRUE(waitUntil([&] {
        const auto sort =
            window->find("push button", test::lookupIn(AppLanguage::ar, "Sort by saved date"));
        return sort && sort->has(AtspiState::showing);
    })) << log();
    EXPECT_EQ(asciiDigits(), QStringList()) << "in the list";
    keepScreenshot(desktop, "dashboard-table-ar.png");
}

// A site's icon from the icon cache stands on its light plate in the site's card, at the card's
// leading edge in English and in Arabic.
TEST_F(DashboardJourney, aCachedSiteIconStandsOnItsLightPlateInTheCard)
{
    expectSiteIconOnItsPlate(AppLanguage::en, "dashboard-site-icon.png");
}

TEST_F(DashboardJourney, inArabicACachedSiteIconStandsOnItsPlateAtTheRight)
{
    expectSiteIconOnItsPlate(AppLanguage::ar, "dashboard-site-icon-ar.png");
}

// A site with an international name finds the icon kept for it, which the cache keeps under the
// name's ASCII form.
TEST_F(DashboardJourney, anInternationalSiteFindsItsCachedIcon)
{
    expectSiteIconOnItsPlate(AppLanguage::en, "dashboard-site-icon-idn.png",
                             QStringLiteral("münchen.de"),
                             QStringLiteral("xn--mnchen-3ya.de.icon"));
}

// Journey 7: the sidebar toggle at the window's top corner slides the sidebar out of the window:
// the content moves through the places between to the window's edge and ends there; a second
// press brings everything back to where it was.
TEST_F(DashboardJourney, theSidebarSlidesOutAndBackIntoPlace)
{
    ASSERT_TRUE(prepare());
    writeCues(desktop.home(), 3);
    ASSERT_TRUE(open()) << log();
    const auto count = window->waitFor("label", "3 cues");
    ASSERT_TRUE(count);
    const auto frame = window->screenExtents();
    const auto start = count->screenExtents();
    const auto toggle = window->find("push button", "Show or hide sidebar");
    ASSERT_TRUE(frame && start && toggle);
    const auto sidebarShown = [&] {
        const auto all = window->find("push button", "All, 3");
        return all && all->has(AtspiState::showing);
    };
    ASSERT_TRUE(sidebarShown());
    // The sidebar's own strip of the window, as the person sees it, from the Type rows down
    // (the chosen library's row above may lose the keyboard focus on the way).
    const auto typeRow = window->find("push button", "Note, 3");
    const auto typeArea = typeRow ? typeRow->screenExtents() : std::nullopt;
    ASSERT_TRUE(typeArea);
    const QRect strip(frame->left(), typeArea->top(), 280, frame->bottom() - 40 - typeArea->top());
    const QImage before = desktop.capture(strip);

    // Follows the count beside the title until it stands `shift` points from where it began,
    // and answers the places it passed on the way.
    const auto follow = [&](int shift) {
        QList<int> places;
        waitUntil([&] {
            const auto at = count->screenExtents();
            if (at && (places.isEmpty() || places.last() != at->x()))
                places.append(at->x());
            return at && at->x() == start->x() + shift;
        });
        return places;
    };
    const auto between = [](const QList<int>& places, int from, int to) {
        return std::any_of(places.cbegin(), places.cend(), [&](int x) {
            return x > std::min(from, to) + 8 && x < std::max(from, to) - 8;
        });
    };
    // The sidebar's 280 points go; the header's title then starts 160 points in, not 28.
    const int shift = -280 + (160 - 28);
    ASSERT_TRUE(toggle->press());
    const QList<int> out = follow(shift);
    ASSERT_EQ(out.last(), start->x() + shift) << log();
    EXPECT_TRUE(between(out, start->x(), start->x() + shift)) << out.size();
    EXPECT_TRUE(waitUntil([&] { return !sidebarShown(); })) << log();
    EXPECT_NE(desktop.capture(strip), before); // the content now fills the sidebar's strip
    keepScreenshot(desktop, "dashboard-sidebar-hidden.png");

    ASSERT_TRUE(toggle->press());
    const QList<int> back = follow(0);
    ASSERT_EQ(back.last(), start->x()) << log();
    EXPECT_TRUE(between(back, start->x() + shift, start->x())) << back.size();
    ASSERT_TRUE(waitUntil(sidebarShown)) << log();
    // Settled, the sidebar stands exactly where it stood before.
    EXPECT_TRUE(waitUntil([&] { return desktop.capture(strip) == before; }, 3s));
}

namespace {

// How many pixels of `image` are brighter than `level` (grey).
int brightPixels(const QImage& image, int level)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) > level;
    return count;
}

// The dashboard's own X window.
std::optional<xcb_window_t> dashboardWindow(PrivateDesktop& desktop, qint64 pid)
{
    for (const PillWindow& w : windowsOfProcess(desktop.x(), pid))
        if (desktop.x().title(w.window) == QStringLiteral("Pinwell Dashboard"))
            return w.window;
    return std::nullopt;
}

} // namespace

// Journey 8: shrunk to its smallest, 760 by 480, the dashboard's sidebar scrolls: the Reminder
// rows below its fold come into view under the wheel and as the keyboard reaches them, and the
// Settings row stays at the sidebar's foot, where the keyboard reaches it too and opens Settings.
TEST_F(DashboardJourney, theSidebarScrollsAtTheSmallestSize)
{
    ASSERT_TRUE(prepare());
    writeCues(desktop.home(), 3);
    ASSERT_TRUE(open()) << log();
    const auto x11 = dashboardWindow(desktop, pinwell->pid());
    ASSERT_TRUE(x11);
    const auto frame = window->screenExtents();
    ASSERT_TRUE(frame);
    desktop.placeWindow(*x11, QRect(frame->topLeft(), QSize(600, 400)));
    ASSERT_TRUE(waitUntil([&] {
        const auto now = window->screenExtents();
        return now && now->size() == QSize(760, 480);
    })) << "the window stops at its smallest size, not "
        << window->screenExtents().value_or(QRect()).width() << " by "
        << window->screenExtents().value_or(QRect()).height();

    const auto upcoming = window->waitFor("push button", "Upcoming, 0");
    const auto settings = window->waitFor("push button", "Settings");
    ASSERT_TRUE(upcoming && settings);
    // Below the fold: the row lies past the top of the Settings row.
    const auto inView = [&] {
        const auto row = upcoming->screenExtents();
        const auto foot = settings->screenExtents();
        return row && foot && row->bottom() < foot->top();
    };
    ASSERT_TRUE(waitUntil([&] { return !inView(); })) << "cut off before the sidebar scrolls";
    const auto footArea = settings->screenExtents();
    const auto smallest = window->screenExtents();
    ASSERT_TRUE(footArea && smallest && smallest->contains(*footArea)) << "Settings stays in sight";
    keepScreenshot(desktop, "dashboard-smallest.png");

    // The wheel over the sidebar brings the row into view; a click on it chooses it.
    const auto all = window->find("push button", "All, 3");
    const auto allArea = all ? all->screenExtents() : std::nullopt;
    ASSERT_TRUE(allArea);
    ASSERT_TRUE(desktop.input().scroll(allArea->center(), -6));
    ASSERT_TRUE(waitUntil(inView)) << log();
    const auto row = upcoming->screenExtents();
    ASSERT_TRUE(row);
    desktop.input().click(row->center());
    EXPECT_TRUE(window->waitFor("label", "Upcoming")) << "the header names the chosen filter";
    keepScreenshot(desktop, "dashboard-smallest-scrolled.png");

    // Back to the top; then the keyboard walks down the rows and the sidebar follows it.
    ASSERT_TRUE(desktop.input().scroll(allArea->center(), 6));
    ASSERT_TRUE(waitUntil([&] { return !inView(); }));
    const auto first = window->find("push button", "All, 3");
    ASSERT_TRUE(first && first->grabFocus());
    ASSERT_TRUE(waitUntil([&] { return first->has(AtspiState::focused); }));
    const auto reached = [&](const AtspiNode& node) {
        for (int presses = 0; presses < 30; ++presses) {
            if (waitUntil([&] { return node.has(AtspiState::focused); }, 300ms))
                return true;
            desktop.input().pressChord("Tab");
        }
        return false;
    };
    ASSERT_TRUE(reached(*upcoming)) << log();
    EXPECT_TRUE(waitUntil(inView)) << "the focused row is scrolled into view";
    ASSERT_TRUE(reached(*settings)) << log();
    desktop.input().pressChord("space");
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    EXPECT_TRUE(application->waitForWindow("Pinwell Settings")) << log();
}

// Journey 9: every control of the dashboard is found and named through AT-SPI, the painted ones
// of the cards and rows too: a card's delete button (while the pointer is over the card), a
// row's actions button, the sort button of the table; cards and rows say what choosing them does.
TEST_F(DashboardJourney, everyControlIsReachableAndNamed)
{
    ASSERT_TRUE(prepare());
    writeCues(desktop.home(), 3);
    ASSERT_TRUE(open()) << log();
    ASSERT_TRUE(window->waitFor("label", "3 cues"));
    const auto unnamed = [&] {
        QStringList found;
        for (const QString role : {"push button", "toggle button", "check box", "slider"})
            for (const AtspiNode& control : window->findAll(role))
                if (control.has(AtspiState::showing) && control.name().trimmed().isEmpty())
                    found.append(control.describe());
        return found;
    };
    EXPECT_EQ(unnamed(), QStringList()) << "every control has a name";

    const auto grid = window->find("list");
    ASSERT_TRUE(grid);
    const QList<AtspiNode> cards = grid->children();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_TRUE(cards.first().description().endsWith("Opens the full cue in Details"))
        << cards.first().description();
    // The delete button comes with the pointer over the card.
    EXPECT_FALSE(window->find("push button", "Delete cue"));
    const auto card = cards.first().screenExtents();
    ASSERT_TRUE(card);
    const auto remove = hoverUntilShowing(desktop, *window, card->center(), "Delete cue");
    ASSERT_TRUE(remove) << log();
    EXPECT_EQ(unnamed(), QStringList()) << "the card's buttons are named too";
    ASSERT_TRUE(remove->press());
    EXPECT_TRUE(waitUntil([&] { return savedCount() == 2; })) << log();

    const auto list = window->find("push button", "List view");
    ASSERT_TRUE(list && list->press());
    const auto sort = window->waitFor("push button", "Sort by saved date");
    ASSERT_TRUE(sort) << log();
    // The table's list is the one on screen; the grid's stays in the window, hidden.
    std::optional<AtspiNode> table;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& list : window->findAll("list"))
            if (list.has(AtspiState::showing))
                table = list;
        return table.has_value();
    }));
    const QList<AtspiNode> rows = table->children();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first().description(), QStringLiteral("Opens the full cue in Details"));
    const auto rowArea = rows.first().screenExtents();
    ASSERT_TRUE(rowArea);
    desktop.input().movePointer(rowArea->center());
    // The row under the pointer names its actions button.
    std::optional<AtspiNode> actions;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& button : window->findAll("push button"))
            if (button.has(AtspiState::showing) &&
                (button.name() == "Cue actions: Cue 2" || button.name() == "Cue actions: Cue 1"))
                actions = button;
        return actions.has_value();
    })) << log();
    EXPECT_EQ(unnamed(), QStringList()) << "the row's actions button is named";
    ASSERT_TRUE(actions->press());
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    EXPECT_TRUE(application->waitFor("menu item", "Details")) << log();
    desktop.input().pressChord("Escape");
    EXPECT_TRUE(waitUntil([&] {
        const auto item = application->find("menu item", "Details");
        return !item || !item->has(AtspiState::showing);
    }));

    // The sort button turns the order.
    ASSERT_TRUE(sort->press());
    EXPECT_TRUE(waitUntil([&] {
        return platform::UserDefaults::openFile(desktop.home().settingsFile())
                   ->stringValue("preferences.dashboardSort") == QStringLiteral("oldest");
    })) << log();
    keepScreenshot(desktop, "dashboard-table-oldest.png");
}

// Journey 10: the dashboard in English, German, Japanese and Arabic, in the table with the
// information panel on a note with a reminder: its dates are written as each language writes
// them, in the rows and in the panel.
class DashboardLanguageJourney : public DashboardJourney,
                                 public ::testing::WithParamInterface<AppLanguage> {};

TEST_P(DashboardLanguageJourney, datesAreWrittenInTheLanguagesOwnForm)
{
    const QString code = rawValue(GetParam());
    // The names a person reads in this language.
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    language.setSelection(GetParam());

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An evening time: Traditional Chinese names the evening (晚上) apart from the afternoon.
    const QDateTime due(now.date().addDays(3), QTime(21, 47), QTimeZone::utc());
    Continuation reminded = cueAtApplication("org.gnome.TextEditor", "Text Editor",
                                             ContinuationPayload::note("Send the invoice"), 90);
    reminded.noteReminderAt = due;
    reminded.reminderTimeZoneID = QStringLiteral("UTC");
    const QList<Continuation> cues = {
        reminded,
        cueAtApplication("org.mozilla.firefox", "Firefox",
                         ContinuationPayload::link("https://docs.example.org/pricing"), 60 * 26),
        cueAtApplication("org.gnome.Nautilus", "Files",
                         ContinuationPayload::checklist(
                             {ChecklistItem{QUuid::createUuid(), "Pack the cables", false, {}},
                              ChecklistItem{QUuid::createUuid(), "Label the boxes", true, {}}}),
                         60 * 24 * 9)};
    ASSERT_TRUE(prepare());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", code);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode(cues, {}));
    dashboardTitle = language.lookup("Pinwell Dashboard");
    ASSERT_TRUE(open([&]() -> ServiceProcess& {
        return desktop.launch("pinwell", "/usr/bin/env",
                              {"TZ=UTC", QStringLiteral(PINWELL_PROGRAM)});
    })) << log();
    const auto list = window->waitFor("push button", language.lookup("List view"));
    ASSERT_TRUE(list && list->press()) << log();
    // The chosen segment, library row and type filter read as chosen, in every language.
    const auto grid = window->find("push button", language.lookup("Grid view"));
    ASSERT_TRUE(grid);
    EXPECT_TRUE(waitUntil(
        [&] { return list->has(AtspiState::selected) && !grid->has(AtspiState::selected); }));
    const auto row = [&](const char* title, int count) {
        return window->find("push button",
                            language.lookupFilled(QStringLiteral("{0}, {1}"),
                                                  {language.lookup(QString::fromUtf8(title)),
                                                   localizedDigits(count, 1, language)}));
    };
    const auto all = row("All", 3);
    const auto done = row("Done", 0);
    const auto note = row("Note", 1);
    ASSERT_TRUE(all && done && note) << log();
    // At the window's first size every row of the sidebar shows whole above Settings, none cut
    // off by the bottom of its scrolling part.
    const auto settings = window->find("push button", language.lookup("Settings"));
    const auto settingsPlace = settings ? settings->screenExtents() : std::nullopt;
    ASSERT_TRUE(settingsPlace) << log();
    QStringList clipped;
    for (const char* title : {"All", "Waiting", "Later", "Done", "Note", "Checklist", "Link",
                              "File", "Recently Deleted", "Overdue", "Due today", "Upcoming"}) {
        // The row's name up to its count, joined as the language joins them.
        const QString named = language.lookupFilled(
            QStringLiteral("{0}, {1}"), {language.lookup(QString::fromUtf8(title)), QString()});
        std::optional<QRect> place;
        for (const AtspiNode& button : window->findAll("push button"))
            if (button.name().startsWith(named))
                place = button.screenExtents();
        if (!place || place->bottom() >= settingsPlace->top() - 8)
            clipped << named;
    }
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'|').toStdString();
    EXPECT_TRUE(all->has(AtspiState::selected));
    EXPECT_FALSE(done->has(AtspiState::selected));
    EXPECT_FALSE(note->has(AtspiState::checked));
    ASSERT_TRUE(note->press());
    EXPECT_TRUE(waitUntil([&] { return note->has(AtspiState::checked); })) << log();
    ASSERT_TRUE(note->press());
    EXPECT_TRUE(waitUntil([&] { return !note->has(AtspiState::checked); })) << log();
    ASSERT_EQ(desktop
                  .runPinwell({QStringLiteral("pinwell://show?id=") +
                               reminded.id.toString(QUuid::WithoutBraces)})
                  .end,
              ProcessEnd::exited(0));
    // The panel's Reminder row: its state, " · " and the date in the language's own form, its
    // time written as the table's rows write it.
    const QString date =
        localizedDateText(due, QStringLiteral("EEEMMMdyyyyjm"), QTimeZone::utc(), code);
    EXPECT_TRUE(date.contains(localizedShortTime(due, QTimeZone::utc(), language))) << date;
    EXPECT_TRUE(waitUntil([&] {
        for (const AtspiNode& label : window->findAll("label"))
            if (label.name().endsWith(QStringLiteral(" · ") + date))
                return true;
        return false;
    })) << date;
    desktop.input().movePointer(QPoint(1, 1));
    keepScreenshot(desktop, QStringLiteral("dashboard-%1.png").arg(code));
}

INSTANTIATE_TEST_SUITE_P(Scripts, DashboardLanguageJourney,
                         ::testing::Values(AppLanguage::en, AppLanguage::de, AppLanguage::ja,
                                           AppLanguage::traditional, AppLanguage::ar),
                         [](const auto& info) {
                             return rawValue(info.param).remove(u'-').toStdString();
                         });

// Journey 11: a link left without a preview (previews are off at first) shows its address and
// message on its card, not an empty card under its "Link" header. The card's menu is the
// program's dark menu and opens the cue once, as "Details"; the information panel beside the
// list shows the chosen cue only while the search keeps it in the list.
TEST_F(DashboardJourney, aLinkCardShowsWhatItHoldsAndThePanelFollowsTheSearch)
{
    ASSERT_TRUE(prepare());
    const QString address = QStringLiteral("https://garden.example/soil.html");
    Continuation link = cueAtApplication(QStringLiteral("org.chromium.Chromium"),
                                         QStringLiteral("Chromium Web Browser"),
                                         ContinuationPayload::link(address), 1);
    link.linkMessage = QStringLiteral("Read before planting");
    const Continuation note =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note(QStringLiteral("Call the bank")), 5);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({link, note}, {}));
    ASSERT_TRUE(open()) << log();
    ASSERT_TRUE(window->waitFor("label", "2 cues")) << log();

    // The newest card, the link's: its lower part, below the header, carries its text.
    const auto grid = window->find("list");
    ASSERT_TRUE(grid);
    const auto card = grid->find("list item");
    const auto cardArea = card ? card->screenExtents() : std::nullopt;
    ASSERT_TRUE(cardArea) << log();
    const QRect picture(cardArea->left() + 8, cardArea->top() + cardArea->height() / 3,
                        cardArea->width() - 16, cardArea->height() / 2);
    EXPECT_TRUE(waitUntil([&] { return brightPixels(desktop.capture(picture), 150) > 60; }))
        << "the link card shows no address or message";
    keepScreenshot(desktop, "dashboard-link-card.png");

    // The card's menu: dark like the window, with one way to open the cue.
    desktop.input().click(cardArea->center(), MouseButton::right);
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    const auto details = application->waitFor("menu item", "Details");
    ASSERT_TRUE(details) << log();
    EXPECT_FALSE(application->find("menu item", "Cue details"));
    const auto item = details->screenExtents();
    ASSERT_TRUE(item);
    const auto remove = application->find("menu item", "Delete Cue");
    const auto removeArea = remove ? remove->screenExtents() : std::nullopt;
    ASSERT_TRUE(removeArea);
    // The item under the pointer is lit; the one below it shows the menu's own face.
    const QImage face = desktop.capture(removeArea->adjusted(2, 2, -2, -2));
    EXPECT_LT(qGray(face.pixel(face.width() - 3, face.height() / 2)), 80)
        << "the menu is drawn light";
    keepScreenshot(desktop, "dashboard-card-menu.png");
    desktop.input().pressChord("Escape");
    ASSERT_TRUE(waitUntil([&] {
        const auto open = application->find("menu item", "Details");
        return !open || !open->has(AtspiState::showing);
    })) << log();

    // In the list, choosing the row opens the link beside it; a search that leaves only the note
    // empties the panel, and clearing the search brings the link back.
    const auto list = window->find("push button", "List view");
    ASSERT_TRUE(list && list->press());
    ASSERT_TRUE(waitUntil([&] {
        const auto sort = window->find("push button", "Sort by saved date");
        return sort && sort->has(AtspiState::showing);
    })) << log();
    std::optional<QRect> rows;
    for (const AtspiNode& view : window->findAll("list"))
        if (view.has(AtspiState::showing))
            rows = view.screenExtents();
    ASSERT_TRUE(rows) << log();
    const auto panelShowsLink = [&] {
        for (const AtspiNode& label : window->findAll("label"))
            if (label.name().contains(QStringLiteral("Read before planting")) &&
                label.has(AtspiState::showing))
                return true;
        return false;
    };
    desktop.input().click(rows->topLeft() + QPoint(120, 20));
    ASSERT_TRUE(waitUntil(panelShowsLink)) << log();
    ASSERT_TRUE(desktop.runPinwell({"pinwell://search"}).end == ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] {
        const auto field = window->find("text", "Search cues");
        return field && field->has(AtspiState::focused);
    })) << log();
    desktop.input().type("bank");
    ASSERT_TRUE(window->waitFor("label", "1 cue")) << log();
    EXPECT_TRUE(waitUntil([&] { return !panelShowsLink(); })) << log();
    keepScreenshot(desktop, "dashboard-search-panel.png");
    for (int i = 0; i < 4; ++i)
        desktop.input().pressChord("BackSpace");
    ASSERT_TRUE(window->waitFor("label", "2 cues")) << log();
    EXPECT_TRUE(waitUntil(panelShowsLink)) << log();
}

// Journey 12: a cue set aside leaves Later when its time comes, with the dashboard open and
// nothing else changing: the sidebar's Later and Waiting counts follow the clock. The program's
// clock stands a second before the cue's time until the dashboard shows it set aside, then runs
// on. (That the counts change at the very moment, not at a later refresh, the dashboard's unit
// tests hold on a clock of their own.)
TEST_F(DashboardJourney, theLaterCountFollowsTheClockWhenACueComesDue)
{
    ASSERT_TRUE(prepare());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime held = now.addMSecs(-now.time().msec());
    Continuation aside =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note(QStringLiteral("Back after lunch")), 5);
    aside.snoozedUntil = held.addSecs(1);
    const Continuation waiting =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note(QStringLiteral("Call the bank")), 6);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({aside, waiting}, {}));
    const HeldClock clock(desktop, held);
    ASSERT_TRUE(clock.written());
    ASSERT_TRUE(open([&]() -> ServiceProcess& { return clock.launchPinwell(desktop); })) << log();
    const auto shows = [&](const char* name) {
        const auto row = window->find("push button", QString::fromUtf8(name));
        return row && row->has(AtspiState::showing);
    };
    ASSERT_TRUE(waitUntil([&] { return shows("Later, 1") && shows("Waiting, 1"); })) << log();

    ASSERT_TRUE(clock.runFrom(held));
    EXPECT_TRUE(waitUntil([&] { return shows("Later, 0") && shows("Waiting, 2"); }))
        << "the counts stayed as they were after the cue came due\n"
        << log();
}

// Journey 13: a note left for Chromium by the name the terminal knows it by ("chromium") is left
// at the place Chromium's own cues have, under its desktop entry's name, so the place filter
// offers Chromium once.
TEST_F(DashboardJourney, anApplicationIsOnePlaceWhateverNameTheNoteGaveIt)
{
    ASSERT_TRUE(prepare());
    const Continuation page = cueAtApplication(
        QStringLiteral("org.chromium.Chromium"), QStringLiteral("Chromium Web Browser"),
        ContinuationPayload::note(QStringLiteral("Read the garden pages")), 5);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({page}, {}));
    ASSERT_TRUE(open()) << log();
    ASSERT_EQ(desktop
                  .runPinwell({"pinwell://leave?text=when%20I%20open%20chromium%2C%20check%20the%20"
                               "tabs"})
                  .end,
              ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] { return savedCount() == 2; })) << log();
    const auto cues = ContinuationStore::decode(PinwellHome::read(desktop.home().cueFile()));
    ASSERT_TRUE(cues);
    for (const Continuation& cue : cues.value().cues)
        EXPECT_EQ(cue.context.applicationName, QStringLiteral("Chromium Web Browser"))
            << cue.payload.summary(test::englishLanguage()).toStdString();

    ASSERT_TRUE(window->waitFor("label", "2 cues")) << log();
    const auto filter = window->waitFor("button menu", "Filter by place");
    ASSERT_TRUE(filter && filter->press()) << log();
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    ASSERT_TRUE(application->waitFor("menu item", "Chromium Web Browser")) << log();
    int chromiums = 0;
    for (const AtspiNode& item : application->findAll("menu item"))
        chromiums += item.name().contains(QStringLiteral("chromium"), Qt::CaseInsensitive) &&
                             item.has(AtspiState::showing)
                         ? 1
                         : 0;
    EXPECT_EQ(chromiums, 1) << "Chromium is offered under more than one name";

    // The chosen row is read as checked, and only that one: "All places" while none is chosen,
    // then the place chosen from the menu.
    const auto checkedRows = [&] {
        QStringList checked;
        for (const AtspiNode& item : application->findAll("menu item"))
            if (item.has(AtspiState::showing) && item.has(AtspiState::checked))
                checked << item.name();
        return checked;
    };
    EXPECT_EQ(checkedRows(), QStringList{QStringLiteral("All places")}) << log();
    const auto chromium = application->find("menu item", "Chromium Web Browser");
    ASSERT_TRUE(chromium && chromium->press()) << log();
    ASSERT_TRUE(waitUntil([&] { return filter->description().contains("Chromium"); })) << log();
    ASSERT_TRUE(filter->press()) << log();
    EXPECT_TRUE(waitUntil([&] {
        return checkedRows() == QStringList{QStringLiteral("Chromium Web Browser")};
    })) << checkedRows().join(", ").toStdString()
        << log();
    desktop.input().pressChord("Escape");
}

// Journey 14: a cue of three files, read in German: the list names its further files in German
// ("+2 Anhänge"), never in English.
TEST_F(DashboardJourney, theFurtherFilesOfACueAreCountedInTheChosenLanguage)
{
    ASSERT_TRUE(prepare());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "de");
    Continuation files = cueAtApplication(
        QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
        ContinuationPayload::file("plan.txt", desktop.home().path() + "/plan.txt", std::nullopt),
        5);
    files.additionalFileAttachments =
        QList{FileAttachment{QUuid::createUuid(), "notes.txt", desktop.home().path() + "/notes.txt",
                             std::nullopt},
              FileAttachment{QUuid::createUuid(), "costs.txt", desktop.home().path() + "/costs.txt",
                             std::nullopt}};
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({files}, {}));
    dashboardTitle = test::lookupIn(AppLanguage::de, "Pinwell Dashboard");
    ASSERT_TRUE(open()) << log();
    const auto list = window->waitFor("push button", test::lookupIn(AppLanguage::de, "List view"));
    ASSERT_TRUE(list && list->press()) << log();
    QString row;
    EXPECT_TRUE(waitUntil([&] {
        for (const AtspiNode& item : window->findAll("list item"))
            if (item.name().contains(QStringLiteral("plan.txt")))
                row = item.name();
        return row.contains(QStringLiteral("+2 Anhänge"));
    })) << row.toStdString();
    EXPECT_FALSE(row.contains(QStringLiteral("attachment"))) << row.toStdString();
}

// Journey 15: a cue marked done from outside the dashboard (the pill, a `pinwell:` command)
// while its row is on screen: the row shows the new state at once, with no pointer over it.
TEST_F(DashboardJourney, aRowShowsAStateChangedElsewhereAtOnce)
{
    ASSERT_TRUE(prepare());
    const Continuation cue =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note(QStringLiteral("Send the invoice")), 5);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({cue}, {}));
    ASSERT_TRUE(open()) << log();
    const auto list = window->waitFor("push button", "List view");
    ASSERT_TRUE(list && list->press()) << log();
    std::optional<AtspiNode> row;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& item : window->findAll("list item"))
            if (item.name().contains(QStringLiteral("Send the invoice")) &&
                item.has(AtspiState::showing))
                row = item;
        return row.has_value();
    })) << log();
    const auto area = settledExtents(*row);
    ASSERT_TRUE(area);
    desktop.input().movePointer(QPoint(1, 1));
    QImage before;
    waitUntil([&] {
        const QImage previous = before;
        before = desktop.capture(*area);
        return before == previous;
    });

    ASSERT_EQ(desktop
                  .runPinwell({QStringLiteral("pinwell://done?id=") +
                               cue.id.toString(QUuid::WithoutBraces)})
                  .end,
              ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = storedCues(desktop.home());
        return stored && !stored->isEmpty() &&
               stored->first().toObject().contains(QStringLiteral("completedAt"));
    })) << log();
    EXPECT_TRUE(waitUntil([&] { return desktop.capture(*area) != before; }))
        << "the row still shows the cue as waiting";
}

namespace {

// A link left at a page, by its address, for the details sheet and the Arabic cards.
Continuation linkAt(const QString& address, int minutesAgo)
{
    return cueAtApplication(QStringLiteral("org.chromium.Chromium"),
                            QStringLiteral("Chromium Web Browser"),
                            ContinuationPayload::link(address), minutesAgo);
}

// Right-clicks the first cue of the list on screen (a card or a row: an item that says it opens
// the cue, `opens` in the program's language) and chooses `item` from its menu.
bool chooseFromShownList(PrivateDesktop& desktop, ServiceProcess& pinwell, const AtspiNode& window,
                         const QString& opens, const QString& item)
{
    std::optional<QRect> first;
    waitUntil([&] {
        for (const AtspiNode& list : window.findAll("list"))
            if (list.has(AtspiState::showing))
                for (const AtspiNode& cue : list.children())
                    if (cue.description().endsWith(opens) && cue.has(AtspiState::showing)) {
                        first = settledExtents(cue);
                        return first.has_value();
                    }
        return false;
    });
    if (!first)
        return false;
    desktop.input().click(first->center(), MouseButton::right);
    const auto application = desktop.accessibility().application(pinwell.pid());
    const auto entry = application ? waitShowing(*application, "menu item", item) : std::nullopt;
    const auto place = entry ? entry->screenExtents() : std::nullopt;
    if (!place)
        return false;
    desktop.input().click(place->center());
    return true;
}

// The menu item `item` of the pop-up menu that is on screen now, clicked.
bool clickMenuItem(PrivateDesktop& desktop, const AtspiNode& application, const QString& item)
{
    const auto entry = waitShowing(application, "menu item", item);
    const auto place = entry ? entry->screenExtents() : std::nullopt;
    if (!place)
        return false;
    desktop.input().click(place->center());
    return true;
}

} // namespace

// Journey 16: "Details" in a card's menu, and in a row's actions menu, shows the cue in full in
// the details sheet over the dashboard: a link's title, its site with the link glyph, its facts;
// Escape closes it.
TEST_F(DashboardJourney, theDetailsSheetOpensFromACardAndFromTheRowMenu)
{
    ASSERT_TRUE(prepare());
    Continuation link =
        linkAt(QStringLiteral("https://garden.example/soil/planting-guide.html"), 1);
    link.linkMessage = QStringLiteral("Read before planting");
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({link}, {}));
    ASSERT_TRUE(open()) << log();
    ASSERT_TRUE(window->waitFor("label", "1 cue")) << log();
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);

    const auto sheetOpens = [&]() -> std::optional<AtspiNode> {
        const auto sheet = application->waitForWindow(QStringLiteral("Cue details"));
        if (!sheet)
            return std::nullopt;
        // The link's facts, read as the sheet shows them.
        if (!sheet->waitFor("label", "Link cue") || !sheet->find("label", "URL") ||
            !sheet->find("push button", "Open Link"))
            return std::nullopt;
        return sheet;
    };
    ASSERT_TRUE(chooseFromFirstCard(desktop, *pinwell, *window, "Details"));
    const auto sheet = sheetOpens();
    ASSERT_TRUE(sheet) << log();
    EXPECT_EQ(markedUpTexts(*sheet), QStringList()) << "the sheet's texts are plain";
    desktop.input().movePointer(QPoint(1, 1));
    keepScreenshot(desktop, "dashboard-details-sheet.png");
    // Copy Link says so for a moment, then offers itself again.
    const auto copy = sheet->find("push button", "Copy Link");
    ASSERT_TRUE(copy && copy->press());
    EXPECT_TRUE(sheet->waitFor("push button", "Link copied")) << log();
    keepScreenshot(desktop, "dashboard-details-copied.png");
    EXPECT_TRUE(sheet->waitFor("push button", "Copy Link")) << "the label comes back";
    desktop.input().pressChord("Escape");
    ASSERT_TRUE(waitUntil([&] {
        return !application->waitForWindow(QStringLiteral("Cue details"), 200ms).has_value();
    })) << "Escape closes the sheet";

    // The row's actions button offers the same.
    const auto list = window->find("push button", "List view");
    ASSERT_TRUE(list && list->press());
    // The table's row: the list on screen is the table's, the grid's stays hidden.
    std::optional<AtspiNode> row;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& shown : window->findAll("list"))
            if (shown.has(AtspiState::showing) && shown.find("list item") &&
                window->find("push button", "Sort by saved date"))
                row = shown.find("list item");
        return row.has_value() && row->description() == "Opens the full cue in Details";
    })) << log();
    const auto rowArea = settledExtents(*row);
    ASSERT_TRUE(rowArea);
    desktop.input().movePointer(rowArea->center());
    std::optional<AtspiNode> actions;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& button : window->findAll("push button"))
            if (button.has(AtspiState::showing) && button.name().startsWith("Cue actions: "))
                actions = button;
        return actions.has_value();
    })) << log();
    ASSERT_TRUE(actions->press());
    ASSERT_TRUE(clickMenuItem(desktop, *application, "Details")) << log();
    EXPECT_TRUE(sheetOpens()) << log();
    desktop.input().pressChord("Escape");
}

namespace {

// What covers the grid for a while: the details sheet chosen from a card's menu, or the cue
// preview a click on the card opens; and where the pointer rests when it goes.
enum class Cover { sheet, preview };
enum class Rest { offTheCards, outsideTheWindow, onTheOtherCard };
struct CoverGoes {
    AppLanguage language;
    Cover cover;
    Rest rest;
    const char* name;
};

void PrintTo(const CoverGoes& goes, std::ostream* out)
{
    *out << goes.name;
}

// Where the button of that name that a person can see is: the window holds one per card, all but
// the hovered card's hidden.
std::optional<QRect> shownButton(const AtspiNode& window, const QString& name)
{
    for (const AtspiNode& button : window.findAll("push button", name))
        if (button.has(AtspiState::showing))
            return button.screenExtents().value_or(QRect());
    return std::nullopt;
}

// Waits until the one delete button a person can see is the one on `card`, or until none shows
// when the pointer rests on no card.
::testing::AssertionResult deleteButtonShowsOnlyOn(const AtspiNode& window, const QString& name,
                                                   const std::optional<QRect>& card)
{
    const bool settled = waitUntil([&] {
        const auto shown = shownButton(window, name);
        return card ? shown && card->contains(*shown) : !shown;
    });
    if (settled)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (card ? "the card under the pointer shows no delete button"
                    : "a card away from the pointer shows its delete button");
}

} // namespace

class DashboardHoverJourney : public DashboardJourney,
                              public ::testing::WithParamInterface<CoverGoes> {};

// The person opens the details sheet from the first card's menu, or the cue preview with a click
// on it, moves the pointer elsewhere and closes what opened with Escape. The grid then shows the
// delete button of the card the pointer rests on (the other card), and none when it rests off
// the cards or outside the window.
TEST_P(DashboardHoverJourney, whenTheSheetOrPreviewGoesTheDeleteButtonIsWhereThePointerIs)
{
    const CoverGoes c = GetParam();
    ASSERT_TRUE(prepare());
    if (c.language != AppLanguage::en) {
        platform::UserDefaults::openFile(desktop.home().settingsFile())
            ->setString("sandbox.language", rawValue(c.language));
        dashboardTitle = test::lookupIn(c.language, "Pinwell Dashboard");
    }
    writeCues(desktop.home(), 2);
    ASSERT_TRUE(open()) << log();
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    const QString deleteCue = test::lookupIn(c.language, "Delete cue");
    const QString coverName =
        test::lookupIn(c.language, c.cover == Cover::sheet ? "Cue details" : "Cue preview");

    const auto grid = window->waitFor("list");
    const auto gridArea = grid && grid->waitFor("list item") ? settledExtents(*grid) : std::nullopt;
    const auto windowArea = window->screenExtents();
    const QList<AtspiNode> cards = grid ? grid->children() : QList<AtspiNode>();
    ASSERT_TRUE(gridArea && windowArea && cards.size() == 2) << log();
    // The card at the grid's top left is the one chosen; the pointer may come to rest on the
    // other one, on the grid's empty space under the row of cards, or beside the window.
    const QPoint chosen = gridArea->topLeft() + QPoint(80, 80);
    const auto firstCard = cards[0].screenExtents();
    const auto otherCard =
        firstCard && firstCard->contains(chosen) ? cards[1].screenExtents() : firstCard;
    ASSERT_TRUE(otherCard);
    const QPoint rest = c.rest == Rest::onTheOtherCard ? otherCard->center()
                        : c.rest == Rest::offTheCards
                            ? QPoint(gridArea->center().x(), gridArea->bottom() - 20)
                            : QPoint(windowArea->right() + 40, windowArea->center().y());
    ASSERT_TRUE(rest.x() < 1900) << "the window leaves no room beside it";

    const auto coverShows = [&](std::chrono::milliseconds wait) {
        return c.cover == Cover::sheet
                   ? application->waitForWindow(coverName, wait).has_value()
                   : waitShowing(*window, QString(), coverName, wait).has_value();
    };
    if (c.cover == Cover::sheet) {
        ASSERT_TRUE(
            chooseFromFirstCard(desktop, *pinwell, *window, test::lookupIn(c.language, "Details")));
        ASSERT_TRUE(coverShows(defaultWait)) << log();
    } else {
        // A click that a busy window let pass (seen at load 25: the card hovered, no cue chosen)
        // is made again, as a person would.
        bool shown = false;
        for (const auto wait : {5s, 10s, 20s}) {
            desktop.input().click(chosen);
            if ((shown = coverShows(wait)))
                break;
        }
        ASSERT_TRUE(shown) << log();
    }
    desktop.input().movePointer(rest);
    // Escape goes to the window that has the keyboard: the sheet once the window manager has
    // made it active.
    const auto keyboard = c.cover == Cover::sheet ? application->waitForWindow(coverName) : window;
    ASSERT_TRUE(keyboard && waitUntil([&] { return keyboard->has(AtspiState::active); })) << log();
    desktop.input().pressChord("Escape");
    ASSERT_TRUE(waitUntil([&] { return !coverShows(200ms); })) << "Escape closes it";

    EXPECT_TRUE(deleteButtonShowsOnlyOn(
        *window, deleteCue, c.rest == Rest::onTheOtherCard ? otherCard : std::optional<QRect>()));
    keepScreenshot(desktop, QStringLiteral("dashboard-hover-after-%1.png").arg(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    WhereThePointerRests, DashboardHoverJourney,
    ::testing::Values(
        CoverGoes{AppLanguage::en, Cover::sheet, Rest::offTheCards, "sheet_en_offTheCards"},
        CoverGoes{AppLanguage::en, Cover::sheet, Rest::outsideTheWindow,
                  "sheet_en_outsideTheWindow"},
        CoverGoes{AppLanguage::en, Cover::sheet, Rest::onTheOtherCard, "sheet_en_onTheOtherCard"},
        CoverGoes{AppLanguage::ar, Cover::sheet, Rest::offTheCards, "sheet_ar_offTheCards"},
        CoverGoes{AppLanguage::ar, Cover::sheet, Rest::onTheOtherCard, "sheet_ar_onTheOtherCard"},
        CoverGoes{AppLanguage::en, Cover::preview, Rest::offTheCards, "preview_en_offTheCards"},
        CoverGoes{AppLanguage::en, Cover::preview, Rest::onTheOtherCard,
                  "preview_en_onTheOtherCard"},
        CoverGoes{AppLanguage::ar, Cover::preview, Rest::offTheCards, "preview_ar_offTheCards"}),
    [](const auto& info) { return std::string(info.param.name); });

// Journey: the details sheet closed with its own close button, which lies where the information
// panel comes back. While the sheet was up the grid was wider; when it goes, the panel returns
// and the cards move, and the card under the pointer (if any) is the one showing its delete
// button.
TEST_F(DashboardJourney, theSheetClosedWithItsButtonLeavesTheHoverWhereThePointerIs)
{
    ASSERT_TRUE(prepare());
    writeCues(desktop.home(), 3);
    ASSERT_TRUE(open()) << log();
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    ASSERT_TRUE(chooseFromFirstCard(desktop, *pinwell, *window, "Details")) << log();
    const auto sheet = application->waitForWindow(QStringLiteral("Cue details"));
    ASSERT_TRUE(sheet) << log();
    const auto close = waitShowing(*sheet, "push button", "Close details");
    const auto closeAt = close ? settledExtents(*close) : std::nullopt;
    ASSERT_TRUE(closeAt) << log();
    const QPoint rest = closeAt->center();
    desktop.input().click(rest);
    ASSERT_TRUE(waitUntil([&] {
        return !application->waitForWindow(QStringLiteral("Cue details"), 200ms);
    })) << "the sheet stays";

    const auto grid = window->waitFor("list");
    ASSERT_TRUE(grid && settledExtents(*grid)) << log();
    std::optional<QRect> cardUnder;
    for (const AtspiNode& card : grid->children())
        if (const auto area = settledExtents(card); area && area->contains(rest))
            cardUnder = area;
    EXPECT_TRUE(deleteButtonShowsOnlyOn(*window, "Delete cue", cardUnder));
    keepScreenshot(desktop, QStringLiteral("dashboard-hover-after-sheet-closed-by-its-button.png"));
}

// Journey: a link whose site icon is a thin black ring, which the dark details sheet would swallow,
// shows it there on the light plate the cards give it, at the icon's place beside the site.
TEST_F(DashboardJourney, theDetailsSheetShowsADarkSiteIconOnItsPlate)
{
    ASSERT_TRUE(prepare());
    const Continuation link = linkAt(QStringLiteral("https://garden.example/soil.html"), 1);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({link}, {}));
    LinkPreviewSnapshot snapshot;
    snapshot.cueID = link.id;
    snapshot.originalURL = link.payload.as<ContinuationPayload::Link>()->url;
    snapshot.capturedAt = QDateTime::currentDateTimeUtc();
    snapshot.host = QStringLiteral("garden.example");
    snapshot.title = QStringLiteral("Soil, explained");
    snapshot.siteName = QStringLiteral("Garden Notes");
    snapshot.favicon = test::blackRingPng();
    ASSERT_TRUE(LinkPreviewFolder(desktop.home().dataFolder() + QStringLiteral("/LinkPreviews"))
                    .save(snapshot)
                    .isOk());
    ASSERT_TRUE(open()) << log();
    ASSERT_TRUE(window->waitFor("label", "1 cue")) << log();
    ASSERT_TRUE(chooseFromFirstCard(desktop, *pinwell, *window, "Details"));
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    const auto sheet = application->waitForWindow(QStringLiteral("Cue details"));
    ASSERT_TRUE(sheet) << log();
    const auto site = sheet->waitFor("label", "Garden Notes");
    const auto siteArea = site ? settledExtents(*site) : std::nullopt;
    ASSERT_TRUE(siteArea) << log();
    desktop.input().movePointer(QPoint(1, 1));
    // The icon stands just before the site's name, at the leading edge of its row.
    const QRect iconPlace(siteArea->left() - 34, siteArea->top() - 6, 34, siteArea->height() + 12);
    std::optional<QPoint> plate;
    EXPECT_TRUE(waitUntil([&] {
        return (plate = lightPlate(desktop.capture(iconPlace))).has_value();
    })) << "the dark icon shows without its plate";
    keepScreenshot(desktop, "dashboard-details-site-icon.png");
    desktop.input().pressChord("Escape");
}

// Journey 17: every name and description the dashboard gives assistive technology is plain
// text: the cards' delete button, the rows' actions, the sort column, the header's toggles and
// the inspector's labels, in English and in German; the palette's selected row reads as
// selected, and the place filter's Clear says what it keeps.
TEST_F(DashboardJourney, namesAndDescriptionsAreReadAsPlainText)
{
    ASSERT_TRUE(prepare());
    const Continuation checklist = cueAtApplication(
        QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
        ContinuationPayload::checklist({ChecklistItem{QUuid::createUuid(), "Pack", true, {}},
                                        ChecklistItem{QUuid::createUuid(), "Label", false, {}}}),
        2);
    const Continuation link =
        linkAt(QStringLiteral("https://docs.example.org/a/very/long/path/to/the/pricing/page/"
                              "that/does/not/fit.html"),
               3);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({checklist, link}, {}));
    ASSERT_TRUE(open()) << log();
    ASSERT_TRUE(window->waitFor("label", "2 cues")) << log();
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);

    // A card under the pointer shows its delete button.
    const auto grid = window->find("list");
    const auto card = grid ? grid->find("list item") : std::nullopt;
    const auto cardArea = card ? settledExtents(*card) : std::nullopt;
    ASSERT_TRUE(cardArea);
    ASSERT_TRUE(hoverUntilShowing(desktop, *window, cardArea->center(), "Delete cue")) << log();
    EXPECT_EQ(markedUpTexts(*window), QStringList());

    // The inspector of each cue, and the table with its sort column and actions button.
    for (const Continuation& cue : {checklist, link}) {
        ASSERT_EQ(desktop
                      .runPinwell({QStringLiteral("pinwell://show?id=") +
                                   cue.id.toString(QUuid::WithoutBraces)})
                      .end,
                  ProcessEnd::exited(0));
        ASSERT_TRUE(window->waitFor("filler", "Cue inspector")) << log();
        EXPECT_EQ(markedUpTexts(*window), QStringList());
    }
    const auto list = window->find("push button", "List view");
    ASSERT_TRUE(list && list->press());
    ASSERT_TRUE(waitShowing(*window, "push button", "Sort by saved date")) << log();
    EXPECT_EQ(markedUpTexts(*window), QStringList());

    // The palette's first row is selected; Down selects the next.
    desktop.input().pressChord("Ctrl+k");
    const auto palette = window->waitFor("filler", "Pinwell quick search");
    ASSERT_TRUE(palette) << log();
    const auto selectedRow = [&]() -> int {
        const QList<AtspiNode> rows = palette->findAll("list item");
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].has(AtspiState::selected))
                return i;
        return -1;
    };
    EXPECT_TRUE(waitUntil([&] { return selectedRow() == 0; })) << selectedRow();
    desktop.input().pressChord("Down");
    EXPECT_TRUE(waitUntil([&] { return selectedRow() == 1; })) << selectedRow();
    EXPECT_TRUE(palette->find("label", "Ctrl+K"));
    desktop.input().pressChord("Escape");
    ASSERT_TRUE(waitUntil([&] {
        const auto field = window->find("text", "Search cues and actions");
        return !field || !field->has(AtspiState::showing);
    }));

    // The place filter's Clear says what it keeps.
    const auto filter = window->waitFor("button menu", "Filter by place");
    ASSERT_TRUE(filter && filter->press()) << log();
    const auto clear = waitShowing(*application, "menu item", "Clear place filter");
    ASSERT_TRUE(clear) << log();
    EXPECT_EQ(clear->description(), QStringLiteral("Keeps Type, search and Library selection."));
    desktop.input().pressChord("Escape");
}

// Journey 18: in German the same holds, and the palette names its key "Strg+K" as the German
// texts do.
TEST_F(DashboardJourney, inGermanTheKeysAreNamedInGermanAndTheTextsArePlain)
{
    ASSERT_TRUE(prepare());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "de");
    dashboardTitle = test::lookupIn(AppLanguage::de, "Pinwell Dashboard");
    const Continuation checklist = cueAtApplication(
        QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
        ContinuationPayload::checklist({ChecklistItem{QUuid::createUuid(), "Pack", true, {}}}), 2);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({checklist}, {}));
    ASSERT_TRUE(open()) << log();
    const auto grid = window->waitFor("list");
    const auto card = grid ? grid->waitFor("list item") : std::nullopt;
    const auto cardArea = card ? settledExtents(*card) : std::nullopt;
    ASSERT_TRUE(cardArea);
    ASSERT_TRUE(hoverUntilShowing(desktop, *window, cardArea->center(),
                                  test::lookupIn(AppLanguage::de, "Delete cue")))
        << log();
    EXPECT_EQ(markedUpTexts(*window), QStringList());
    ASSERT_EQ(desktop
                  .runPinwell({QStringLiteral("pinwell://show?id=") +
                               checklist.id.toString(QUuid::WithoutBraces)})
                  .end,
              ProcessEnd::exited(0));
    ASSERT_TRUE(window->waitFor("filler", test::lookupIn(AppLanguage::de, "Cue inspector")))
        << log();
    EXPECT_EQ(markedUpTexts(*window), QStringList());
    desktop.input().pressChord("Ctrl+k");
    const auto palette =
        window->waitFor("filler", test::lookupIn(AppLanguage::de, "Pinwell quick search"));
    ASSERT_TRUE(palette) << log();
    EXPECT_TRUE(palette->waitFor("label", "Strg+K")) << "the German name of the key";
    EXPECT_FALSE(palette->find("label", "Ctrl+K"));
    keepScreenshot(desktop, "dashboard-palette-de.png");
    desktop.input().pressChord("Escape");

    // The details sheet, in German.
    const auto back =
        window->waitFor("push button", test::lookupIn(AppLanguage::de, "Return to grid"));
    ASSERT_TRUE(back && back->press()) << log();
    expectPlainDetailsSheet(AppLanguage::de, "dashboard-details-de.png");
}

// Journey 19: in Arabic, a card's Latin text keeps its own order inside the mirrored card and
// stands at the card's leading (right) edge; an image file's count of further files stands above
// the card's footer, where it can be read, with the footer's source badge in its corner.
TEST_F(DashboardJourney, inArabicLatinTextKeepsItsOrderAndTheFileCountCanBeRead)
{
    ASSERT_TRUE(prepare());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "ar");
    dashboardTitle = test::lookupIn(AppLanguage::ar, "Pinwell Dashboard");
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    const QString photo = desktop.home().path() + QStringLiteral("/photo.png");
    ASSERT_TRUE(picture.save(photo));
    Continuation files =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::file("photo.png", photo, std::nullopt), 1);
    files.additionalFileAttachments = QList{FileAttachment{
        QUuid::createUuid(), "notes.txt", desktop.home().path() + "/notes.txt", std::nullopt}};
    const Continuation address =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note("https://www.example.com/pricing/"), 2);
    const Continuation markup =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note("<b>bold</b> and plain"), 3);
    PinwellHome::write(desktop.home().cueFile(),
                       ContinuationStore::encode({files, address, markup}, {}));
    ASSERT_TRUE(open()) << log();
    const auto grid = window->waitFor("list");
    ASSERT_TRUE(grid) << log();
    QList<AtspiNode> cards;
    ASSERT_TRUE(waitUntil([&] {
        cards = grid->children();
        return cards.size() == 3;
    })) << log();
    desktop.input().movePointer(QPoint(1, 1));

    // The note's text stands at the right of its card: ink near the card's right inset, none in
    // the card's left third.
    const auto area = settledExtents(cards[1]);
    ASSERT_TRUE(area);
    const QRect text(area->left() + 8, area->top() + area->width() / 1.08 / 2 - 14,
                     area->width() - 16, 28);
    const auto inkColumns = [&] {
        const QImage shown = desktop.capture(text);
        QList<int> columns;
        for (int x = 0; x < shown.width(); ++x)
            for (int y = 0; y < shown.height(); ++y)
                if (qGray(shown.pixel(x, y)) > 150) {
                    columns.append(x);
                    break;
                }
        return columns;
    };
    QList<int> ink;
    ASSERT_TRUE(waitUntil([&] {
        ink = inkColumns();
        return !ink.isEmpty();
    })) << log();
    EXPECT_GT(ink.last(), text.width() - 30) << "at the card's leading, right, edge";

    // The image file's count badge sits above the footer: dark, with light words, its bottom
    // edge above the footer's source badge.
    const auto photoCard = settledExtents(cards[0]);
    ASSERT_TRUE(photoCard);
    const int tileBottom = photoCard->top() + int(photoCard->width() / 1.08);
    const QRect above(photoCard->right() - 90, tileBottom - 36 - 26, 80, 24);
    EXPECT_TRUE(waitUntil([&] {
        const QImage badge = desktop.capture(above);
        int light = 0, dark = 0;
        for (int y = 0; y < badge.height(); ++y)
            for (int x = 0; x < badge.width(); ++x) {
                light += qGray(badge.pixel(x, y)) > 180;
                dark += qGray(badge.pixel(x, y)) < 40;
            }
        return light > 20 && dark > 200;
    })) << "the count's words can be read above the footer";
    // The status, at the footer's trailing (left) end over the light picture, reads light on dark.
    const int tileLeft = photoCard->left() + 8;
    const int statusBottom = photoCard->top() + 8 + int((photoCard->width() - 16) / 1.08) - 8;
    const QRect status(tileLeft + 10, statusBottom - 16, 50, 14);
    int light = 0, dark = 0;
    EXPECT_TRUE(waitUntil([&] {
        const QImage shown = desktop.capture(status);
        light = dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                light += qGray(shown.pixel(x, y)) > 110;
                dark += qGray(shown.pixel(x, y)) < 40;
            }
        return light > 15 && dark > status.width() * status.height() / 2;
    })) << "the status is lost in the picture: "
        << light << " light, " << dark << " dark";
    keepScreenshot(desktop, "dashboard-arabic-cards.png");

    // The palette, the table with its inspector and a cue's details, in Arabic, for the eye.
    desktop.input().pressChord("Ctrl+k");
    ASSERT_TRUE(window->waitFor("filler", test::lookupIn(AppLanguage::ar, "Pinwell quick search")))
        << log();
    keepScreenshot(desktop, "dashboard-palette-ar.png");
    desktop.input().pressChord("Escape");
    expectPlainDetailsSheet(AppLanguage::ar, "dashboard-details-ar.png");
}

// Journey: a note whose reminder fell due two days ago, while the program was not running, and
// that was never returned to. With the pill's peeks off the pill cannot show it at the start, so
// the dashboard's banner offers it to catch up on: Review goes to the cue, Dismiss takes the
// banner away and records the reminder as seen.
TEST_F(DashboardJourney, aReminderMissedWhileAwayIsOfferedToCatchUpOn)
{
    ASSERT_TRUE(prepare());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setBool("preferences.contextPeeks", false);
    Continuation missed =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note(QStringLiteral("Renew the passport")), 4320);
    missed.noteReminderAt = QDateTime::currentDateTimeUtc().addDays(-2);
    const Continuation other =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note(QStringLiteral("Water the plants")), 30);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({missed, other}, {}));
    ASSERT_TRUE(open()) << log();

    const auto banner = waitShowing(*window, "label", "1 overdue reminder", 30s);
    ASSERT_TRUE(banner) << log();
    const auto review = window->find("push button", "Review");
    ASSERT_TRUE(review) << log();
    keepScreenshot(desktop, "dashboard-overdue-banner.png");
    ASSERT_TRUE(review->press());
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    const auto entry = application->waitFor("menu item", "Renew the passport");
    ASSERT_TRUE(entry) << log();
    ASSERT_TRUE(entry->press());
    // The cue is revealed: the grid opens its preview of it.
    ASSERT_TRUE(window->waitFor("push button", "Return to grid")) << log();

    const auto dismiss = window->find("push button", "Dismiss");
    ASSERT_TRUE(dismiss && dismiss->press());
    EXPECT_TRUE(waitUntil([&] {
        const auto shown = window->find("label", "1 overdue reminder");
        return !shown || !shown->has(AtspiState::showing);
    })) << log();
    // The reminder is recorded as seen, so the next start does not offer it again.
    EXPECT_TRUE(waitUntil([&] {
        return PinwellHome::read(desktop.home().settingsFile()).contains("reviewed");
    })) << log();
    EXPECT_FALSE(storedCueHolding(desktop.home(), "Renew the passport")->contains("returnedAt"));
}

// Journey: the same missed reminder with the pill's peeks on (as they are unless turned off).
// The reminder peeks in the pill at the start, which counts as its return, so the dashboard
// opened afterwards has nothing left to catch up on and shows no overdue banner.
TEST_F(DashboardJourney, aReminderMissedWhileAwayPeeksInThePillAtTheStart)
{
    ASSERT_TRUE(prepare());
    Continuation missed =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note(QStringLiteral("Renew the passport")), 4320);
    missed.noteReminderAt = QDateTime::currentDateTimeUtc().addDays(-2);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({missed}, {}));
    pinwell = &desktop.launchPinwell();
    const auto application = desktop.accessibility().waitForApplication(pinwell->pid());
    ASSERT_TRUE(application) << log();

    ASSERT_TRUE(waitUntil([&] {
        const auto peek = application->find("push button", "Reminder due");
        return peek && peek->has(AtspiState::showing);
    })) << "the missed reminder did not peek\n"
        << log();
    keepScreenshot(desktop, "pill-missed-reminder-peek.png");
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = storedCueHolding(desktop.home(), "Renew the passport");
        return stored && stored->contains("returnedAt");
    })) << "the peek was not recorded as the cue's return\n"
        << log();

    window = openDashboard(desktop, *pinwell, dashboardTitle);
    ASSERT_TRUE(window) << log();
    ASSERT_TRUE(window->waitFor("push button", "Overdue, 1")) << log();
    const auto banner = window->find("label", "1 overdue reminder");
    EXPECT_FALSE(banner && banner->has(AtspiState::showing))
        << "a reminder already seen is offered";
}

// Journey: the program started with its dashboard asked for, over a reminder missed while away.
// The reminder peeks in the pill, which is its return: the dashboard never offers it to catch
// up on, not even for the moment before that return is written down.
TEST_F(DashboardJourney, aReminderThatPeeksAtTheStartIsNeverOfferedAsOverdue)
{
    ASSERT_TRUE(prepare());
    Continuation missed =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note(QStringLiteral("Renew the passport")), 4320);
    missed.noteReminderAt = QDateTime::currentDateTimeUtc().addDays(-2);
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({missed}, {}));
    ASSERT_TRUE(desktop.accessibility().listenForNames());
    pinwell = &desktop.launchPinwell({QStringLiteral("pinwell://library")});
    const auto application = desktop.accessibility().waitForApplication(pinwell->pid());
    ASSERT_TRUE(application) << log();
    window = application->waitForWindow(dashboardTitle, startDeadline);
    ASSERT_TRUE(window) << log();
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = storedCueHolding(desktop.home(), "Renew the passport");
        return stored && stored->contains("returnedAt");
    })) << "the peek was not recorded as the cue's return\n"
        << log();
    ASSERT_TRUE(window->waitFor("push button", "Overdue, 1")) << log();
    EXPECT_FALSE(desktop.accessibility().heardName(application->service(), "1 overdue reminder"))
        << "the banner showed for a reminder the pill was showing" << log();
    const auto banner = window->find("label", "1 overdue reminder");
    EXPECT_FALSE(banner && banner->has(AtspiState::showing));
}

// Journey: in Arabic, two missed reminders are counted in the language's words and digits, and
// the banner reads from the right: the count at the right edge, then Review, then Dismiss.
TEST_F(DashboardJourney, inArabicTheOverdueBannerCountsInArabicAndReadsFromTheRight)
{
    ASSERT_TRUE(prepare());
    auto settings = platform::UserDefaults::openFile(desktop.home().settingsFile());
    settings->setBool("preferences.contextPeeks", false);
    settings->setString("sandbox.language", "ar");
    test::EnglishLanguage arabic;
    arabic.store.setSelection(AppLanguage::ar);
    dashboardTitle = arabic.store.lookup("Pinwell Dashboard");
    QList<Continuation> cues;
    for (const char* text : {"Renew the passport", "Call the bank"}) {
        Continuation missed =
            cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                             ContinuationPayload::note(QString::fromUtf8(text)), 4320);
        missed.noteReminderAt = QDateTime::currentDateTimeUtc().addDays(-2);
        cues.append(missed);
    }
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode(cues, {}));
    ASSERT_TRUE(open()) << log();

    const QString count = localizedCount(2, QStringLiteral("{0} overdue reminders"), arabic.store);
    ASSERT_NE(count, QStringLiteral("2 overdue reminders"));
    const auto banner = waitShowing(*window, "label", count, 30s);
    ASSERT_TRUE(banner) << count.toStdString() << log();
    const auto review = window->find("push button", arabic.store.lookup("Review"));
    const auto dismiss = window->find("push button", arabic.store.lookup("Dismiss"));
    ASSERT_TRUE(review && dismiss) << log();
    const auto countAt = banner->screenExtents();
    const auto reviewAt = review->screenExtents();
    const auto dismissAt = dismiss->screenExtents();
    ASSERT_TRUE(countAt && reviewAt && dismissAt);
    EXPECT_GT(countAt->left(), reviewAt->right()) << "the count stands right of Review";
    EXPECT_GT(reviewAt->left(), dismissAt->right()) << "Review stands right of Dismiss";
    keepScreenshot(desktop, "dashboard-overdue-banner-ar.png");

    ASSERT_TRUE(review->press());
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    EXPECT_TRUE(application->waitFor("menu item", "Renew the passport")) << log();
    EXPECT_TRUE(application->waitFor("menu item", "Call the bank")) << log();
    keepScreenshot(desktop, "dashboard-overdue-review-ar.png");
    desktop.input().pressChord("Escape");
}

// Journey: in Arabic the deletion bar reads from the right: "Cue deleted" and the cue's Latin
// text beside it at the right edge, Undo and the dismiss ring at the left.
TEST_F(DashboardJourney, inArabicTheDeletionBarReadsFromTheRight)
{
    ASSERT_TRUE(prepare());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "ar");
    dashboardTitle = test::lookupIn(AppLanguage::ar, "Pinwell Dashboard");
    writeCues(desktop.home(), 3);
    ASSERT_TRUE(open()) << log();
    ASSERT_TRUE(chooseFromFirstCard(desktop, *pinwell, *window,
                                    test::lookupIn(AppLanguage::ar, "Delete Cue")))
        << log();
    const auto undo =
        waitShowing(*window, "push button", test::lookupIn(AppLanguage::ar, "Undo deletion"));
    ASSERT_TRUE(undo) << log();
    const auto title = window->find("label", test::lookupIn(AppLanguage::ar, "Cue deleted"));
    const auto dismiss =
        window->find("push button", test::lookupIn(AppLanguage::ar, "Dismiss deletion message"));
    ASSERT_TRUE(title && dismiss) << log();
    // The pointer over the bar holds its countdown while the picture is taken.
    const auto undoAt = undo->screenExtents();
    const auto titleAt = title->screenExtents();
    const auto dismissAt = dismiss->screenExtents();
    ASSERT_TRUE(undoAt && titleAt && dismissAt);
    desktop.input().movePointer(QPoint(undoAt->right() + 12, undoAt->center().y()));
    EXPECT_GT(titleAt->left(), undoAt->right()) << "the title stands right of Undo";
    EXPECT_GT(undoAt->left(), dismissAt->right()) << "Undo stands right of the ring";
    keepScreenshot(desktop, "dashboard-deletion-bar-ar.png");
}

// A person who reads German right-clicks the dashboard's search field: the field's own menu names
// the keys beside Copy, Paste and Select All as the program does in German ("Strg+C"), never
// "Ctrl+C".
TEST_F(DashboardJourney, theSearchFieldsMenuNamesItsKeysInGerman)
{
    const auto german = [](const char* english) {
        return test::lookupIn(AppLanguage::de, english);
    };
    ASSERT_TRUE(prepare());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "de");
    dashboardTitle = german("Pinwell Dashboard");
    writeCues(desktop.home(), 3);
    ASSERT_TRUE(open()) << log();
    const auto searchBox = window->waitFor("filler", german("Search"));
    ASSERT_TRUE(searchBox) << log();
    const auto search = searchBox->find("push button", german("Search cues"));
    const auto button = search ? search->screenExtents() : std::nullopt;
    ASSERT_TRUE(button) << log();
    desktop.input().click(button->center());
    std::optional<AtspiNode> field;
    ASSERT_TRUE(waitUntil([&] {
        field = searchBox->find("text", german("Search cues"));
        return field && field->has(AtspiState::focused);
    })) << log();
    desktop.input().type("Milch");
    const auto area = settledExtents(*field);
    ASSERT_TRUE(area);
    desktop.input().click(area->center(), MouseButton::right);
    const auto application = desktop.accessibility().application(pinwell->pid());
    ASSERT_TRUE(application);
    // Each entry as a person sees it and as a screen reader names its keys.
    QStringList keys;
    ASSERT_TRUE(waitUntil([&] {
        keys.clear();
        for (const AtspiNode& item : application->findAll("menu item"))
            if (item.has(AtspiState::showing))
                keys << item.name() + QStringLiteral(" | ") + item.keyBinding();
        return keys.join(u'\n').contains(QStringLiteral("Strg+"));
    })) << keys.join(u'\n').toStdString();
    EXPECT_TRUE(keys.join(u'\n').contains(QStringLiteral("Strg+C")))
        << keys.join(u'\n').toStdString();
    EXPECT_FALSE(keys.join(u'\n').contains(QStringLiteral("Ctrl+")))
        << keys.join(u'\n').toStdString();
    keepScreenshot(desktop, "dashboard-search-menu-de.png");
    ASSERT_TRUE(desktop.input().pressChord("Escape"));
}
