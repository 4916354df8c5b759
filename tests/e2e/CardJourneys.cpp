// The woken-cue card and the history on the harness desktop: a cue left at a window comes back
// when the person returns there, peeks, opens as a card when clicked, and is done with Return;
// several cues step with the arrows and are set aside; the history lists the newest cues.
#include "AppShellFixtures.h"
#include "Pinwell/languages/LocalizedDates.h"
#include "PinwellPills.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "ShownNodes.h"
#include "TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "tests/support/EnglishLanguage.h"

#include <QDir>
#include <cstdlib>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QPoint onThePill(960, 12);
const QPoint farBelow(960, 800);

// The stored cue whose note reads `text`; none while there is none.
std::optional<QJsonObject> cardCue(const PinwellHome& home, const QString& text)
{
    const std::optional<QJsonArray> cues = storedCues(home);
    if (!cues)
        return std::nullopt;
    for (const QJsonValue& cue : *cues)
        if (storedNoteText(cue.toObject()) == text)
            return cue.toObject();
    return std::nullopt;
}

std::optional<QDateTime> storedDate(const PinwellHome& home, const QString& text,
                                    const QString& key)
{
    const std::optional<QJsonObject> cue = cardCue(home, text);
    if (!cue || !cue->contains(key))
        return std::nullopt;
    return QDateTime::fromString(cue->value(key).toString(), Qt::ISODate);
}

// The pill's part of the screen once it has settled: captures a tenth of a second apart agree.
QImage settledCapture(PrivateDesktop& desktop)
{
    return stillScreen(desktop, QRect(960 - 360, 0, 720, 320));
}

// A light desktop background, so that the black pill stands out in captures.
void paintLightDesktop(const XConnection& x)
{
    const quint32 grey = 0x8a9bb0;
    xcb_change_window_attributes(x.get(), x.root(), XCB_CW_BACK_PIXEL, &grey);
    xcb_clear_area(x.get(), 0, x.root(), 0, 0, 0, 0);
    x.sync();
}

// How a card journey's desktop starts: the notes left at place "A" through pinwell: links, cues
// already in the cue file, the desktop's compositor and language, and which application "A" is.
struct CardStart {
    QStringList notes;
    QList<pinwell::Continuation> stored;
    Compositor compositor = Compositor::xcompmgr;
    QString language;
    QByteArray instance = "xterm";
    QByteArray windowClass = "XTerm";
};

// A cue left at an application that has no desktop entry and no icon, whose windows are of
// class "Tasks".
pinwell::Continuation taskCue(pinwell::ContinuationPayload payload, int minutesAgo)
{
    return cueAtApplication("Tasks", "Tasks", std::move(payload), minutesAgo);
}

// The program started with finished onboarding, its tray icon up, a window (the place "A") in
// front and the notes left there by pinwell: links, then the person switching to an editor (the
// place "B") and back after two seconds.
struct CardDesktop {
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    quint32 placeA = 0;
    quint32 placeB = 0;
    // The peek face's accessible name in the program's language.
    QString readyName = QStringLiteral("Pinwell is ready");

    ::testing::AssertionResult start(const QStringList& notes, const QString& language = {})
    {
        return start(CardStart{.notes = notes, .language = language});
    }

