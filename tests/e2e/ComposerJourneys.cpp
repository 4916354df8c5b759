// The composer in the pill as a person uses it: notes with reminder times, a note left for
// another application, checklists, links, the learnt completion and a save that fails and is
// retried. Each state is kept as a screenshot in docs/.
#include "ComposerSession.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/PageServer.h"

#include <QDir>
#include <QTimeZone>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// The rightmost column of `image` with a pixel brighter than `grey` (the pill's black surface
// by default).
int rightmostInk(const QImage& image, int grey = 60)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) > grey)
                return x;
    return 0;
}

// Opens the composer as a checklist and clicks into its first step.
std::optional<AtspiNode> openChecklist(ComposerSession& s)
{
    if (!s.openComposer() || !s.press("check box", "Checklist"))
        return std::nullopt;
    const auto first = s.application->waitFor("text", "Checklist step");
    const auto area = first ? ComposerSession::settledExtents(*first) : std::nullopt;
    if (!area)
        return std::nullopt;
    s.desktop.input().click(area->center());
    if (!waitUntil([&] { return s.hasKeyboard(*first); }))
        return std::nullopt;
    return first;
}

// Whether `line` shows grey text after its last white text: columns whose brightest pixel is a
// mid grey (the rest of a completion) beyond the last column with white in it.
bool greyAfterWhite(const QImage& line)
{
    int white = -1;
    int grey = -1;
    for (int x = 0; x < line.width(); ++x) {
        int brightest = 0;
        for (int y = 0; y < line.height(); ++y)
            brightest = std::max(brightest, qGray(line.pixel(x, y)));
        if (brightest > 200)
            white = x;
        else if (brightest > 80)
            grey = x;
    }
    return grey > white + 8;
}

// Firefox is installed, with an orange icon of its own.
void installOrangeFirefox(const PinwellHome& home)
{
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(QColor(255, 120, 0));
    QDir().mkpath(home.dataHome() + "/icons");
    icon.save(home.dataHome() + "/icons/firefox.png");
    PinwellHome::write(home.dataHome() + "/applications/org.mozilla.firefox.desktop",
                       "[Desktop Entry]\nType=Application\nName=Firefox\nExec=firefox\nIcon=" +
                           (home.dataHome() + "/icons/firefox.png").toUtf8() + "\n");
}

// The columns of `shown` where Firefox's orange icon stands, as [first, last].
std::optional<std::pair<int, int>> orangeColumns(const QImage& shown)
{
    std::optional<std::pair<int, int>> span;
    for (int x = 0; x < shown.width(); ++x)
        for (int y = 0; y < shown.height(); ++y)
            if (const QRgb p = shown.pixel(x, y); qRed(p) > 90 && qGreen(p) > qRed(p) * 0.3 &&
                                                  qGreen(p) < qRed(p) * 0.75 &&
                                                  qBlue(p) < qRed(p) * 0.35) {
                span = span ? std::pair{span->first, x} : std::pair{x, x};
                break;
            }
    return span;
}

// Whether the open composer still covers the middle of the foot of `shown`, a capture of the
// room around the pill: the composer reaches far below the collapsed pill, and while it is open
// its own note (and the note's icon) would be taken for the confirmation.
bool composerCovers(const QImage& shown)
{
    return qGray(shown.pixel(shown.width() / 2, shown.height() - 10)) < 60;
}

// Whether `shown` holds the orange icon on a line of white text that starts a little before it
// and goes on after it, as "✓ Left · [icon] Firefox" does (the note's line in the composer starts
// far before its icon).
bool showsIconBetweenShortTexts(const QImage& shown)
{
    int top = shown.height();
    int bottom = -1;
    for (int y = 0; y < shown.height(); ++y)
        if (orangeColumns(shown.copy(QRect(0, y, shown.width(), 1)))) {
            top = std::min(top, y);
            bottom = y;
        }
    if (bottom < 0)
        return false;
    const QImage line = shown.copy(QRect(0, top - 4, shown.width(), bottom - top + 9));
    const auto icon = orangeColumns(line);
    std::optional<int> firstWhite;
    std::optional<int> lastWhite;
    for (int x = 0; x < line.width(); ++x)
        for (int y = 0; y < line.height(); ++y)
            if (const QRgb p = line.pixel(x, y);
                qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) > 180) {
                firstWhite = firstWhite.value_or(x);
                lastWhite = x;
                break;
            }
    return icon && firstWhite && *firstWhite<icon->first&& * firstWhite> icon->first - 80 &&
           *lastWhite > icon->second + 20;
}

