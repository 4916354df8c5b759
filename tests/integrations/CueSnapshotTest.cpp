/*
 * Checks how a list of cues becomes the JSON file that lists the open ones: which cues are kept
 * and in what order, which keys each one gets, how its place is named and which bytes reach the
 * disk. Small helpers make cues dated relative to one fixed moment, which is also handed to the
 * builders as the present, so no result depends on the day the tests run. The table tests compare
 * whole JSON objects, so a key too many fails just as a missing one does. The last test takes a
 * deliberately mixed list through building and writing and compares the file byte for byte.
 */
#include "Pinwell/integrations/CueSnapshot.h"
#include "Pinwell/integrations/IntegrationsDirectory.h"
#include "Platform/fake/FakeClock.h"
#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Expected dates below are written out by hand from this moment, for example 13:00 for a snooze of
// 3600 seconds, so changing it means changing them too.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Sets the creation date of the cue and that of its context. A test that later changes only
// cue.createdAt leaves the context's date where it was.
Continuation cueAt(const QDateTime& created, ContinuationPayload payload = {})
{
    Continuation cue;
    cue.payload = std::move(payload);
    cue.createdAt = created;
    cue.context.createdAt = created;
    return cue;
}

// With the default of 60 minutes the note dates from 11:00 UTC on the day of kNow.
Continuation note(const QString& text, int minutesAgo = 60)
{
    return cueAt(kNow.addSecs(-60 * minutesAgo), ContinuationPayload::note(text));
}

// The skipped flag has three states, and the default leaves it unset, which is not the same as
// storing false.
ChecklistItem step(bool complete, std::optional<bool> skipped = std::nullopt)
{
    ChecklistItem item;
    item.text = QStringLiteral("step");
    item.isComplete = complete;
    item.skipped = skipped;
    return item;
}

} // namespace

TEST(CueSnapshot, EmptyOrAllDoneListGivesEmptyFileObject)
{
    Continuation done = note("done");
    done.completedAt = kNow;
    // No cues at all and nothing but a completed cue must end alike: an object that still has its
    // version, its time and an empty array, so a reader finds the same keys as in a filled file.
    for (const QList<Continuation>& cues : {QList<Continuation>{}, QList<Continuation>{done}}) {
        const QJsonObject json = toJson(CueSnapshot::build(cues, kNow, test::englishLanguage()));
        EXPECT_EQ(json.value("version").toInteger(), 1);
        EXPECT_TRUE(json.value("version").isDouble());
        EXPECT_EQ(json.value("updatedAt").toString(), "2026-03-01T12:00:00Z");
        EXPECT_TRUE(json.value("cues").isArray());
        EXPECT_TRUE(json.value("cues").toArray().isEmpty());
    }
}

TEST(CueSnapshot, OrdersByLastActivityStablyAndKeeps500)
{
    // One cue more than the 500 that are kept, so exactly one has to go and its text tells which.
    QList<Continuation> cues;
    for (int i = 0; i < 501; ++i)
        cues.append(note(QString::number(i), 1000));
    // The first cue becomes the most recently active; the rest tie, so the last one drops out.
    cues[0].createdAt = kNow.addSecs(-3600 * 24);
    // Returning to a cue counts as activity and outweighs its age: cue 0 was created 1440 minutes
    // ago, the others 1000, yet the return 10 seconds ago puts it first. The others keep their
    // list order, so 1 to 499 follow and 500 is cut.
    cues[0].returnedAt = kNow.addSecs(-10);

    const CueSnapshot snapshot = CueSnapshot::build(cues, kNow, test::englishLanguage());
    ASSERT_EQ(snapshot.cues.size(), 500);
    EXPECT_EQ(snapshot.cues.front().text, "0");
    EXPECT_EQ(snapshot.cues[1].text, "1");
    EXPECT_EQ(snapshot.cues.back().text, "499");

    // With one cue older than the rest, that one is left out instead.
    cues[0].returnedAt.reset();
    // Without the return only the creation date counts, and 1440 minutes against 1000 puts cue 0
    // behind the other 500. Sorting has to come before cutting: taking the first 500 of the
    // unsorted list would keep cue 0 and lose cue 500.
    const CueSnapshot older = CueSnapshot::build(cues, kNow, test::englishLanguage());
    ASSERT_EQ(older.cues.size(), 500);
    EXPECT_EQ(older.cues.front().text, "1");
    EXPECT_EQ(older.cues.back().text, "500");
}