    ::testing::AssertionResult start(const CardStart& how)
    {
        if (auto started = desktop.start({.compositor = how.compositor}); !started)
            return started;
        writeFinishedOnboarding(desktop.home());
        if (!how.language.isEmpty())
            pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
                ->setString("sandbox.language", how.language);
        if (!how.stored.isEmpty())
            PinwellHome::write(desktop.home().cueFile(),
                               pinwell::ContinuationStore::encode(how.stored, {}));
        paintLightDesktop(desktop.x());
        pinwell = &desktop.launchPinwell();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!application)
            return ::testing::AssertionFailure() << "no accessible application\n"
                                                 << pinwell->logTail();
        placeA = desktop.showApplicationWindow(qint32(getpid()), how.instance, how.windowClass,
                                               "~/notes");
        if (!placeA)
            return ::testing::AssertionFailure() << "place A did not come to the front";
        for (const QString& note : how.notes) {
            const QString url = QStringLiteral("pinwell://leave?text=") +
                                QString::fromUtf8(QUrl::toPercentEncoding(note));
            if (desktop.runPinwell({url}).end != ProcessEnd::exited(0))
                return ::testing::AssertionFailure() << "leaving " << note.toStdString();
            if (!waitUntil([&] { return cardCue(desktop.home(), note).has_value(); }))
                return ::testing::AssertionFailure() << note.toStdString() << " was not saved\n"
                                                     << pinwell->logTail();
        }
        placeB = desktop.showApplicationWindow(qint32(getpid()), "gedit", "Gedit", "todo.txt");
        if (!placeB)
            return ::testing::AssertionFailure() << "the editor did not come to the front";
        std::this_thread::sleep_for(patient(2s)); // the person works elsewhere for a while
        if (!desktop.activateWindow(placeA))
            return ::testing::AssertionFailure() << "the terminal did not come back";
        return ::testing::AssertionSuccess();
    }

    std::optional<AtspiNode> peekFace(std::chrono::milliseconds deadline = defaultWait) const
    {
        return waitShowing(*application, {}, readyName, deadline);
    }

    // Clicks the peek's face, as a person would, and waits for the card's Done button.
    std::optional<AtspiNode> openCard(const QString& done = "Done")
    {
        const std::optional<AtspiNode> face = peekFace();
        std::optional<QRect> where = face ? face->screenExtents() : std::nullopt;
        if (!where)
            return std::nullopt;
        // The peek grows under the pointer to show its title; the face moves with it.
        desktop.input().movePointer(where->center());
        waitUntil([&] {
            std::this_thread::sleep_for(150ms);
            const std::optional<QRect> now = face->screenExtents();
            const bool settled = now == where;
            where = now;
            return settled;
        });
        if (!where)
            return std::nullopt;
        desktop.input().click(where->center());
        const std::optional<AtspiNode> button = waitShowing(*application, "push button", done);
        if (!button || !waitUntil([&] { return hasKeyboard(*button); }))
            return std::nullopt;
        return button;
    }

    // Whether the window that shows `node` has the keyboard: keys pressed now reach it. The card
    // shows a moment before the window manager has handed the pill the keyboard.
    bool hasKeyboard(const AtspiNode& node) const
    {
        if (!desktop.isActiveApplication(pinwell->pid()))
            return false;
        for (const AtspiNode& window : application->children())
            if (window.has(AtspiState::active) && window.find(node.role(), node.name()))
                return true;
        return false;
    }

    QImage pillArea() { return desktop.capture(QRect(960 - 360, 0, 720, 320)); }

    QImage settledPillArea() { return settledCapture(desktop); }

    // Clicks the middle of the element on screen with the pointer, as a person would.
    bool click(const std::optional<AtspiNode>& node)
    {
        const std::optional<QRect> where = node ? node->screenExtents() : std::nullopt;
        if (!where)
            return false;
        desktop.input().movePointer(where->center());
        desktop.input().click(where->center());
        return true;
    }

    // Whether the element stays on screen for `span` (the pill has not closed under it).
    bool staysShowing(const QString& role, const QString& name,
                      std::chrono::milliseconds span = 1500ms) const
    {
        return !waitUntil([&] { return !waitShowing(*application, role, name, 0ms); }, span);
    }

    // Opens the Do Later menu and chooses `item` in it.
    bool chooseLater(const QString& item)
    {
        const std::optional<AtspiNode> later = waitShowing(*application, {}, "Do Later");
        if (!later || !later->press())
            return false;
        const std::optional<AtspiNode> entry = waitShowing(*application, "menu item", item);
        return entry && entry->press();
    }
};

} // namespace