// Whether the orange icon stands in the note's first line.
bool showsOrangeIcon(ComposerSession& s, const AtspiNode& field)
{
    const auto extents = field.screenExtents();
    if (!extents)
        return false;
    return orangeColumns(
               s.desktop.capture(QRect(extents->left(), extents->top(), extents->width(), 22)))
        .has_value();
}

} // namespace

TEST(ComposerJourney, theComposerNamesThePlaceInFrontAndLeavesTheNoteThere)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    const auto field = s.openComposer();
    ASSERT_TRUE(field) << s.log();
    std::optional<AtspiNode> place;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& node : s.application->findAll("filler"))
            if (node.name().startsWith("Current place, "))
                place = node;
        return place.has_value();
    })) << "no breadcrumb naming the place";
    EXPECT_EQ(place->name(), QString("Current place, XTerm"));
    EXPECT_TRUE(place->children().isEmpty()) << "the place is read a second time in its parts";
    s.screenshot("composer-note.png");

    ASSERT_TRUE(s.desktop.input().type("Call Anna"));
    ASSERT_TRUE(waitUntil([&] { return field->text() == "Call Anna"; }));
    // The room around the pill, found before the confirmation's short time begins.
    const QRect around(s.pill().center().x() - 420, 0, 840, 120);
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));
    // For a moment (0.8 s) the pill says the note is left here, then it rests. The words fade
    // in, in the bottom half of the 56-pixel collapsed pill; they count once lighter than the
    // grey desktop around it. Only the room around the pill is captured: on a busy machine a
    // capture of the whole screen can take longer than the words show.
    EXPECT_TRUE(s.application->waitFor("", "Left here")) << "no confirmation\n" << s.log();
    QImage shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = s.desktop.capture(around);
        if (composerCovers(shown))
            return false;
        return rightmostInk(shown.copy(QRect(0, 0, shown.width(), 60)), 180) > 0;
    })) << "the confirmation's words are not on the pill";
    keepScreenshot(shown, "composer-left-here.png");
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("", "Left here"); }))
        << "the confirmation stayed";
    std::optional<QJsonObject> cue;
    ASSERT_TRUE(waitUntil([&] { return (cue = s.storedCue("Call Anna")).has_value(); })) << s.log();
    EXPECT_TRUE(
        QJsonDocument(cue->value("context").toObject()).toJson().toLower().contains("xterm"));
}

TEST(ComposerJourney, aReminderTimeIsAskedForUntilItIsComplete)
{
    qputenv("TZ", "Europe/Berlin");
    ComposerSession s;
    qunsetenv("TZ");
    ASSERT_TRUE(s.started) << s.log();
    const auto field = s.openComposer();
    ASSERT_TRUE(field) << s.log();

    ASSERT_TRUE(s.desktop.input().type("call Anna tomorrow"));
    ASSERT_TRUE(s.application->waitFor("push button", "Reminder · Choose a time for tomorrow"))
        << "no question for the time";
    ASSERT_TRUE(s.press("push button", "Reminder · Choose a time for tomorrow"));
    ASSERT_TRUE(s.application->waitFor("push button", "Confirm reminder")) << "no picker";
    s.screenshot("composer-reminder-needs-time.png");
    ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
    ASSERT_TRUE(waitUntil([&] { return !s.application->find("push button", "Confirm reminder"); }));

    ASSERT_TRUE(s.desktop.input().type(" at 7:30"));
    ASSERT_TRUE(s.press("push button", "Reminder · Confirm AM or PM"));
    // The choices are times as English writes them, with a narrow space before the day period.
    const auto pm = s.application->waitFor("push button", "7:30\u202FPM");
    ASSERT_TRUE(pm) << "no PM reading offered";
    s.screenshot("composer-reminder-am-pm.png");
    ASSERT_TRUE(pm->press());
    ASSERT_TRUE(s.waitForReminderLine("7:30 PM. Note: ")) << "the reminder is not shown";
    s.screenshot("composer-reminder-scheduled.png");
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));
    std::optional<QJsonObject> cue;
    ASSERT_TRUE(waitUntil([&] { return (cue = s.storedCue("call Anna")).has_value(); })) << s.log();
    const QDateTime at =
        QDateTime::fromString(cue->value("sandboxNoteReminderAt").toString(), Qt::ISODate);
    const QTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(at.toTimeZone(berlin).time(), QTime(19, 30))
        << QJsonDocument(*cue).toJson().toStdString();
    EXPECT_EQ(at.toTimeZone(berlin).date(),
              QDateTime::currentDateTimeUtc().toTimeZone(berlin).date().addDays(1));
}