TEST(CueSnapshot, CueFieldsFollowKindAndDates)
{
    struct Case {
        const char* name;
        Continuation cue;
        QJsonObject expected; // every key except place and createdAt
    };
    // A message of nothing but spaces counts as none, so the expected object has no detail key at
    // all, not an empty one. A message with words is trimmed at both ends.
    Continuation link = cueAt(kNow, ContinuationPayload::link("https://example.com/a"));
    link.linkMessage = QStringLiteral("   ");
    Continuation linkWithMessage = link;
    linkWithMessage.linkMessage = QStringLiteral("  read this\n");
    // A skipped step counts as dealt with: two complete and one skipped of five give "3 of 5". The
    // steps share one text, so the expected "step" does not tell which of them the summary came
    // from.
    Continuation checklist =
        cueAt(kNow, ContinuationPayload::checklist(
                        {step(true), step(false, true), step(true), step(false), step(false)}));
    // Without steps the count is still written, as "0 of 0", and the text is whatever the
    // payload's own summary says, which is why the table asks for it and does not spell it out.
    Continuation emptyChecklist = cueAt(kNow, ContinuationPayload::checklist({}));
    Continuation file = cueAt(kNow, ContinuationPayload::file("Plan.pdf", "/home/a/Plan.pdf"));
    file.fileMessage = QStringLiteral(" \n ");
    Continuation fileWithMessage = file;
    fileWithMessage.fileMessage = QStringLiteral(" sign it ");
    // A snooze that ended one second before the present leaves no trace: the status is "waiting"
    // again and laterUntil is absent.
    Continuation snoozedPast = note("past");
    snoozedPast.snoozedUntil = kNow.addSecs(-1);
    Continuation snoozedFuture = note("future");
    snoozedFuture.snoozedUntil = kNow.addSecs(3600);
    // The reminder is a date of its own beside the snooze. The two are an hour apart so that a
    // mix-up of laterUntil and reminderAt would show.
    snoozedFuture.noteReminderAt = kNow.addSecs(7200);

    const std::vector<Case> cases = {
        {"note", note("Call Ann"), {{"kind", "note"}, {"text", "Call Ann"}, {"status", "waiting"}}},
        {"link, blank message",
         link,
         {{"kind", "link"}, {"text", "https://example.com/a"}, {"status", "waiting"}}},
        {"link, message",
         linkWithMessage,
         {{"kind", "link"},
          {"text", "https://example.com/a"},
          {"detail", "read this"},
          {"status", "waiting"}}},
        {"checklist",
         checklist,
         {{"kind", "checklist"}, {"text", "step"}, {"detail", "3 of 5"}, {"status", "waiting"}}},
        {"empty checklist",
         emptyChecklist,
         {{"kind", "checklist"},
          {"text", emptyChecklist.payload.summary(test::englishLanguage())},
          {"detail", "0 of 0"},
          {"status", "waiting"}}},
        {"file, blank message",
         file,
         {{"kind", "file"}, {"text", "Plan.pdf"}, {"status", "waiting"}}},
        {"file, message",
         fileWithMessage,
         {{"kind", "file"}, {"text", "Plan.pdf"}, {"detail", "sign it"}, {"status", "waiting"}}},
        {"snoozed into the past",
         snoozedPast,
         {{"kind", "note"}, {"text", "past"}, {"status", "waiting"}}},
        {"snoozed into the future",
         snoozedFuture,
         {{"kind", "note"},
          {"text", "future"},
          {"status", "later"},
          {"laterUntil", "2026-03-01T13:00:00Z"},
          {"reminderAt", "2026-03-01T14:00:00Z"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cue is built on its own, without the list, so the filtering and sorting of the whole
        // snapshot play no part here.
        QJsonObject json = toJson(CueSnapshot::Cue::build(c.cue, kNow, test::englishLanguage()));
        EXPECT_EQ(json.value("id").toString(), c.cue.id.toString(QUuid::WithoutBraces).toUpper());
        EXPECT_EQ(json.value("createdAt").toString(),
                  c.cue.createdAt.toUTC().toString(Qt::ISODate));
        EXPECT_TRUE(json.value("place").isObject());
        // These three keys are checked above or in the tests for places and dates. With them gone,
        // the rest can be compared as a whole, which also catches a key that should not be there,
        // such as detail for a blank message.
        json.remove("id");
        json.remove("createdAt");
        json.remove("place");
        EXPECT_EQ(json, c.expected);
    }
}

TEST(CueSnapshot, IdIsUpperCaseUuidAndDatesHaveWholeSeconds)
{
    Continuation cue = note("x");
    cue.id = QUuid("{6f1e2d3c-4b5a-4978-8a6b-5c4d3e2f1a0b}");
    // The 789 milliseconds must be cut off and not rounded: the expected time ends in 06, where
    // rounding would give 07.
    cue.createdAt = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    const QJsonObject json = toJson(CueSnapshot::Cue::build(cue, kNow, test::englishLanguage()));
    EXPECT_EQ(json.value("id").toString(), "6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A0B");
    EXPECT_EQ(json.value("createdAt").toString(), "2026-02-03T04:05:06Z");
}

// The cases fix which source of a place wins. A folder goes before an address and a document needs
// no scope. An address with a host gives a page or a website depending on the scope, with website
// when there is none, and the application is what remains.
TEST(CueSnapshot, PlaceRules)
{
    struct Case {
        const char* name;
        PinwellContext context;
        std::optional<PinWellScope> scope;
        QJsonObject expected;
    };
    auto context = [](std::optional<QString> applicationId, std::optional<QString> app) {
        PinwellContext c;
        c.applicationId = std::move(applicationId);
        c.applicationName = std::move(app);
        c.createdAt = kNow;
        return c;
    };
    PinwellContext folder = context("org.freedesktop.FileManager1", "Files");
    folder.fileManagerFolder = FileManagerFolderContext{"file:///home/ann/Docs/", "Docs"};
    // The address is there to lose: with page scope it could make this a page, but the folder has
    // to win and supply the url as well.
    folder.urlString = QStringLiteral("https://example.com/");
    PinwellContext document = context("org.gnome.TextEditor", "Text Editor");
    document.documentContext = DocumentContext{{}, "Notes.txt"};
    PinwellContext page = context("org.mozilla.firefox", "Firefox");
    page.urlString = QStringLiteral("https://www.example.com/a?b=1");
    page.windowTitle = QStringLiteral(" Docs ");
    PinwellContext untitledPage = page;
    untitledPage.windowTitle = QStringLiteral("");
    PinwellContext wwwTwice = page;
    wwwTwice.urlString = QStringLiteral("https://www.www.example.com/");
    // This is a valid address without a host, so there is nothing to name a website by and the
    // place falls back to the application even with page scope.
    PinwellContext noHost = context("org.mozilla.firefox", "Firefox");
    noHost.urlString = QStringLiteral("about:blank");
    // A name of white space counts as no name, and a missing application id leaves out the
    // bundleId key instead of writing it empty.
    PinwellContext unknown = context(std::nullopt, QStringLiteral("  \n"));

    const std::vector<Case> cases = {
        {"folder beats url",
         folder,
         PinWellScope::page,
         {{"kind", "folder"},
          {"name", "Docs"},
          {"bundleId", "org.freedesktop.FileManager1"},
          {"url", "file:///home/ann/Docs/"}}},
        {"document",
         document,
         std::nullopt,
         {{"kind", "document"}, {"name", "Notes.txt"}, {"bundleId", "org.gnome.TextEditor"}}},
        {"page with title",
         page,
         PinWellScope::page,
         {{"kind", "page"},
          {"name", " Docs "},
          {"bundleId", "org.mozilla.firefox"},
          {"url", "https://www.example.com/a?b=1"}}},
        {"page without title",
         untitledPage,
         PinWellScope::page,
         {{"kind", "page"},
          {"name", "example.com"},
          {"bundleId", "org.mozilla.firefox"},
          {"url", "https://www.example.com/a?b=1"}}},
        {"website scope",
         wwwTwice,
         PinWellScope::website,
         {{"kind", "website"},
          {"name", "www.example.com"},
          {"bundleId", "org.mozilla.firefox"},
          {"url", "https://www.www.example.com/"}}},
        {"no scope",
         page,
         std::nullopt,
         {{"kind", "website"},
          {"name", "example.com"},
          {"bundleId", "org.mozilla.firefox"},
          {"url", "https://www.example.com/a?b=1"}}},
        {"application scope on a page",
         page,
         PinWellScope::application,
         {{"kind", "app"}, {"name", "Firefox"}, {"bundleId", "org.mozilla.firefox"}}},
        {"browser scope on a page",
         page,
         PinWellScope::browser,
         {{"kind", "app"}, {"name", "Firefox"}, {"bundleId", "org.mozilla.firefox"}}},
        {"address without host",
         noHost,
         PinWellScope::page,
         {{"kind", "app"}, {"name", "Firefox"}, {"bundleId", "org.mozilla.firefox"}}},
        {"nothing known", unknown, std::nullopt, {{"kind", "app"}, {"name", "Unknown place"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Continuation cue = note("x");
        cue.context = c.context;
        // The scope is set on the cue, not in its context, so the same page context can be
        // expected as a page, a website or an app.
        cue.wakeScope = c.scope;
        EXPECT_EQ(toJson(CueSnapshot::Place::build(cue)), c.expected);
    }
}

TEST(CueSnapshot, AppPlaceFallsBackToPlaceTitle)
{
    Continuation cue = note("x");
    cue.context.windowTitle = QStringLiteral("Budget 2026");
    const CueSnapshot::Place place = CueSnapshot::Place::build(cue);
    EXPECT_EQ(place.kind, "app");
    // The expected name is asked of the context itself, so the two cannot drift apart. The next
    // check is needed because two empty names would be equal too.
    EXPECT_EQ(place.name, cue.context.placeTitle());
    EXPECT_FALSE(place.name.isEmpty());
}

TEST(CueSnapshot, WriteReplacesFileWithCompactJson)
{
    test::ScopedXdgHome home;
    platform::FakeClock clock(kNow);
    // The location is asked for after the test home is set up, since it has to lie below that
    // home's data folder.
    const std::optional<QString> location = cueSnapshotLocation();
    ASSERT_TRUE(location);
    EXPECT_EQ(*location, home.path() + "/data/Pinwell/Integrations/cues-v1.json");

    CueSnapshot::write({note("first")}, location, clock, test::englishLanguage());
    // The second write has to replace the first file entirely. Had it been appended, the bytes
    // would no longer parse as one object with a single cue.
    CueSnapshot::write({note("second")}, location, clock, test::englishLanguage());

    QFile file(*location);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains('\n'));
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(json.value("updatedAt").toString(), "2026-03-01T12:00:00Z");
    ASSERT_EQ(json.value("cues").toArray().size(), 1);
    EXPECT_EQ(json.value("cues").toArray()[0].toObject().value("text").toString(), "second");
    EXPECT_FALSE(json.value("cues").toArray()[0].toObject().contains("detail"));
}

TEST(CueSnapshot, WriteFailuresPassSilently)
{
    test::ScopedXdgHome home;
    platform::FakeClock clock(kNow);
    // Without a location the call must do nothing, not even create the folder for the file.
    CueSnapshot::write({note("x")}, std::nullopt, clock, test::englishLanguage());
    EXPECT_FALSE(QDir(home.path() + "/data/Pinwell/Integrations").exists());

    // The integrations folder is a plain file: nothing can be written, nothing is thrown.
    ASSERT_TRUE(QDir().mkpath(home.path() + "/data/Pinwell"));
    // The file takes the name that the folder needs, which makes the write fail without relying on
    // access rights, and those would not stop a test run as root.
    QFile blocker(home.path() + "/data/Pinwell/Integrations");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CueSnapshot::write({note("x")}, cueSnapshotLocation(), clock, test::englishLanguage());
    EXPECT_FALSE(QFile::exists(home.path() + "/data/Pinwell/Integrations/cues-v1.json"));
}

namespace {

// Cues of every kind and place, with text that needs escaping (quotes, control characters,
// characters beyond the basic plane, unpaired surrogates) and dates at the edges of the stored
// range, with milliseconds and in other offsets.
QList<Continuation> variedCues()
{
    // Fixed ids make the file's bytes predictable. The number is padded to two digits, so 1 gives
    // an id ending in 1a01; a number above 99 would make the id too long to be valid.
    auto withId = [](Continuation cue, int n) {
        cue.id = QUuid(QStringLiteral("{6f1e2d3c-4b5a-4978-8a6b-5c4d3e2f1a%1}")
                           .arg(n, 2, 10, QLatin1Char('0')));
        return cue;
    };
    const QChar high(0xD83D), low(0xDE00);
    QList<Continuation> cues;

    Continuation escaped = note(
        QStringLiteral("say \"hi\" \\ a/b\t1\n2\r\b\f") + QChar(0x01) + QChar(0x1F) + QChar(0x7F) +
        QStringLiteral(" \u00e9 \u0645\u0631 ") + high + low + QStringLiteral(" lone ") + high +
        QStringLiteral("x") + low + QStringLiteral("y") + high);
    // Only the cue's date is moved; the context still says 11:00 on 1 March. The cue is expected
    // behind the file cue of 05:00 that day, so the order follows the cue's date and not the
    // context's.
    escaped.createdAt = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    escaped.context.applicationId = QStringLiteral("org.gnome.TextEditor");
    escaped.context.applicationName = QStringLiteral("Text \"Editor\"");
    cues.append(withId(escaped, 1));

    Continuation link =
        cueAt(kNow.addSecs(-30), ContinuationPayload::link("https://www.example.com/a?b=1&c=<d>"));
    // Copied before the message is set, so this cue has no detail. It also shares its creation
    // date with the link, and the expected bytes keep the two in the order in which they were
    // added.
    Continuation page = link;
    link.linkMessage = QStringLiteral("  read \u2014 this\n");
    link.wakeScope = PinWellScope::page;
    link.context.applicationId = QStringLiteral("org.chromium.Chromium");
    // The context's address equals the link the cue holds. The expected place is then an app
    // without a url, although the scope is page; the copy, whose context has another address, is
    // expected as a page.
    link.context.urlString = QStringLiteral("https://www.example.com/a?b=1&c=<d>");
    link.context.windowTitle = QStringLiteral("Soil \u00b7 \u6c34");
    cues.append(withId(link, 2));
    page.wakeScope = PinWellScope::page;
    page.context.applicationId = QStringLiteral("org.chromium.Chromium");
    page.context.urlString = QStringLiteral("https://www.example.com/soil?a=%22b%22");
    page.context.windowTitle = QStringLiteral("Soil \u00b7 \u6c34");
    cues.append(withId(page, 9));

    // Half a second before 1970 is -500 milliseconds since the epoch. Cutting towards zero would
    // give 1970-01-01T00:00:00Z, but the file must say 1969-12-31T23:59:59Z.
    Continuation checklist =
        cueAt(QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), Qt::UTC),
              ContinuationPayload::checklist({step(true), step(false, true), step(false)}));
    checklist.context.applicationId = QStringLiteral("org.freedesktop.FileManager1");
    checklist.context.fileManagerFolder =
        FileManagerFolderContext{"file:///home/ann/M%C3%BCsli/", "M\u00fcsli"};
    cues.append(withId(checklist, 3));

    // 23:30 at five and a half hours behind UTC is 05:00 UTC on the next day, so the conversion
    // changes the date as well as the hour.
    Continuation file =
        cueAt(QDateTime(QDate(2026, 2, 28), QTime(23, 30), Qt::OffsetFromUTC, -5 * 3600 - 1800),
              ContinuationPayload::file("Plan.pdf", "/home/a/Plan.pdf"));
    file.fileMessage = QStringLiteral(" sign it ");
    // The snooze ends after every link here was created, yet the cue is expected behind the links:
    // a snooze does not count as activity. The odd milliseconds, 1 and 999, are cut off in both
    // dates.
    file.snoozedUntil = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0, 1), Qt::UTC);
    file.noteReminderAt = QDateTime(QDate(2026, 3, 2), QTime(8, 59, 59, 999), Qt::UTC);
    file.context.documentContext = DocumentContext{{}, "Notes.txt"};
    cues.append(withId(file, 4));

    // A null text must still be written as an empty string, and the year 1 with all four digits,
    // as 0001.
    Continuation website = note(QString());
    website.createdAt = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    website.context.urlString = QStringLiteral("https://example.org/");
    website.wakeScope = PinWellScope::website;
    cues.append(withId(website, 5));

    Continuation latest = note(QStringLiteral("end of the range"));
    latest.createdAt = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    latest.snoozedUntil = kNow.addSecs(-1);
    // A blank application name is passed over for the window title, so the place is expected to be
    // called "Budget 2026".
    latest.context.applicationName = QStringLiteral("  \n");
    latest.context.windowTitle = QStringLiteral("Budget 2026");
    cues.append(withId(latest, 6));

    Continuation undated = note(QStringLiteral("no date"));
    // An invalid date is written as an empty string and sorts last, even behind the year 1.
    undated.createdAt = QDateTime();
    undated.context.createdAt = QDateTime();
    cues.append(withId(undated, 7));

    Continuation done = note(QStringLiteral("done"));
    // The completed cue must be missing from the file, so its id ending in 08 appears nowhere in
    // the expected bytes.
    done.completedAt = kNow;
    cues.append(withId(done, 8));
    return cues;
}

} // namespace

// The file's bytes for a varied list: the launcher reads exactly these (keys in order, Unicode
// written out, what JSON cannot hold escaped, dates in UTC with whole seconds).
TEST(CueSnapshot, FileBytesForVariedCues)
{
    test::ScopedXdgHome home;
    const QString location = home.path() + "/cues-v1.json";
    // This form of write takes a finished snapshot and reports success. The time in updatedAt
    // comes from the build call, so no clock is involved.
    ASSERT_TRUE(CueSnapshot::write(CueSnapshot::build(variedCues(), kNow, test::englishLanguage()),
                                   location));
    QFile file(location);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw literals keep backslashes as they are, so \n in them is the two characters of a JSON
    // escape. The byte 0x7F is expected unescaped and needs an ordinary literal, because a raw one
    // would not turn \x7f into a byte.
    const QByteArray expected =
        R"({"cues":[{"createdAt":"9999-12-31T23:59:59Z",)"
        R"("id":"6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A06","kind":"note","place":{"kind":"app",)"
        R"("name":"Budget 2026"},"status":"waiting","text":"end of the range"},)"
        R"({"createdAt":"2026-03-01T11:59:30Z","detail":"read — this",)"
        R"("id":"6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A02","kind":"link",)"
        R"("place":{"bundleId":"org.chromium.Chromium","kind":"app","name":"Soil · 水"},)"
        R"("status":"waiting","text":"https://www.example.com/a?b=1&c=<d>"},)"
        R"({"createdAt":"2026-03-01T11:59:30Z","id":"6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A09",)"
        R"("kind":"link","place":{"bundleId":"org.chromium.Chromium","kind":"page",)"
        R"("name":"Soil · 水","url":"https://www.example.com/soil?a=%22b%22"},)"
        R"("status":"waiting","text":"https://www.example.com/a?b=1&c=<d>"},)"
        R"({"createdAt":"2026-03-01T05:00:00Z","detail":"sign it",)"
        R"("id":"6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A04","kind":"file",)"
        R"("laterUntil":"2026-03-02T09:00:00Z","place":{"kind":"document","name":"Notes.txt"},)"
        R"("reminderAt":"2026-03-02T08:59:59Z","status":"later","text":"Plan.pdf"},)"
        R"({"createdAt":"2026-02-03T04:05:06Z","id":"6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A01",)"
        R"("kind":"note","place":{"bundleId":"org.gnome.TextEditor","kind":"app",)"
        R"("name":"Text \"Editor\""},"status":"waiting",)"
        R"("text":"say \"hi\" \\ a/b\t1\n2\r\b\f\u0001\u001f)"
        "\x7f"
        R"( é مر 😀 lone \ud83dx\ude00y\ud83d"},)"
        R"({"createdAt":"1969-12-31T23:59:59Z","detail":"2 of 3",)"
        R"("id":"6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A03","kind":"checklist",)"
        R"("place":{"bundleId":"org.freedesktop.FileManager1","kind":"folder","name":"Müsli",)"
        R"("url":"file:///home/ann/M%C3%BCsli/"},"status":"waiting","text":"step"},)"
        R"({"createdAt":"0001-01-01T00:00:00Z","id":"6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A05",)"
        R"("kind":"note","place":{"kind":"website","name":"example.org",)"
        R"("url":"https://example.org/"},"status":"waiting","text":""},)"
        R"({"createdAt":"","id":"6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A07","kind":"note",)"
        R"("place":{"kind":"app","name":"Unknown place"},"status":"waiting","text":"no date"}],)"
        R"("updatedAt":"2026-03-01T12:00:00Z","version":1})";
    EXPECT_EQ(file.readAll(), expected);
}