// Journey 2: a cue left at window A peeks when the person comes back to A, stays while the
// pointer rests on it, opens as the card on a click, and Return marks it done.
TEST(CardJourney, aCueLeftAtAWindowPeeksOnReturnAndReturnMarksItDone)
{
    CardDesktop t;
    ASSERT_TRUE(t.start({"Reply to Ana"}));
    // How soon the peek comes is measured by the peek benchmark; here it only has to come.
    const auto face = t.peekFace();
    ASSERT_TRUE(face) << "no peek on the return\n" << t.pinwell->logTail();
    // The peek has grown to its size. Only a run that keeps pictures waits for that: the peek
    // leaves three seconds after it came unless the pointer rests on it first.
    keepScreenshot([&] { return t.settledPillArea(); }, "pill-peek.png");

    // Resting on it keeps it past its three seconds.
    t.desktop.input().movePointer(onThePill);
    EXPECT_TRUE(t.staysShowing({}, "Pinwell is ready", 4s)) << "the peek went under the pointer";

    const auto done = t.openCard();
    ASSERT_TRUE(done) << t.pinwell->logTail();
    EXPECT_TRUE(waitShowing(*t.application, "label", "You left something here.", 0ms));
    EXPECT_TRUE(waitShowing(*t.application, "label", "Reply to Ana", 0ms));
    keepScreenshot(t.settledPillArea(), "pill-card.png");

    ASSERT_TRUE(t.desktop.input().pressChord("Return"));
    EXPECT_TRUE(waitUntil([&] {
        return storedDate(t.desktop.home(), "Reply to Ana", "completedAt").has_value();
    })) << "Return did not mark the cue done\n"
        << t.pinwell->logTail();
}

// Journey 3: three cues come back at once: the card counts them and steps with the arrows; "In 10
// Minutes" sets one aside; "Custom Time…" keeps the pill open while the pointer wanders off and
// sets another aside until tomorrow at 9:00 AM.
TEST(CardJourney, threeWokenCuesStepAndAreSetAside)
{
    CardDesktop t;
    ASSERT_TRUE(t.start({"First", "Second", "Third"}));
    ASSERT_TRUE(t.peekFace()) << t.pinwell->logTail();
    ASSERT_TRUE(t.openCard()) << t.pinwell->logTail();
    ASSERT_TRUE(waitShowing(*t.application, "label", "Cue 1 of 3"));
    const auto shownCue = [&] {
        for (const QString& text :
             {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")})
            if (waitShowing(*t.application, "label", text, 0ms))
                return text;
        return QString();
    };
    const QString first = shownCue();
    ASSERT_TRUE(t.desktop.input().pressChord("Right"));
    EXPECT_TRUE(waitShowing(*t.application, "label", "Cue 2 of 3"));
    const QString second = shownCue();
    EXPECT_NE(second, first);
    ASSERT_TRUE(t.desktop.input().pressChord("Left"));
    EXPECT_TRUE(waitShowing(*t.application, "label", "Cue 1 of 3"));
    EXPECT_EQ(shownCue(), first);

    const QDateTime asked = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(t.chooseLater("In 10 Minutes"));
    std::optional<QDateTime> snoozed;
    ASSERT_TRUE(waitUntil([&] {
        return (snoozed = storedDate(t.desktop.home(), first, "snoozedUntil")).has_value();
    })) << t.pinwell->logTail();
    EXPECT_GE(*snoozed, asked.addSecs(10 * 60 - 5));
    EXPECT_LE(*snoozed, QDateTime::currentDateTimeUtc().addSecs(10 * 60 + 5));
    ASSERT_TRUE(waitShowing(*t.application, "label", "Cue 1 of 2")) << t.pinwell->logTail();

    const QString next = shownCue();
    ASSERT_FALSE(next.isEmpty());
    ASSERT_TRUE(t.chooseLater("Custom Time…"));
    ASSERT_TRUE(waitShowing(*t.application, "label", "Choose a return time"));
    t.desktop.input().movePointer(farBelow);
    // Longer than the pill waits before it closes.
    ASSERT_TRUE(t.staysShowing("push button", "Done", 1500ms))
        << "the pill closed under the open picker";

    const QDate tomorrow = QDate::currentDate().addDays(1);
    std::optional<AtspiNode> day;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::English), QLocale::c()})
        if (!day)
            day =
                waitShowing(*t.application, {}, locale.toString(tomorrow, QLocale::LongFormat), 1s);
    ASSERT_TRUE(day) << "no button for tomorrow";
    const std::optional<QRect> dayCell = day->screenExtents();
    ASSERT_TRUE(dayCell);
    t.desktop.input().click(dayCell->center());
    t.desktop.input().movePointer(farBelow);
    for (const auto& [menu, item] : {std::pair{"Choose hour", "09"}, {"Choose AM or PM", "AM"}}) {
        const std::optional<AtspiNode> opener = waitShowing(*t.application, {}, menu);
        ASSERT_TRUE(opener && opener->press()) << menu;
        const std::optional<AtspiNode> choice = waitShowing(*t.application, "menu item", item);
        ASSERT_TRUE(choice && choice->press()) << item;
    }
    // The picker's own Do Later, not the card's.
    std::optional<AtspiNode> confirm;
    for (const AtspiNode& popup : t.application->findAll({}, "Choose a return time"))
        if (popup.role() != "label" && !confirm)
            confirm = popup.find("push button", "Do Later");
    ASSERT_TRUE(confirm && confirm->press());
    const QDateTime nineTomorrow = QDateTime(tomorrow, QTime(9, 0)).toUTC();
    EXPECT_TRUE(waitUntil([&] {
        return storedDate(t.desktop.home(), next, "snoozedUntil") == nineTomorrow;
    })) << "stored "
        << storedDate(t.desktop.home(), next, "snoozedUntil")
               .value_or(QDateTime())
               .toString(Qt::ISODate)
               .toStdString()
        << " for " << nineTomorrow.toString(Qt::ISODate).toStdString() << "\n"
        << t.pinwell->logTail();
}