// The AM/PM question's box opens clear of the composer's hint line, in English and in Japanese:
// the person reads the hint and the question together.
TEST(ComposerJourney, theAmPmQuestionLeavesTheHintLineInSight)
{
    for (const QString language : {"C.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(language.toStdString());
        ComposerSession s({.language = language});
        ASSERT_TRUE(s.started) << s.log();
        ASSERT_TRUE(s.openComposer()) << s.log();
        ASSERT_TRUE(s.desktop.input().type("call Anna tomorrow at 7:30"));
        ASSERT_TRUE(s.press("push button", s.tr("Reminder · Confirm AM or PM"))) << s.log();
        QList<AtspiNode> choices;
        ASSERT_TRUE(waitUntil([&] {
            choices.clear();
            for (const AtspiNode& button : s.application->findAll("push button"))
                if (button.name().contains("30") && button.has(AtspiState::showing))
                    choices.append(button);
            return choices.size() == 2;
        })) << "no AM and PM choices";
        QRect box;
        for (const AtspiNode& choice : choices)
            if (const auto area = ComposerSession::settledExtents(choice))
                box |= *area;
        ASSERT_FALSE(box.isEmpty());
        // The box pads its buttons by 12 pixels and shows the day above them.
        box.adjust(-12, -40, 12, 12);
        const auto hint = s.application->waitFor("label", s.tr("A thought is enough."));
        ASSERT_TRUE(hint) << s.log();
        const auto hintArea = ComposerSession::settledExtents(*hint);
        ASSERT_TRUE(hintArea);
        EXPECT_FALSE(box.intersects(*hintArea)) << "the question's box covers the hint line";
        s.screenshot(language.startsWith("ja") ? "composer-reminder-am-pm-ja.png"
                                               : "composer-reminder-am-pm-hint.png");
    }
}

TEST(ComposerJourney, aTimeTheClocksSkipInBerlinIsExplained)
{
    qputenv("TZ", "Europe/Berlin");
    ComposerSession s;
    qunsetenv("TZ");
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openComposer()) << s.log();
    // Clocks in Berlin go from 2:00 to 3:00 on the last Sunday of March.
    const int year = QDate::currentDate().year() + 1;
    QDate day(year, 3, 31);
    while (day.dayOfWeek() != Qt::Sunday)
        day = day.addDays(-1);
    ASSERT_TRUE(s.desktop.input().type(
        QStringLiteral("call Anna on %1 at 2:30").arg(QLocale::c().toString(day, "MMMM d yyyy"))));
    ASSERT_TRUE(s.press("push button", "Reminder · Confirm AM or PM"));
    ASSERT_TRUE(s.press("push button", "2:30\u202FAM"));
    EXPECT_TRUE(s.waitForLabel("skipped or repeated when clocks change"));
    s.screenshot("composer-reminder-clock-change.png");
}

TEST(ComposerJourney, aDefiniteTimeIsScheduledAtOnce)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openComposer()) << s.log();
    ASSERT_TRUE(s.desktop.input().type("call Anna tomorrow at 9am"));
    ASSERT_TRUE(s.waitForLabel("Set reminder · Tomorrow · 9:00 AM?")) << s.log();
    s.screenshot("composer-reminder-suggestion.png");
    std::optional<AtspiNode> suggestion;
    for (const AtspiNode& button : s.application->findAll("push button"))
        if (button.name().startsWith("Set a reminder for "))
            suggestion = button;
    ASSERT_TRUE(suggestion && suggestion->press());
    // The line under the note is read as one element: the moment and the note, with the
    // tooltip's words as its description, and none of its parts read again.
    const auto line = s.waitForReminderLine("9:00 AM. Note: call Anna tomorrow at 9am");
    ASSERT_TRUE(line) << s.log();
    EXPECT_TRUE(line->description().contains("Times follow this computer’s local time."))
        << line->description().toStdString();
}