namespace {

// `count` note cues at the text editor, newest first, the three newest done, set aside until
// tomorrow and a file that has since been moved in its folder; the rest open.
QList<pinwell::Continuation> historyCues(const QString& folder, int count)
{
    using namespace pinwell;
    QList<Continuation> cues;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60 * count);
    for (int i = 0; i < count; ++i) {
        Continuation cue;
        cue.context.applicationId = QStringLiteral("org.gnome.TextEditor");
        cue.context.applicationName = QStringLiteral("Text Editor");
        cue.context.createdAt = start;
        cue.wakeScope = PinWellScope::application;
        cue.contextKey = contextKey(cue.context, PinWellScope::application);
        cue.payload = ContinuationPayload::note(QStringLiteral("Step %1").arg(i + 1));
        cue.createdAt = start.addSecs(60 * i);
        cues.prepend(cue);
    }
    cues[0].completedAt = QDateTime::currentDateTimeUtc();
    cues[1].snoozedUntil = QDateTime::currentDateTimeUtc().addDays(1);
    const QString original = folder + QStringLiteral("/plan.txt");
    QFile file(original);
    file.open(QIODevice::WriteOnly);
    file.write("the plan");
    file.close();
    const platform::LinuxFileBookmarks files;
    const auto bookmark = files.createBookmark(original);
    cues[2].payload = ContinuationPayload::file(
        QStringLiteral("plan.txt"), original,
        bookmark.isOk() ? std::optional<QByteArray>(bookmark.value()) : std::nullopt);
    QFile::rename(original, folder + QStringLiteral("/plan-final.txt"));
    return cues;
}

} // namespace

// Journey 4: the tray's Recent Cues opens the history in the pill: the twelve newest cues, each
// with its status; Escape closes it.
TEST(CardJourney, theHistoryListsTheTwelveNewestWithTheirStatuses)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.compositor = Compositor::xcompmgr}));
    writeFinishedOnboarding(desktop.home());
    const QString folder = desktop.folder() + QStringLiteral("/documents");
    QDir().mkpath(folder);
    PinwellHome::write(desktop.home().cueFile(),
                       pinwell::ContinuationStore::encode(historyCues(folder, 14), {}));
    paintLightDesktop(desktop.x());
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon) << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }));

    const auto recent = openTrayMenuAt(desktop, pinwell.pid(), *application, "Recent Cues");
    ASSERT_TRUE(recent) << pinwell.logTail();
    const std::optional<QRect> recentItem = recent->screenExtents();
    ASSERT_TRUE(recentItem);
    desktop.input().click(recentItem->center()); // a click closes the menu, as for a person
    ASSERT_TRUE(waitShowing(*application, "label", "Recent cues")) << pinwell.logTail();

    QStringList rows;
    EXPECT_TRUE(waitUntil([&] {
        rows.clear();
        for (const AtspiNode& row : application->findAll("list item"))
            rows << row.name();
        return rows.size() == 12 && rows[2].endsWith(", Moved");
    })) << rows.join(" | ").toStdString();
    EXPECT_EQ(rows.value(0), "Step 14, Text Editor, Done");
    EXPECT_EQ(rows.value(1), "Step 13, Text Editor, Later");
    EXPECT_EQ(rows.value(2), "plan.txt, Text Editor, Moved");
    EXPECT_EQ(rows.value(11), "Step 3, Text Editor, Waiting");
    keepScreenshot(settledCapture(desktop), "pill-history.png");

    ASSERT_TRUE(desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !waitShowing(*application, "label", "Recent cues", 0ms); }))
        << "Escape did not close the history";
}