TEST(ComposerJourney, aNoteForAnotherApplicationIsLeftThere)
{
    ComposerSession s({.prepare = installOrangeFirefox});
    ASSERT_TRUE(s.started) << s.log();
    const auto field = s.openComposer();
    ASSERT_TRUE(field) << s.log();
    ASSERT_TRUE(s.desktop.input().type("when I open Firefox, check tabs"));
    ASSERT_TRUE(s.application->waitFor("push button", "Leave it there"))
        << "the button does not say where the note goes\n"
        << s.log();
    EXPECT_TRUE(waitUntil([&] { return showsOrangeIcon(s, *field); }))
        << "no Firefox icon in the note";
    s.screenshot("composer-leave-it-there.png");
    EXPECT_EQ(field->text(), QString("when I open Firefox, check tabs"));
    const QRect around(s.pill().center().x() - 420, 0, 840, 120);
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));
    // The pill confirms where the note went, Firefox's icon before its name (it shows for less
    // than a second: only the room around the pill is captured).
    QImage shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = s.desktop.capture(around);
        if (composerCovers(shown))
            return false;
        return showsIconBetweenShortTexts(shown);
    })) << "the confirmation shows no Firefox icon before the name";
    // The capture waits for the pill to settle at its collapsed size while the confirmation
    // still shows; a confirmation gone by then keeps the first frame that showed it.
    QImage still = shown;
    waitUntil(
        [&] {
            const QImage previous = still;
            still = s.desktop.capture(around);
            return still == previous || !showsIconBetweenShortTexts(still);
        },
        2s);
    keepScreenshot(showsIconBetweenShortTexts(still) ? still : shown, "composer-left-there.png");
    std::optional<QJsonObject> cue;
    ASSERT_TRUE(waitUntil([&] { return (cue = s.storedCue("check tabs")).has_value(); }))
        << s.log();
    EXPECT_TRUE(
        QJsonDocument(cue->value("context").toObject()).toJson().toLower().contains("firefox"));
}

// With the dashboard open behind the application in front, the capture hot key opens the
// composer before the pill is on screen; the note field still has the keyboard in full: the
// caret's field is the focused one and the icon of the named application shows.
TEST(ComposerJourney, theHotKeysComposerShowsTheIconOfTheNamedApplication)
{
    ComposerSession s({.prepare = installOrangeFirefox});
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+H"));
    ASSERT_TRUE(waitUntil([&] {
        return s.desktop.x().title(s.desktop.activeWindow()) == "Pinwell Dashboard";
    })) << s.log();
    ASSERT_NE(s.desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0u);

    // The pill opens in a race with the composer's focus: three times over.
    for (int opening = 1; opening <= 3; ++opening) {
        ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+K"));
        const auto field = s.application->waitFor("text", s.noteField());
        ASSERT_TRUE(field) << "the hot key did not open the composer\n" << s.log();
        ASSERT_TRUE(ComposerSession::settledExtents(*field));
        ASSERT_TRUE(s.desktop.input().pressChord("Ctrl+a"));
        ASSERT_TRUE(s.desktop.input().type("when I open Firefox, check tabs"));
        ASSERT_TRUE(waitUntil([&] { return field->text() == "when I open Firefox, check tabs"; }));
        EXPECT_TRUE(field->has(AtspiState::focused)) << "opening " << opening;
        EXPECT_TRUE(waitUntil([&] { return showsOrangeIcon(s, *field); }))
            << "no Firefox icon in the note, opening " << opening;
        ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
        ASSERT_TRUE(waitUntil([&] { return !s.application->find("text", s.noteField()); }));
    }
}

TEST(ComposerJourney, aChecklistIsTypedStepByStep)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(openChecklist(s)) << s.log();
    ASSERT_TRUE(s.desktop.input().type("a"));
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));
    ASSERT_TRUE(s.desktop.input().type("b"));
    s.screenshot("composer-checklist.png");
    ASSERT_TRUE(s.desktop.input().pressChord("Ctrl+Return"));
    std::optional<QJsonObject> cue;
    ASSERT_TRUE(waitUntil([&] {
        const auto cues = storedCues(s.desktop.home());
        if (!cues)
            return false;
        for (const QJsonValue& value : *cues)
            if (value.toObject().value("payload").toObject().contains("checklist"))
                cue = value.toObject();
        return cue.has_value();
    })) << s.log();
    const QJsonArray items =
        cue->value("payload").toObject().value("checklist").toObject().value("_0").toArray();
    ASSERT_EQ(items.size(), 2) << QJsonDocument(*cue).toJson().toStdString();
    EXPECT_EQ(items[0].toObject().value("text").toString(), QString("a"));
    EXPECT_EQ(items[1].toObject().value("text").toString(), QString("b"));
}

// The checklist shows each new step where it is typed: the pill grows by one row (31 px) for each
// step up to six, then the rows scroll and the step being typed stays in view. Three pasted lines
// make three steps.
TEST(ComposerJourney, aChecklistGrowsRowByRowToSixThenScrolls)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(openChecklist(s)) << s.log();

    // Three lines on the clipboard, held by xclip until the test ends.
    const QString lines = s.desktop.home().path() + "/lines.txt";
    ASSERT_TRUE(PinwellHome::write(lines, "one\ntwo\nthree"));
    ServiceProcess& clipboard =
        s.desktop.launch("clipboard", "xclip", {"-verbose", "-selection", "clipboard", lines});
    ASSERT_TRUE(waitUntil([&] { return clipboard.logTail().contains("Waiting"); }))
        << clipboard.logTail().toStdString();
    const auto addStep = s.application->waitFor("push button", "Add step");
    ASSERT_TRUE(addStep);
    const std::optional<QRect> addStepAtFirst = ComposerSession::settledExtents(*addStep);
    ASSERT_TRUE(addStepAtFirst);
    const int firstRows = int(s.application->findAll("text", "Checklist step").size());
    ASSERT_TRUE(s.desktop.input().pressChord("Ctrl+v"));

    // The step that has the focus, once the pill has settled, and whether its text is on screen.
    const auto focusedStep = [&]() -> std::optional<AtspiNode> {
        for (const AtspiNode& step : s.application->findAll("text", "Checklist step"))
            if (step.has(AtspiState::focused))
                return step;
        return std::nullopt;
    };
    const auto shows = [&](const AtspiNode& step) {
        const auto area = ComposerSession::settledExtents(step);
        if (!area)
            return false;
        const QImage shown = s.desktop.capture(QRect(area->topLeft(), QSize(60, area->height())));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qGray(shown.pixel(x, y)) > 200)
                    return true;
        return false;
    };
    const auto expectRows = [&](int rows, const QString& focusedText) {
        std::optional<AtspiNode> step;
        EXPECT_TRUE(waitUntil([&] {
            return s.application->findAll("text", "Checklist step").size() == rows &&
                   (step = focusedStep()) && step->text() == focusedText;
        })) << "wanted "
            << rows << " rows, the focus on " << focusedText.toStdString()
            << "; the steps read: " << [&] {
                   QStringList texts;
                   for (const AtspiNode& each : s.application->findAll("text", "Checklist step"))
                       texts << each.text() + (each.has(AtspiState::focused) ? "*" : "");
                   return texts.join(" | ").toStdString();
               }();
        if (!step)
            return;
        const int grown = std::min(rows, 6) - std::min(firstRows, 6);
        std::optional<QRect> button;
        EXPECT_TRUE(waitUntil([&] {
            button = ComposerSession::settledExtents(*addStep);
            return button && button->top() == addStepAtFirst->top() + 31 * grown;
        })) << "with "
            << rows << " rows the rows end "
            << (button ? button->top() : -1) - addStepAtFirst->top() << " px lower than with "
            << firstRows << ", not " << 31 * grown;
        EXPECT_TRUE(focusedText.isEmpty() || shows(*step))
            << "the step being typed is hidden, at " << rows << " rows";
    };
    // The three lines went before the empty step the checklist opened with.
    expectRows(std::max(firstRows + 2, 3), "three");

    for (int row = 4; row <= 8; ++row) {
        ASSERT_TRUE(s.desktop.input().pressChord("Return"));
        const QString text = QStringLiteral("step %1").arg(row);
        ASSERT_TRUE(s.desktop.input().type(text));
        expectRows(std::max(row, firstRows + 2), text);
        if (row == 6)
            s.screenshot("composer-checklist-six.png");
    }
    s.screenshot("composer-checklist-scrolled.png");

    ASSERT_TRUE(s.desktop.input().pressChord("Ctrl+Return"));
    std::optional<QJsonObject> cue;
    ASSERT_TRUE(waitUntil([&] { return (cue = s.storedCue("step 8")).has_value(); })) << s.log();
    QStringList texts;
    for (const QJsonValue& item :
         cue->value("payload").toObject().value("checklist").toObject().value("_0").toArray())
        texts << item.toObject().value("text").toString();
    EXPECT_EQ(texts, (QStringList{"one", "two", "three", "step 4", "step 5", "step 6", "step 7",
                                  "step 8"}));
}