// In Arabic the history reads from the right: each row's text starts beside its glyph at the
// right end, a Latin note in its own order as much as an Arabic one.
TEST(CardJourney, inArabicTheHistoryRowsStartAtTheRight)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.compositor = Compositor::xcompmgr}));
    writeFinishedOnboarding(desktop.home());
    pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", QStringLiteral("ar"));
    const QString folder = desktop.folder() + QStringLiteral("/documents");
    QDir().mkpath(folder);
    QList<pinwell::Continuation> cues = historyCues(folder, 4);
    cues[0].payload = pinwell::ContinuationPayload::note(QStringLiteral("Call Bill."));
    cues[1].payload = pinwell::ContinuationPayload::note(QString::fromUtf8("اتصل بآنا."));
    PinwellHome::write(desktop.home().cueFile(), pinwell::ContinuationStore::encode(cues, {}));
    paintLightDesktop(desktop.x());
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon) << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }));

    const auto arabic = [](const char* english) {
        return pinwell::test::lookupIn(pinwell::AppLanguage::ar, QString::fromUtf8(english));
    };
    const auto recent = openTrayMenuAt(desktop, pinwell.pid(), *application, arabic("Recent Cues"));
    ASSERT_TRUE(recent) << pinwell.logTail();
    const std::optional<QRect> recentItem = recent->screenExtents();
    ASSERT_TRUE(recentItem);
    desktop.input().click(recentItem->center());
    ASSERT_TRUE(waitShowing(*application, "label", arabic("Recent cues"))) << pinwell.logTail();

    QList<AtspiNode> rows;
    ASSERT_TRUE(waitUntil([&] {
        rows = application->findAll("list item");
        return rows.size() == 4;
    }));
    const QImage shot = stillScreen(desktop, QRect(0, 0, 1920, 700));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].name().toStdString());
        const auto row = rows[i].screenExtents();
        ASSERT_TRUE(row);
        // The cue's text, the upper line between the status at the left end and the glyph's
        // frame at the right end.
        const QRect text(row->left() + 120, row->top(), row->width() - 120 - 26, row->height() / 2);
        int left = -1;
        int right = -1;
        for (int x = text.left(); x <= text.right(); ++x)
            for (int y = text.top(); y <= text.bottom(); ++y)
                if (qGray(shot.pixel(x, y)) > 110) {
                    left = left < 0 ? x : left;
                    right = x;
                    break;
                }
        ASSERT_GE(left, 0) << "the row shows no text";
        EXPECT_LT(3 * (text.right() - right), left - text.left()) << "the text is not at the right";
    }
    keepScreenshot(shot.copy(960 - 400, 0, 800, 600), "pill-history-ar.png");
}

// Journey 6: in Arabic the card reads right to left, with Arabic digits in its counter.
TEST(CardJourney, inArabicTheCardIsMirroredWithArabicDigits)
{
    CardDesktop t;
    ASSERT_TRUE(t.start({"First", "Second"}, "ar"));
    t.readyName = QStringLiteral("Pinwell جاهز");
    ASSERT_TRUE(t.peekFace()) << t.pinwell->logTail();
    ASSERT_TRUE(t.openCard(QStringLiteral("تم"))) << t.pinwell->logTail();
    std::optional<AtspiNode> counter;
    EXPECT_TRUE(waitUntil([&] {
        for (const AtspiNode& label : t.application->findAll("label"))
            if (label.name().endsWith(QStringLiteral("١ من ٢")))
                counter = label;
        return counter.has_value();
    })) << "no counter in Arabic digits";
    const auto done = waitShowing(*t.application, "push button", QStringLiteral("تم"));
    const auto details = waitShowing(*t.application, "push button", QStringLiteral("التفاصيل"));
    ASSERT_TRUE(done && details);
    const auto doneAt = done->screenExtents();
    const auto detailsAt = details->screenExtents();
    ASSERT_TRUE(doneAt && detailsAt);
    EXPECT_GT(doneAt->center().x(), detailsAt->center().x()) << "Done should lead on the right";
    keepScreenshot(t.settledPillArea(), "pill-card-ar.png");
}