TEST(ComposerJourney, aLinkMustBeCompleteBeforeItIsLeft)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openComposer()) << s.log();
    ASSERT_TRUE(s.press("check box", "Link"));
    const auto link = s.application->waitFor("text", "Leave a link here");
    ASSERT_TRUE(link) << s.log();
    if (const auto extents = link->screenExtents())
        s.desktop.input().click(extents->center());
    ASSERT_TRUE(s.desktop.input().type("ftp://x"));
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));
    ASSERT_TRUE(s.waitForLabel("Enter a complete http or https link.")) << s.log();
    s.screenshot("composer-link-refused.png");

    ASSERT_TRUE(s.desktop.input().pressChord("Ctrl+a"));
    ASSERT_TRUE(s.desktop.input().type("https://example.com/article"));
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));
    std::optional<QJsonObject> cue;
    ASSERT_TRUE(waitUntil([&] { return (cue = s.storedCue("example.com/article")).has_value(); }))
        << s.log();
    EXPECT_TRUE(cue->value("payload").toObject().contains("link"))
        << QJsonDocument(*cue).toJson().toStdString();
}

// In Chromium with the address field focused, the composer opens as a link with the page's
// address filled in.
TEST(ComposerJourney, thePageInChromiumIsOfferedAsTheLink)
{
    if (!pinwell::test::ChromiumBrowser::isInstalled())
        GTEST_SKIP() << "chromium is not installed";
    pinwell::test::PageServer page(QStringLiteral("Recipe Page"));
    ComposerSession s({.prepare = [](const PinwellHome& home) {
        pinwell::platform::UserDefaults::openFile(home.settingsFile())
            ->setBool("deepBrowserContextEnabled", true);
    }});
    ASSERT_TRUE(s.started) << s.log();
    ServiceProcess& chromium = s.desktop.startChromium(page.address());
    const auto browser = s.desktop.accessibility().waitForApplication(chromium.pid(), 60s);
    ASSERT_TRUE(browser) << chromium.logTail().toStdString();
    ASSERT_TRUE(browser->waitForWindow("Recipe Page - Chromium", 60s));
    ASSERT_TRUE(waitUntil(
        [&] { return s.desktop.x().title(s.desktop.activeWindow()) == "Recipe Page - Chromium"; }));
    ASSERT_TRUE(s.desktop.input().pressChord("Ctrl+l"));
    const auto address = browser->waitFor("entry", "Address and search bar");
    ASSERT_TRUE(address && waitUntil([&] { return address->has(AtspiState::focused); }));

    // The program learns of the focused address field at its next read of the page; until then
    // the pill opens as a note, and the person, seeing that, moves away and points again.
    std::optional<AtspiNode> link;
    waitUntil(
        [&] {
            s.desktop.input().movePointer(QPoint(s.pill().center().x(), 12));
            if ((link = s.application->waitFor("text", "Leave a link here", 2s)))
                return true;
            s.desktop.input().movePointer(QPoint(s.pill().center().x(), 700));
            waitUntil([&] { return !s.application->find("text", s.noteField()); }, 5s);
            return false;
        },
        30s);
    ASSERT_TRUE(link) << "the composer did not open as a link\n" << s.log();
    // The breadcrumb names the page by its own title, without the browser's name after it.
    std::optional<AtspiNode> place;
    EXPECT_TRUE(waitUntil([&] {
        for (const AtspiNode& node : s.application->findAll("filler"))
            if (node.name().startsWith("Current place, "))
                place = node;
        return place && place->name().endsWith(QString::fromUtf8(" \u2014 Recipe Page"));
    })) << (place ? place->name().toStdString() : "no breadcrumb naming the place");
    ASSERT_TRUE(place);
    EXPECT_TRUE(place->name().endsWith(QString::fromUtf8(" \u2014 Recipe Page")))
        << place->name().toStdString();
    const QString shown = QUrl(page.address()).authority();
    EXPECT_TRUE(waitUntil([&] { return link->text().contains(shown); }))
        << link->text().toStdString() << " does not name " << shown.toStdString();
    s.screenshot("composer-link-autofill.png", 300);
}