// In German the return time is chosen on a 24-hour clock: the hours run 00 to 23, there is no
// AM/PM menu, and 19 alone sets the cue aside until seven in the evening.
TEST(CardJourney, inGermanACustomTimeIsChosenOnA24HourClock)
{
    CardDesktop t;
    ASSERT_TRUE(t.start({"Erste"}, "de"));
    const auto german = [](const char* english) {
        return pinwell::test::lookupIn(pinwell::AppLanguage::de, QString::fromUtf8(english));
    };
    t.readyName = german("Pinwell is ready");
    ASSERT_TRUE(t.peekFace()) << t.pinwell->logTail();
    ASSERT_TRUE(t.openCard(german("Done"))) << t.pinwell->logTail();
    const std::optional<AtspiNode> later = waitShowing(*t.application, {}, german("Do Later"));
    ASSERT_TRUE(later && later->press());
    const auto custom = waitShowing(*t.application, "menu item", german("Custom Time…"));
    ASSERT_TRUE(custom && custom->press());
    ASSERT_TRUE(waitShowing(*t.application, "label", german("Choose a return time")));

    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QString tomorrowName = pinwell::localizedDateText(
        QDateTime(tomorrow, QTime(12, 0)), pinwell::date_skeleton::weekdayYearMonthDay,
        QTimeZone::systemTimeZone(), QStringLiteral("de"));
    const auto day = waitShowing(*t.application, {}, tomorrowName);
    ASSERT_TRUE(day) << "no button for " << tomorrowName.toStdString();
    ASSERT_TRUE(t.click(day));
    EXPECT_FALSE(waitShowing(*t.application, {}, german("Choose AM or PM"), 0ms))
        << "an AM/PM menu on the 24-hour clock";
    const auto hour = waitShowing(*t.application, {}, german("Choose hour"));
    ASSERT_TRUE(hour && hour->press());
    ASSERT_TRUE(waitShowing(*t.application, "menu item", "00")) << "no hour 00";
    const auto evening = waitShowing(*t.application, "menu item", "19");
    ASSERT_TRUE(evening && evening->press());
    keepScreenshot(stillScreen(t.desktop, QRect(960 - 360, 0, 720, 720)),
                   "pill-custom-time-de.png");

    std::optional<AtspiNode> confirm;
    for (const AtspiNode& popup : t.application->findAll({}, german("Choose a return time")))
        if (popup.role() != "label" && !confirm)
            confirm = popup.find("push button", german("Do Later"));
    ASSERT_TRUE(confirm && confirm->press());
    const QDateTime sevenTomorrow = QDateTime(tomorrow, QTime(19, 0)).toUTC();
    EXPECT_TRUE(waitUntil([&] {
        return storedDate(t.desktop.home(), "Erste", "snoozedUntil") == sevenTomorrow;
    })) << t.pinwell->logTail();
}

// In Arabic the peek reads from the right: with the pointer on it, the face stands at the right of
// the row and the title at its left. Assistive technology finds the peek as a button named by
// the title, with the hint "Expands Pinwell" in Arabic, and pressing it opens the card.
TEST(CardJourney, inArabicThePeekReadsFromTheRightAndIsAButtonThatOpensTheCard)
{
    CardDesktop t;
    t.readyName = QStringLiteral("Pinwell جاهز");
    ASSERT_TRUE(t.start(CardStart{.notes = {"Reply to Ana"}, .language = "ar"}));
    const auto face = t.peekFace();
    ASSERT_TRUE(face) << t.pinwell->logTail();
    const std::optional<QRect> resting = settledExtents(*face);
    ASSERT_TRUE(resting);
    EXPECT_NEAR(resting->center().x(), 960, 2) << "the face alone stands in the middle";

    std::optional<AtspiNode> peek;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& button : t.application->findAll("push button"))
            if (const auto at = button.screenExtents();
                at && button.has(AtspiState::showing) && at->contains(*resting))
                peek = button;
        return peek.has_value();
    })) << "the peek is no button";
    EXPECT_EQ(peek->name(), QStringLiteral("تركت شيئًا هنا."));
    EXPECT_EQ(peek->description(), QStringLiteral("يوسّع Pinwell"));

    t.desktop.input().movePointer(resting->center());
    std::optional<QRect> hovered;
    ASSERT_TRUE(waitUntil([&] {
        hovered = settledExtents(*face);
        return hovered && hovered->center().x() > 960 + 20;
    })) << "the face did not lead from the right";
    const QImage shown = t.settledPillArea();
    keepScreenshot(shown, "pill-peek-ar.png");
    // The title's white letters stand left of the face, none right of it.
    const QRect face_ = hovered->translated(-(960 - 360), 0);
    const auto whiteIn = [&](int from, int to) {
        for (int x = std::max(0, from); x < std::min(shown.width(), to); ++x)
            for (int y = face_.top(); y <= face_.bottom(); ++y)
                if (qGray(shown.pixel(x, y)) > 200)
                    return true;
        return false;
    };
    EXPECT_TRUE(whiteIn(0, face_.left() - 4)) << "no title left of the face";
    EXPECT_FALSE(whiteIn(face_.right() + 4, shown.width())) << "something right of the face";

    ASSERT_TRUE(peek->press());
    EXPECT_TRUE(waitShowing(*t.application, "push button", QStringLiteral("تم")))
        << "pressing the peek did not open the card\n"
        << t.pinwell->logTail();
}

// In Arabic a checklist step on the card reads from the right: its words stand beside its mark,
// not across the card from it.
TEST(CardJourney, inArabicAChecklistStepStandsBesideItsMark)
{
    using namespace pinwell;
    CardStart how{.compositor = Compositor::none,
                  .language = "ar",
                  .instance = "tasks",
                  .windowClass = "Tasks"};
    how.stored = {taskCue(ContinuationPayload::checklist({ChecklistItem{.text = "Passport"},
                                                          ChecklistItem{.text = "Charger"}}),
                          1)};
    CardDesktop t;
    t.readyName = QStringLiteral("Pinwell جاهز");
    ASSERT_TRUE(t.start(how));
    ASSERT_TRUE(t.openCard(QStringLiteral("تم"))) << t.pinwell->logTail();
    // The step and its state are read joined by the Arabic comma.
    const auto step =
        waitShowing(*t.application, "push button", QStringLiteral("Passport، غير مكتمل"));
    ASSERT_TRUE(step) << t.pinwell->logTail();
    const auto row = step->screenExtents();
    ASSERT_TRUE(row && row->width() > 100);
    const QImage shown = t.settledPillArea();
    keepScreenshot(shown, "pill-card-checklist-ar.png");
    const QRect inCapture = row->translated(-(960 - 360), 0);
    const QRgb background = shown.pixel(inCapture.center().x(), inCapture.top());
    int firstInk = -1;
    for (int x = inCapture.left(); x <= inCapture.right() && firstInk < 0; ++x)
        for (int y = inCapture.top(); y <= inCapture.bottom(); ++y)
            if (std::abs(qGray(shown.pixel(x, y)) - qGray(background)) > 60) {
                firstInk = x - inCapture.left();
                break;
            }
    ASSERT_GE(firstInk, 0) << "the step shows nothing";
    EXPECT_GT(firstInk, inCapture.width() / 2)
        << "the step's words stand at the far side of the card from its mark";
}

// A person's click on the peek opens the card with every woken cue, also without a compositor;
// the cues stay woken, not set down as seen.
TEST(CardJourney, aClickOnThePeekOpensTheCardWithEveryWokenCue)
{
    CardDesktop t;
    ASSERT_TRUE(t.start(CardStart{.notes = {"First", "Second"}, .compositor = Compositor::none}));
    ASSERT_TRUE(t.peekFace()) << t.pinwell->logTail();
    ASSERT_TRUE(t.openCard()) << "the click did not open the card\n" << t.pinwell->logTail();
    EXPECT_TRUE(waitShowing(*t.application, "label", "Cue 1 of 2"));
    EXPECT_TRUE(t.staysShowing("push button", "Done")) << "the card closed\n"
                                                       << t.pinwell->logTail();
    ASSERT_TRUE(t.desktop.input().pressChord("Right"));
    EXPECT_TRUE(waitShowing(*t.application, "label", "Cue 2 of 2")) << t.pinwell->logTail();
}