TEST(ComposerJourney, theLearntRestIsOfferedTakenAndDismissed)
{
    ComposerSession s({.prepare = [](const PinwellHome& home) {
        pinwell::platform::UserDefaults::openFile(home.settingsFile())
            ->setData("sandbox.localCompletion.history",
                      R"([{"text":"Call the dentist","uses":2,"lastUsed":790000000}])");
    }});
    ASSERT_TRUE(s.started) << s.log();
    const auto field = s.openComposer();
    ASSERT_TRUE(field) << s.log();
    ASSERT_TRUE(s.desktop.input().type("Call the d"));
    ASSERT_TRUE(waitUntil([&] { return field->text() == "Call the d"; }));
    const auto extents = field->screenExtents();
    ASSERT_TRUE(extents);
    // The grey rest is drawn after the typed (white) text on the field's first line.
    const QRect line(extents->left(), extents->top(), extents->width(), 22);
    const auto showsRest = [&] { return greyAfterWhite(s.desktop.capture(line)); };
    ASSERT_TRUE(waitUntil(showsRest)) << "no grey rest after the typed text";
    s.screenshot("composer-completion.png");
    ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !showsRest(); })) << "Escape left the grey rest";
    EXPECT_TRUE(s.application->find("text", s.noteField())) << "the first Escape closed the pill";

    ASSERT_TRUE(s.desktop.input().type("e"));
    ASSERT_TRUE(waitUntil(showsRest)) << "the rest did not come back once the note changed";
    ASSERT_TRUE(s.desktop.input().pressChord("Tab"));
    ASSERT_TRUE(waitUntil([&] { return field->text() == "Call the dentist"; }))
        << field->text().toStdString();
    ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("text", s.noteField()); }))
        << "Escape without a rest left the pill open";
}

// A save that fails keeps the draft and says why; once the cause is gone, leaving it again saves.
TEST(ComposerJourney, aFailedSaveKeepsTheDraftAndLeavingAgainSavesOnceTheCauseIsGone)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    const auto field = s.openComposer();
    ASSERT_TRUE(field) << s.log();
    // The cue file's place taken by a folder: the save cannot replace it.
    const QString cueFile = s.desktop.home().cueFile();
    const QByteArray stored = PinwellHome::read(cueFile);
    ASSERT_TRUE(QFile::remove(cueFile));
    ASSERT_TRUE(QDir().mkpath(cueFile + "/blocked"));

    ASSERT_TRUE(s.desktop.input().type("Pay the rent"));
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));
    ASSERT_TRUE(s.waitForLabel("could not leave this here")) << s.log();
    EXPECT_EQ(field->text(), QString("Pay the rent"));
    s.screenshot("composer-save-failed.png");

    ASSERT_TRUE(QDir(cueFile).removeRecursively());
    ASSERT_TRUE(PinwellHome::write(cueFile, stored));
    ASSERT_TRUE(s.press("push button", "Leave it here"));
    EXPECT_TRUE(waitUntil([&] { return s.storedCue("Pay the rent").has_value(); })) << s.log();
}