// Ticking a step on the card saves it and leaves the card open on the same cue, with the other
// woken cue still there.
TEST(CardJourney, tickingAStepKeepsTheCardAndTheOtherWokenCue)
{
    using namespace pinwell;
    const ChecklistItem passport{.text = QStringLiteral("Passport")};
    CardStart how{.compositor = Compositor::none, .instance = "tasks", .windowClass = "Tasks"};
    how.stored = {
        taskCue(ContinuationPayload::checklist({passport, ChecklistItem{.text = "Charger"}}), 2),
        taskCue(ContinuationPayload::note(QStringLiteral("Call the hotel")), 1)};
    CardDesktop t;
    ASSERT_TRUE(t.start(how));
    ASSERT_TRUE(t.openCard()) << t.pinwell->logTail();
    ASSERT_TRUE(waitShowing(*t.application, "label", "Cue 1 of 2")) << t.pinwell->logTail();
    if (!waitShowing(*t.application, {}, "Passport, Not complete", 500ms)) {
        ASSERT_TRUE(t.desktop.input().pressChord("Right"));
    }
    const auto step = waitShowing(*t.application, {}, "Passport, Not complete");
    ASSERT_TRUE(t.click(step)) << "no step on the card";

    const auto ticked = [&] {
        const std::optional<QJsonArray> cues = storedCues(t.desktop.home());
        for (const QJsonValue& cue : cues.value_or(QJsonArray()))
            for (const QJsonValue& item : cue.toObject()
                                              .value("payload")
                                              .toObject()
                                              .value("checklist")
                                              .toObject()
                                              .value("_0")
                                              .toArray())
                if (item.toObject().value("text").toString() == "Passport")
                    return item.toObject().value("isComplete").toBool();
        return false;
    };
    EXPECT_TRUE(waitUntil(ticked)) << "the step was not saved\n" << t.pinwell->logTail();
    EXPECT_TRUE(waitShowing(*t.application, {}, "Passport, Complete"));
    EXPECT_TRUE(t.staysShowing("push button", "Done")) << "the card closed\n"
                                                       << t.pinwell->logTail();
    EXPECT_TRUE(waitShowing(*t.application, "label", "Cue 1 of 2", 0ms) ||
                waitShowing(*t.application, "label", "Cue 2 of 2", 0ms))
        << "the other woken cue went";
}

// Do Later on the card in the pill, clicked with the pointer, shows its menu; a return time
// chosen there sets the cue aside and the card goes on with the other woken cue.
TEST(CardJourney, doLaterClickedOnTheCardSetsTheCueAsideFromItsMenu)
{
    CardDesktop t;
    ASSERT_TRUE(t.start(CardStart{.notes = {"First", "Second"}, .compositor = Compositor::none}));
    ASSERT_TRUE(t.openCard()) << t.pinwell->logTail();
    ASSERT_TRUE(waitShowing(*t.application, "label", "Cue 1 of 2"));
    const QString shown = waitShowing(*t.application, "label", "First", 0ms) ? "First" : "Second";
    t.settledPillArea(); // the card has grown to its size: Do Later is where it is drawn
    ASSERT_TRUE(t.click(waitShowing(*t.application, {}, "Do Later")));
    const auto hour = waitShowing(*t.application, "menu item", "In 1 Hour");
    ASSERT_TRUE(hour) << "no menu\n" << t.pinwell->logTail();
    const QDateTime asked = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(t.click(hour));
    std::optional<QDateTime> snoozed;
    ASSERT_TRUE(waitUntil([&] {
        return (snoozed = storedDate(t.desktop.home(), shown, "snoozedUntil")).has_value();
    })) << "nothing was set aside\n"
        << t.pinwell->logTail();
    EXPECT_GE(*snoozed, asked.addSecs(60 * 60 - 5));
    EXPECT_LE(*snoozed, QDateTime::currentDateTimeUtc().addSecs(60 * 60 + 5));
    const QString other = shown == "First" ? "Second" : "First";
    EXPECT_TRUE(waitShowing(*t.application, "label", other)) << t.pinwell->logTail();
    EXPECT_TRUE(t.staysShowing("push button", "Done")) << "the card closed\n"
                                                       << t.pinwell->logTail(40);
}
