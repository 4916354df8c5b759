/*
 * Runs the JSON file repository for cues, and the in-memory one beside it, against a temporary
 * folder and a clock the tests set. Most tests put bytes or cues in the file, call the repository
 * through await(), then check the answer, the exact bytes left on disk, or what a newly opened
 * repository reads. The difference between a repository that stays open and a new one matters
 * throughout: the first answers from the lists it already holds, the second has to read the file.
 * Together the tests fix the file's form, what makes a file unreadable, which cues count as
 * duplicates, and that a refused or failed call leaves the stored data as it was.
 */
#include "Pinwell/storage/JSONContinuationRepository.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Pinwell/storage/CueBackupArchive.h"
#include "Pinwell/storage/DataFolders.h"
#include "Pinwell/storage/PreviewContinuationRepository.h"
#include "Pinwell/storage/StorageFiles.h"
#include "Platform/fake/FakeClock.h"
#include "TestCues.h"
#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using platform::FakeClock;

namespace {

// googletest builds a new fixture for each test, so no test sees another's folder or clock. The
// clock stands at 10:00 UTC on 1 March 2025 until a test moves it, and the repositories keep using
// this one clock, so a test can change the time under a repository that is already open.
struct Repository : ::testing::Test {
    QTemporaryDir dir;
    FakeClock clock{utc(2025, 3, 1, 10)};
    QString path() const { return dir.path() + "/Pinwell/continuations-v1.json"; }
    // The new object has no lists in memory yet. Comparing loaded(*open()) with a value therefore
    // checks what reached the disk, while loaded(*repository) on one already used checks its
    // cache.
    std::unique_ptr<JSONContinuationRepository> open()
    {
        return std::make_unique<JSONContinuationRepository>(path(), clock);
    }
    // A file that is missing and one that is empty both give an empty array here, so tests that
    // care about the difference ask QFile::exists.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The folder is made first because a repository that has not saved yet has created none. The
    // ASSERT ends only this helper: if the write fails, the failure is recorded and the calling
    // test still runs on.
    void writeRaw(const QByteArray& bytes) const
    {
        QDir().mkpath(dir.path() + "/Pinwell");
        ASSERT_TRUE(storage::writeFile(path(), bytes));
    }
};

// For calls that ought to succeed: a failure is recorded with its message and an empty list
// returned, so the test continues. Tests that expect an error await loadContinuations()
// themselves, since coming through here would fail them.
QList<Continuation> loaded(ContinuationRepository& repository)
{
    auto result = await(repository.loadContinuations());
    EXPECT_TRUE(result) << (result ? "" : result.error().message().toStdString());
    return result ? result.value() : QList<Continuation>{};
}

// Like loaded(), this turns an error into a recorded failure. The default outcome it then returns
// only lets the test go on and says nothing about what was stored.
SaveOutcome saved(ContinuationRepository& repository, const Continuation& cue)
{
    auto result = await(repository.save(cue));
    EXPECT_TRUE(result) << (result ? "" : result.error().message().toStdString());
    return result ? result.value() : SaveOutcome{};
}

// Gives nullopt when the error is of another type, such as a FileError or DecodeError. Tests use
// that as well, to show that a refusal was not one of the repository's own.
std::optional<RepositoryError> repositoryError(const StorageError& error)
{
    if (const auto* e = error.as<RepositoryError>())
        return *e;
    return std::nullopt;
}

} // namespace

TEST_F(Repository, withoutAFileItIsEmptyAndTheFirstSaveCreatesTheFolderAndFile)
{
    auto repository = open();
    EXPECT_TRUE(loaded(*repository).isEmpty());
    // Has to be checked before the first save, which is what creates the folder.
    EXPECT_FALSE(QFile::exists(dir.path() + "/Pinwell")) << "loading creates nothing";
    const Continuation cue = note("Read chapter 3");
    EXPECT_EQ(saved(*repository, cue), SaveOutcome::inserted(cue));
    EXPECT_TRUE(QFile::exists(path()));
    // Qt's permission flags are hexadecimal digits, not octal: 0x0700 is read, write and execute
    // for the user, 0x0070 for the group and 0x0007 for others. The mask drops the separate owner
    // digit, 0x7000, which Qt reports as well and which would make the comparison fail.
    EXPECT_EQ(QFile(dir.path() + "/Pinwell").permissions() & 0x0777, 0x0700)
        << "the folder is the owner's alone";
    EXPECT_EQ(loaded(*open()), QList<Continuation>{cue});
}

TEST_F(Repository, theFileIsIndentedSortedAndHasWholeSecondDates)
{
    auto repository = open();
    saved(*repository, note("Read chapter 3"));
    const QByteArray bytes = fileBytes();
    // indexOf gives -1 for a key that is absent. The chain of comparisons below catches that too:
    // the first position must be above 0 and each later one above the one before, so a missing key
    // breaks it. The expected order is alphabetical: c, r, s.
    const qsizetype continuations = bytes.indexOf("\"continuations\"");
    const qsizetype deleted = bytes.indexOf("\"recentlyDeleted\"");
    const qsizetype version = bytes.indexOf("\"schemaVersion\": 1");
    EXPECT_TRUE(continuations > 0 && continuations < deleted && deleted < version)
        << bytes.constData();
    // The half hour comes from the cue, not from the clock, which stands at 10:00.
    EXPECT_TRUE(bytes.contains("\"createdAt\": \"2025-03-01T09:30:00Z\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\n    ")) << "indented";
    // Both layouts of an empty array are accepted, with the bracket on a line of its own or
    // straight after the opening one.
    EXPECT_TRUE(bytes.contains("\"recentlyDeleted\": [\n    ]") ||
                bytes.contains("\"recentlyDeleted\": []"));
}

// The file is written a cue at a time from the text of each cue kept since it was read or last
// changed: the result is the very text the whole lists encode to, and what a cue held that this
// version does not know is written back as it was read.
TEST_F(Repository, eachWriteIsTheWholeFileAndKeepsWhatACueHeld)
{
    Continuation kept = note("Read chapter 3");
    QJsonObject known = toJson(kept, JsonOptions{JsonDateForm::iso8601Seconds});
    // A nested value rather than a plain one, so that the text written back has to keep structure
    // and mixed types, not just a string.
    known.insert("laterField", QJsonObject{{"nested", QJsonArray{1, "two"}}});
    const RecentlyDeletedCue gone{note("gone"), utc(2025, 3, 1, 8)};
    // The input is compact and the expected output indented, so the untouched cue cannot simply be
    // copied with the spacing it was read with.
    writeRaw(QJsonDocument(
                 QJsonObject{{"schemaVersion", 1},
                             {"continuations", QJsonArray{known}},
                             {"recentlyDeleted", json::listToJson(QList{gone}, JsonOptions{})}})
                 .toJson(QJsonDocument::Compact));
    auto repository = open();
    ASSERT_EQ(loaded(*repository).size(), 1);
    const Continuation added = note("Call the bank");
    saved(*repository, added);
    // The existing cue keeps its place and the new one goes after it.
    QJsonArray both{known, toJson(added, JsonOptions{JsonDateForm::iso8601Seconds})};
    const QByteArray whole =
        QJsonDocument(
            QJsonObject{{"schemaVersion", 1},
                        {"continuations", both},
                        {"recentlyDeleted",
                         json::listToJson(QList{gone}, JsonOptions{JsonDateForm::iso8601Seconds})}})
            .toJson(QJsonDocument::Indented);
    EXPECT_EQ(fileBytes(), whole);

    ASSERT_TRUE(await(repository->deleteContinuation(kept.id)));
    // With the first cue gone, nothing unknown is left in the file and the plain encoder gives the
    // same bytes. The second list still holds just the cue it began with: deleteContinuation drops
    // a cue outright, and moveToRecentlyDeleted is the call that keeps it.
    EXPECT_EQ(fileBytes(), ContinuationStore::encode({added}, {gone}));
    ASSERT_TRUE(await(repository->deleteContinuation(added.id)));
    EXPECT_EQ(fileBytes(), ContinuationStore::encode({}, {gone}));
}

namespace {

// Text written with escapes, as JSON allows: every U+FEFF as "\ufeff".
QByteArray withEscapedMarks(QByteArray text)
{
    // EF BB BF are the three UTF-8 bytes of U+FEFF. The doubled backslash puts a single one in the
    // file, so JSON sees an escape and not the character itself.
    return text.replace("\xef\xbb\xbf", "\\ufeff");
}

} // namespace

// A U+FEFF that begins a key or a text of the file, written there with an escape, is written back
// so that it reads the same: the cues stay readable and the note keeps its first character, also
// once the note has been written anew.
TEST_F(Repository, aByteOrderMarkThatBeginsAKeyOrATextReadsBackAfterEverySave)
{
    const JsonOptions fileJson{JsonDateForm::iso8601Seconds};
    const QString mark(QChar(0xFEFF));
    const Continuation marked = note(mark + "Bring the keys");
    const Continuation other = note("Call the bank");
    QJsonObject withKey = toJson(other, fileJson);
    // Without its first character this key would be a second "id" in the same object. Losing the
    // mark on the way would thus not just change a name: a key given twice makes the whole file
    // unreadable.
    withKey.insert(mark + "id", "a member this version does not know");
    writeRaw(withEscapedMarks(
        QJsonDocument(QJsonObject{{"schemaVersion", 1},
                                  {"continuations", QJsonArray{toJson(marked, fileJson), withKey}}})
            .toJson()));
    auto repository = open();
    ASSERT_EQ(loaded(*repository), (QList<Continuation>{marked, other}));

    const Continuation added = note("Water the plants");
    saved(*repository, added);
    EXPECT_EQ(loaded(*open()), (QList<Continuation>{marked, other, added}));
    const QJsonArray written = QJsonDocument::fromJson(fileBytes())["continuations"].toArray();
    ASSERT_EQ(written.size(), 3);
    // Compared as a parsed object, because the key has to keep its mark after the round trip
    // whatever way the text spells it.
    EXPECT_EQ(written[1].toObject(), withKey);

    // The save above could write this cue back from the text it was read with. Changing the cue
    // forces its text to be made anew, which is the other way a mark could be lost.
    Continuation returned = marked;
    returned.returnedAt = clock.now();
    ASSERT_TRUE(await(repository->updateAll({returned})));
    EXPECT_EQ(loaded(*open()), (QList<Continuation>{returned, other, added}));
    EXPECT_FALSE(fileBytes().contains("\xef\xbb\xbf")) << "written as its escape";
}

// Members of the file's object that this version does not know (written by a later version) are
// kept as they were, where their keys put them, and the file stays in the program's form.
TEST_F(Repository, membersOfTheFileThisVersionDoesNotKnowAreKept)
{
    // The innermost value is a JSON null. A member that is null is not the same as a member that
    // is absent, so it has to come back as well.
    const QJsonObject later{{"order", QJsonArray{1, "two", QJsonObject{{"x", QJsonValue()}}}}};
    writeRaw(QJsonDocument(QJsonObject{{"schemaVersion", 1},
                                       {"continuations", QJsonArray{}},
                                       {"aFirst", "sorts before the cues"},
                                       {"zLast", later}})
                 .toJson(QJsonDocument::Compact));
    auto repository = open();
    EXPECT_TRUE(loaded(*repository).isEmpty());
    const Continuation added = note("Call the bank");
    saved(*repository, added);
    const QJsonObject whole{
        {"schemaVersion", 1},
        {"continuations", QJsonArray{toJson(added, JsonOptions{JsonDateForm::iso8601Seconds})}},
        {"recentlyDeleted", QJsonArray{}},
        {"aFirst", "sorts before the cues"},
        {"zLast", later}};
    // Comparing all the bytes covers the position too: "aFirst" sorts ahead of "continuations" and
    // "zLast" behind "schemaVersion", so unknown members have to be merged in at both ends and not
    // added as a block.
    EXPECT_EQ(fileBytes(), QJsonDocument(whole).toJson(QJsonDocument::Indented));
    EXPECT_EQ(loaded(*open()), QList<Continuation>{added});
    ASSERT_TRUE(await(repository->deleteContinuation(added.id)));
    // Deleting writes the file by another call than saving, and must carry the unknown members
    // along just the same.
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes())["zLast"].toObject(), later);
}

// A NUL or a terminal's escape that a cue file holds in a link's address, an application id or a
// place key (from an earlier version or a hand edit) is cleaned as it is where a cue enters, so
// that the program's own cues back up and export; what else the cue holds stays as it was.
TEST_F(Repository, controlCharactersInACuesReferencesAreCleanedOnReading)
{
    const JsonOptions fileJson{JsonDateForm::iso8601Seconds};
    const QChar nul(u'\0');
    // The NUL is added as a QChar because a plain C string would end at it. The tail that follows
    // holds an escape character (1B) and a bell (07) with printable text between them.
    Continuation site = link(QString("https://example.com/offer") + nul + "\x1B]8;;x\x07");
    site.context.applicationId = QString("org.mozilla.firefox") + nul;
    site.contextKey = QString("browser::org.mozilla.firefox") + nul;
    site.wakeScope = PinWellScope::browser;
    QJsonObject object = toJson(site, fileJson);
    object.insert("laterField", "kept");
    writeRaw(QJsonDocument(QJsonObject{{"schemaVersion", 1}, {"continuations", QJsonArray{object}}})
                 .toJson());
    auto repository = open();
    const QList<Continuation> cues = loaded(*repository);
    ASSERT_EQ(cues.size(), 1);
    // Each control character becomes its percent code and the rest stays: NUL gives %00, 1B gives
    // %1B, then "]8;;x" unchanged, then 07 gives %07.
    EXPECT_EQ(cues[0].payload.as<ContinuationPayload::Link>()->url,
              "https://example.com/offer%00%1B]8;;x%07");
    // The application id loses the character, whereas the address above and the place key below
    // keep it as a percent code.
    EXPECT_EQ(cues[0].context.applicationId, "org.mozilla.firefox");
    EXPECT_EQ(cues[0].contextKey, "browser::org.mozilla.firefox%00");
    EXPECT_TRUE(CueBackupArchive::encodedData(cues, clock.now()));
    EXPECT_TRUE(CueBackupArchive::markdownExport(cues));

    saved(*repository, note("Call the bank"));
    // Saving another cue rewrites the file. The cleaned cue must go out as it now is, not as the
    // text it was read from, or the NUL would return to the disk.
    EXPECT_FALSE(fileBytes().contains("\\u0000"));
    // Making the cue's text anew because of the cleaning must not cost it the members this version
    // does not know.
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes())["continuations"][0]["laterField"], "kept");
    EXPECT_EQ(loaded(*open()), loaded(*repository));
}

// A cue the file holds in another form than the program's (edited by hand, written by another
// version) is written in the program's form, beside cues written back as the file held them.
TEST_F(Repository, aCueHeldInAnotherFormIsWrittenInTheProgramsForm)
{
    const Continuation plain = note("Read chapter 3");
    const Continuation escaped = link("https://example.com/offer");
    QByteArray file = ContinuationStore::encode({plain, escaped}, {});
    // JSON lets a slash be written as a backslash and a slash, so the string read is the same and
    // only the bytes differ from what the encoder writes.
    file.replace("https://example.com/offer", "https:\\/\\/example.com\\/offer");
    // Guards the setup: had the replacement matched nothing, the file would already be in the
    // program's form and the last comparison would prove nothing.
    ASSERT_TRUE(file.contains("example.com\\/offer"));
    writeRaw(file);
    auto repository = open();
    ASSERT_EQ(loaded(*repository), (QList<Continuation>{plain, escaped}));
    const Continuation added = note("Call the bank");
    saved(*repository, added);
    EXPECT_EQ(fileBytes(), ContinuationStore::encode({plain, escaped, added}, {}));
}

TEST_F(Repository, aFileWithoutRecentlyDeletedLoadsAndGainsTheKeyOnTheNextWrite)
{
    // A missing "recentlyDeleted" is read as an empty list. A missing "schemaVersion", by
    // contrast, makes the file damaged.
    writeRaw(R"({"schemaVersion":1,"continuations":[]})");
    auto repository = open();
    EXPECT_TRUE(loaded(*repository).isEmpty());
    saved(*repository, note("x"));
    EXPECT_TRUE(QJsonDocument::fromJson(fileBytes()).object().contains("recentlyDeleted"));
}

TEST_F(Repository, anUnknownSchemaVersionIsRefusedAndTheFileKept)
{
    // The one cue here could not be decoded as a version 1 cue. That the answer is still the
    // unsupported version shows that the version is judged before the cues.
    const QByteArray original = R"({"schemaVersion":2,"continuations":[{"future":true}]})";
    writeRaw(original);
    auto repository = open();
    auto load = await(repository->loadContinuations());
    ASSERT_FALSE(load);
    EXPECT_EQ(repositoryError(load.error()), RepositoryError::unsupportedSchema(2));
    EXPECT_EQ(load.error().message(), "Pinwell data uses unsupported schema version 2.");
    // Saving on the same repository after the failed load must fail too. If the failure were
    // remembered as an empty list, this save would replace the newer file with a single cue.
    auto save = await(repository->save(note("x")));
    ASSERT_FALSE(save);
    EXPECT_EQ(repositoryError(save.error()), RepositoryError::unsupportedSchema(2));
    EXPECT_EQ(fileBytes(), original);

    // Removing everything is the one call here that may replace such a file, and it leaves an
    // empty version 1 file in its place.
    ASSERT_TRUE(await(repository->removeAll()));
    const QJsonObject emptied = QJsonDocument::fromJson(fileBytes()).object();
    EXPECT_EQ(emptied.value("schemaVersion").toInt(), 1);
    EXPECT_TRUE(emptied.value("continuations").toArray().isEmpty());
}

TEST_F(Repository, anUnknownSchemaVersionIsReportedWithTheFilesOwnNumber)
{
    // Values that a narrower type would distort. 4294967297 is 2^32 + 1 and cut to 32 bits gives
    // 1, the version that is supported; 2147483648 is one above the largest 32-bit int;
    // 9223372036854775807 is the largest 64-bit value, which a double cannot hold exactly. A
    // negative number is refused like the others and named as it stands.
    for (const char* version : {"4294967297", "2147483648", "9223372036854775807", "-1"}) {
        writeRaw(QByteArray(R"({"schemaVersion":)") + version + R"(,"continuations":[]})");
        auto load = await(open()->loadContinuations());
        ASSERT_FALSE(load) << version;
        EXPECT_EQ(repositoryError(load.error()),
                  RepositoryError::unsupportedSchema(QByteArray(version).toLongLong()));
        EXPECT_EQ(load.error().message(),
                  QString("Pinwell data uses unsupported schema version %1.").arg(version));
    }
}

TEST_F(Repository, anUndecodableFileIsNamedInTheChosenLanguageWithTheDetailsApart)
{
    writeRaw(R"({"schemaVersion":1,"continuations":[{"id":1}]})");
    auto load = await(open()->loadContinuations());
    ASSERT_FALSE(load);
    EXPECT_EQ(load.error().message(),
              "Pinwell could not read the file “continuations-v1.json” and has kept it untouched.");
    // The details name the full path, the field by its position in the file and what was expected.
    // The message itself gives just the file's name.
    EXPECT_EQ(load.error().details(), path() + ": The field \"continuations[0].id\" has the wrong "
                                               "type: Expected a string.");

    // The message is English; the view that shows it looks it up in the chosen language.
    test::EnglishLanguage language;
    language.store.setSelection(AppLanguage::de);
    // The message already contains the file's name, so the lookup has to find the German sentence
    // for a filled-in text and carry the name over into it, here between German quotation marks.
    const QString german = language.store.lookup(load.error().message());
    EXPECT_TRUE(german.contains("„continuations-v1.json“")) << german.toStdString();
    EXPECT_FALSE(german.contains("could not read")) << german.toStdString();
}

TEST_F(Repository, removingEverythingKeepsAnUnreadableFileBesideTheNewOne)
{
    // One file that cannot be decoded and one whose version is unknown: both count as unreadable
    // when everything is removed.
    const QList<QByteArray> damaged = {
        R"({"schemaVersion":1,"continuations":[{"id":1}]})",
        R"({"schemaVersion":3,"continuations":[]})",
    };
    for (const QByteArray& bytes : damaged) {
        writeRaw(bytes);
        ASSERT_TRUE(await(open()->removeAll()));
        // After the removal the file reads as empty, so the next round really starts from a good
        // file before damaging it again.
        EXPECT_TRUE(loaded(*open()).isEmpty());
    }
    QFile first(path() + ".unreadable");
    // The second copy gets a numbered name, since the first is taken and must not be replaced.
    QFile second(path() + ".unreadable.1");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), damaged[0]);
    EXPECT_EQ(second.readAll(), damaged[1]);

    // A readable file, or none, leaves no copy.
    auto repository = open();
    // Two more removals follow, one with a readable file and one with no file at all. A copy made
    // by either would have taken the next free name, ".unreadable.2".
    saved(*repository, note("x"));
    ASSERT_TRUE(await(open()->removeAll()));
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(await(open()->removeAll()));
    EXPECT_FALSE(QFile::exists(path() + ".unreadable.2"));
}

TEST_F(Repository, onlyDatesOfTheYears1To9999AreReadOrWritten)
{
    // The limits apply to the moment in UTC, not to the year as written. 00:30 at +01:00 on the
    // first day of year 1 is 23:30 UTC the day before, and 23:30 at -01:00 on the last day of 9999
    // is 00:30 UTC of the next year. An offset alone does no harm, as the 2025 date shows.
    const std::pair<const char*, bool> stored[] = {
        {"0001-01-01T00:00:00Z", true},       {"9999-12-31T23:59:59Z", true},
        {"2025-03-01T10:00:00+02:00", true},  {"0001-01-01T00:30:00+01:00", false}, // year 0 in UTC
        {"9999-12-31T23:30:00-01:00", false}, // year 10000 in UTC
    };
    for (const auto& [date, readable] : stored) {
        QJsonObject cue = toJson(note("x"));
        cue.insert("completedAt", date);
        writeRaw(
            QJsonDocument(QJsonObject{{"schemaVersion", 1}, {"continuations", QJsonArray{cue}}})
                .toJson());
        EXPECT_EQ(bool(await(open()->loadContinuations())), readable) << date;
    }

    // The loop ends with an unreadable file in place, which would make the saves below fail for
    // another reason than the one tested.
    ASSERT_TRUE(QFile::remove(path()));
    auto repository = open();
    const Continuation kept = note("kept");
    saved(*repository, kept);
    const QByteArray before = fileBytes();
    const QDateTime yearMinus29 = QDateTime(QDate(-29, 12, 3), QTime(6, 13, 20), Qt::UTC);
    const QDateTime year10000 = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
    Continuation early = note("early");
    early.createdAt = yearMinus29;
    Continuation late = note("late");
    late.context.lastSeenAt = year10000;
    Continuation snoozed = kept;
    snoozed.snoozedUntil = year10000;
    // Three ways in and three different dates: the creation date on saving, the set-aside date on
    // updating, and the date inside the cue's context on restoring. A check on just the cue's own
    // dates would miss the last.
    for (const auto& failure :
         {await(repository->save(early)).error(), await(repository->update(snoozed)).error(),
          await(repository->restoreDeletedCues({late}, clock.now())).error()})
        EXPECT_EQ(repositoryError(failure), RepositoryError::invalidDate());
    // The same bytes as before: none of the refused cues reached the file, not even the change to
    // the cue that was already there.
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(loaded(*open()), QList<Continuation>{kept});
}

TEST_F(Repository, keysStoredInAnEarlierFormAreReadInTheFormComputedNow)
{
    Continuation page = note("p", pagePlace("https://xn--mnchen-3ya.de/caf%c3%a9//"));
    // An older key for the page: the host in its ASCII form, the percent codes in small letters
    // and a slash at the end.
    page.contextKey = "page::https://xn--mnchen-3ya.de/caf%c3%a9/";
    Continuation site =
        note("s", pagePlace("https://www.xn--mnchen-3ya.de/"), PinWellScope::website);
    site.contextKey = "website::xn--mnchen-3ya.de";
    Continuation app = note("a", appPlace(), PinWellScope::application);
    app.contextKey = "application::org.gnome.texteditor";
    writeRaw(QJsonDocument(QJsonObject{{"schemaVersion", 1},
                                       {"continuations",
                                        json::listToJson(QList<Continuation>{page, site, app},
                                                         JsonOptions{})}})
                 .toJson());

    auto repository = open();
    const QList<Continuation> cues = loaded(*repository);
    ASSERT_EQ(cues.size(), 3);
    EXPECT_EQ(cues[0].contextKey, contextKey(page.context, PinWellScope::page));
    // The host is turned back into letters and its ü written as %C3%BC, the codes of the path get
    // capitals (%c3%a9 becomes %C3%A9), and the slashes at the end go.
    EXPECT_EQ(cues[0].contextKey, "page::https://m%C3%BCnchen.de/caf%C3%A9");
    EXPECT_EQ(cues[1].contextKey, contextKey(site.context, PinWellScope::website));
    // A website key keeps the letter itself, where the page key above has it as a percent code.
    EXPECT_EQ(cues[1].contextKey, "website::münchen.de");
    EXPECT_EQ(cues[2].contextKey, app.contextKey);

    // The next write stores them so, and what is read back equals what was cached.
    saved(*repository, note("new"));
    EXPECT_TRUE(fileBytes().contains("\"website::münchen.de\""));
    EXPECT_FALSE(fileBytes().contains("\"website::xn--mnchen-3ya.de\""));
    EXPECT_EQ(loaded(*open()), loaded(*repository));
}

TEST_F(Repository, aDamagedFileIsReportedAndNeverOverwritten)
{
    auto repository = open();
    saved(*repository, note("kept"));
    const QByteArray good = fileBytes();
    // The first entry is cut at half its length, so it begins like a good file and breaks off
    // inside. The two near the end are valid JSON and fail on their content alone.
    const QByteArray damaged[] = {
        good.left(good.size() / 2),                          // truncated
        QByteArray(),                                        // empty
        "not json at all",                                   // not JSON
        R"({"schemaVersion":"1","continuations":[]})",       // wrong type
        R"({"continuations":[]})",                           // missing version
        R"({"schemaVersion":1,"continuations":[{"id":1}]})", // a cue of the wrong form
        R"([1,2,3])",                                        // not an object
    };
    for (const QByteArray& bytes : damaged) {
        writeRaw(bytes);
        // A repository of its own for each damage; one that had already read a good file would
        // answer from its lists and not notice.
        auto fresh = open();
        EXPECT_FALSE(await(fresh->loadContinuations())) << bytes.constData();
        // From here on every kind of change must be refused after the failed load. Any one that
        // went through would write the file anew and lose what might still be recovered from it.
        EXPECT_FALSE(await(fresh->save(note("new")))) << bytes.constData();
        EXPECT_FALSE(await(fresh->update(note("new")))) << bytes.constData();
        EXPECT_FALSE(await(fresh->deleteContinuation(QUuid::createUuid()))) << bytes.constData();
        EXPECT_FALSE(await(fresh->moveToRecentlyDeleted(QUuid::createUuid(), clock.now())));
        EXPECT_FALSE(await(fresh->restoreDeletedCues({note("r")}, clock.now())));
        // The file is read before the cue given is looked at, so the damage is what is reported.
        auto restore = await(fresh->restoreDeleted(QUuid::createUuid(), note("r"), clock.now()));
        ASSERT_FALSE(restore);
        // No RepositoryError means that the answer is the reading failure, not a complaint about
        // the unknown identity or the cue handed in.
        EXPECT_EQ(repositoryError(restore.error()), std::nullopt) << bytes.constData();
        EXPECT_EQ(fileBytes(), bytes) << "left exactly as it was";
    }
}

// A key given twice in one object, at any depth, is a damaged file (merged or edited by hand): Qt
// would keep the last copy, so that a second "continuations" would read as no cue at all and the
// next save would make that loss permanent. It is refused, named and kept exactly as it is.
TEST_F(Repository, aKeyGivenTwiceAnywhereIsADamagedFileKeptAsItIs)
{
    auto repository = open();
    for (const char* text : {"first", "second", "third", "fourth", "fifth"})
        saved(*repository, note(text));
    clock.advance(std::chrono::hours(24 * 28));
    const QUuid gone = loaded(*repository).first().id;
    // One cue moves to the second list so that both lists hold something. The second copy of
    // either key is empty, and taking it would hide real cues.
    ASSERT_TRUE(await(repository->moveToRecentlyDeleted(gone, clock.now())));
    clock.advance(std::chrono::hours(48));
    const QByteArray good = fileBytes();
    // Works on a copy, so each case starts from the good file. The check for the text matters
    // because a replacement that finds nothing returns the good file, which would load without an
    // error.
    const auto twice = [&](const char* from, const char* to) {
        EXPECT_TRUE(good.contains(from)) << from;
        return QByteArray(good).replace(from, to);
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a second list of cues",
         twice("\"schemaVersion\": 1", "\"schemaVersion\": 1,\n    \"continuations\": []")},
        {"a second Recently Deleted",
         twice("\"schemaVersion\": 1", "\"schemaVersion\": 1,\n    \"recentlyDeleted\": []")},
        {"a note's text twice", twice("\"_0\": \"third\"", "\"_0\": \"third\", \"_0\": \"3\"")},
        {"an escaped copy of a key",
         twice("\"_0\": \"fifth\"", "\"_0\": \"fifth\", \"\\u005f0\": \"\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw(c.bytes);
        auto fresh = open();
        auto load = await(fresh->loadContinuations());
        ASSERT_FALSE(load);
        ASSERT_TRUE(load.error().as<DecodeError>());
        EXPECT_EQ(load.error().message(), "Pinwell could not read the file “continuations-v1.json” "
                                          "and has kept it untouched.");
        EXPECT_FALSE(await(fresh->save(note("x"))));
        // The list of deleted cues is refused along with the waiting ones, although in most cases
        // the damage lies elsewhere in the file.
        EXPECT_FALSE(await(fresh->recentlyDeleted(clock.now())));
        EXPECT_EQ(fileBytes(), c.bytes) << "left exactly as it was";
    }
}

TEST_F(Repository, aLinkOrAnOversizedFileIsRefused)
{
    auto repository = open();
    saved(*repository, note("kept"));
    const QString real = dir.path() + "/elsewhere.json";
    // The target is a good file the repository wrote itself, so the refusal can only come from the
    // link.
    ASSERT_TRUE(QFile::rename(path(), real));
    ASSERT_TRUE(QFile::link(real, path()));
    auto load = await(open()->loadContinuations());
    ASSERT_FALSE(load);
    ASSERT_TRUE(load.error().as<FileError>());
    EXPECT_EQ(load.error().as<FileError>()->code, FileError::Code::readSymbolicLink);
    EXPECT_EQ(load.error().message(), "The file couldn’t be opened because it is a symbolic link. "
                                      "Replace the link with the file itself.");
    EXPECT_FALSE(await(open()->save(note("x"))));
    // A save that wrote to a new file and renamed it over the path would replace the link. It must
    // still be there after the refusal.
    EXPECT_TRUE(storage::isSymbolicLink(path()));

    // Removes the link, not the file it points to.
    ASSERT_TRUE(QFile::remove(path()));
    QFile big(path());
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte above the limit. The size is set without writing any content, so the test stays
    // quick and needs hardly any disk space.
    ASSERT_TRUE(big.resize(ContinuationStore::maxFileBytes + 1)); // sparse
    big.close();
    auto tooBig = await(open()->loadContinuations());
    ASSERT_FALSE(tooBig);
    EXPECT_EQ(tooBig.error().as<FileError>()->code, FileError::Code::readCorruptFile);
    EXPECT_EQ(QFileInfo(path()).size(), ContinuationStore::maxFileBytes + 1);
}

TEST_F(Repository, theFileIsReadOnceAndThenTheCacheIsUsed)
{
    auto repository = open();
    saved(*repository, note("one"));
    // The save before this filled the lists, so the text here is never read. It also means that
    // changes other programs make to the file are not seen by a repository that is already open.
    writeRaw("changed behind our back");
    EXPECT_EQ(loaded(*repository).size(), 1);
}

TEST_F(Repository, aFailedWriteChangesNeitherTheFileNorTheLists)
{
    auto repository = open();
    const Continuation first = note("first");
    saved(*repository, first);
    // A folder where the file goes makes the final rename fail.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir().mkpath(path() + "/blocker"));
    auto save = await(repository->save(note("second")));
    ASSERT_FALSE(save);
    EXPECT_TRUE(save.error().as<FileError>());
    // The list held in memory is the old one: a cue counts as stored only after its write has
    // succeeded. The delete and the update below are held to the same rule.
    EXPECT_EQ(loaded(*repository), QList<Continuation>{first});
    EXPECT_FALSE(await(repository->deleteContinuation(first.id)));
    EXPECT_EQ(loaded(*repository), QList<Continuation>{first});
    Continuation returned = first;
    returned.returnedAt = clock.now();
    EXPECT_FALSE(await(repository->updateAll({returned})));
    EXPECT_EQ(loaded(*repository), QList<Continuation>{first});

    // Once the file can be written again, the next write holds the cue as it was, not the return
    // whose write failed.
    ASSERT_TRUE(QDir(path()).removeRecursively());
    const Continuation third = note("third");
    saved(*repository, third);
    // Read by a new repository, this shows that the first cue came from memory: its file was
    // removed long before, and the third cue's save wrote both.
    EXPECT_EQ(loaded(*open()), (QList<Continuation>{first, third}));
}

// Notes sent together are saved in one write. When it fails, a note that repeated one of them is
// not "already waiting": it failed as the note it repeated did. One that repeats a cue saved
// before is still answered with that cue.
TEST_F(Repository, aNoteRepeatedInAFailedWriteIsRefusedForTheFailureNotAsWaiting)
{
    auto repository = open();
    const Continuation earlier = note("Call the bank");
    saved(*repository, earlier);
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir().mkpath(path() + "/blocker"));
    // Answers come one for each note, in the order given. Notes 0 and 3 are new and fail with the
    // write, note 1 repeats note 0 and shares its failure, and note 2 repeats the cue saved
    // earlier, which needs no write and so gets its usual answer.
    const auto answers = await(repository->saveAll(
        {note("Buy milk"), note("Buy milk"), note("Call the bank"), note("Water the plants")}));
    ASSERT_EQ(answers.size(), 4);
    EXPECT_FALSE(answers[0]);
    ASSERT_FALSE(answers[1]) << "answered as already waiting, though nothing was saved";
    EXPECT_TRUE(answers[1].error().as<FileError>());
    ASSERT_TRUE(answers[2]);
    EXPECT_EQ(answers[2].value(), SaveOutcome::duplicate(earlier));
    EXPECT_FALSE(answers[3]);
}

TEST_F(Repository, savingTheSameNoteTwiceAnswersTheFirst)
{
    auto repository = open();
    const Continuation first = note("Read chapter 3");
    const Continuation again = note("Read chapter 3");
    EXPECT_EQ(saved(*repository, first).kind, SaveOutcome::Kind::inserted);
    // The outcome carries the stored cue, not the one just passed in, so a caller goes on with the
    // identity that is really in the file.
    EXPECT_EQ(saved(*repository, again), SaveOutcome::duplicate(first));
    EXPECT_EQ(loaded(*open()).size(), 1);
}

TEST_F(Repository, doneAndSetAsideCuesDoNotCountAsWaiting)
{
    auto repository = open();
    Continuation done = note("Call back");
    done.completedAt = utc(2025, 3, 1, 9, 45);
    saved(*repository, done);
    // A note with the same words is taken as new because the earlier one is done; only cues still
    // waiting can make a duplicate.
    EXPECT_EQ(saved(*repository, note("Call back")).kind, SaveOutcome::Kind::inserted);

    // A second file keeps the notes above out of the way of the set-aside case.
    auto fresh = std::make_unique<JSONContinuationRepository>(dir.path() + "/other.json", clock);
    Continuation snoozed = note("Water plants");
    snoozed.snoozedUntil = utc(2025, 3, 2, 9);
    saved(*fresh, snoozed);
    // The stored note is put off until 9:00 the next day and the clock is at 10:00 today, so it
    // does not count as waiting and the same text goes in again.
    EXPECT_EQ(saved(*fresh, note("Water plants")).kind, SaveOutcome::Kind::inserted);
    clock.setWallTime(utc(2025, 3, 2, 9));
    EXPECT_EQ(saved(*fresh, note("Water plants")).kind, SaveOutcome::Kind::duplicate)
        << "the set-aside time has come";
}

TEST_F(Repository, theDuplicateRuleTable)
{
    struct Case {
        const char* name;
        Continuation stored;
        Continuation fresh;
        SaveOutcome::Kind expected;
    };
    // Takes the cue by value and changes the copy, so it can wrap a call to note() inside the
    // table.
    auto withReminder = [](Continuation c, QDateTime at) {
        c.noteReminderAt = at;
        return c;
    };
    auto atScope = [](Continuation c, std::optional<PinWellScope> scope) {
        c.wakeScope = scope;
        return c;
    };
    // What the table fixes: the kind, text, reminder, place and scope all have to agree. Spaces
    // around a link's message are ignored, but the page still counts under website scope, so two
    // pages of one site do not match. No scope equals no scope and nothing else. Files match as a
    // group in any order, after their paths are tidied: "/home/u/./a.txt" is "/home/u/a.txt".
    const Case cases[] = {
        {"different reminder dates", withReminder(note("a"), utc(2025, 3, 2)),
         withReminder(note("a"), utc(2025, 3, 3)), SaveOutcome::Kind::inserted},
        {"same reminder", withReminder(note("a"), utc(2025, 3, 2)),
         withReminder(note("a"), utc(2025, 3, 2)), SaveOutcome::Kind::duplicate},
        {"link messages differing by spaces", link("https://a.example", QString("  see this\n")),
         link("https://a.example", QString("see this")), SaveOutcome::Kind::duplicate},
        {"different link messages", link("https://a.example", QString("one")),
         link("https://a.example", QString("two")), SaveOutcome::Kind::inserted},
        {"another page", note("a", pagePlace("https://example.com/one")),
         note("a", pagePlace("https://example.com/two")), SaveOutcome::Kind::inserted},
        {"another page, website scope",
         atScope(note("a", pagePlace("https://example.com/one")), PinWellScope::website),
         atScope(note("a", pagePlace("https://example.com/two")), PinWellScope::website),
         SaveOutcome::Kind::inserted},
        {"note and link with one text", note("https://a.example"), link("https://a.example"),
         SaveOutcome::Kind::inserted},
        {"another scope", note("a"), atScope(note("a"), PinWellScope::website),
         SaveOutcome::Kind::inserted},
        {"no scope, same place", atScope(note("a"), std::nullopt), atScope(note("a"), std::nullopt),
         SaveOutcome::Kind::duplicate},
        {"no scope against a scope", atScope(note("a"), std::nullopt), note("a"),
         SaveOutcome::Kind::inserted},
        {"files in another order", fileCue("/home/u/a.txt", {"/home/u/b.txt"}),
         fileCue("/home/u/b.txt", {"/home/u/./a.txt"}), SaveOutcome::Kind::duplicate},
    };
    for (const Case& c : cases) {
        // Each case runs against both repositories, so the rule cannot drift apart between memory
        // and file.
        PreviewContinuationRepository memory({}, clock);
        saved(memory, c.stored);
        EXPECT_EQ(saved(memory, c.fresh).kind, c.expected) << c.name;
        // A name of its own for each case, because the folder is shared by the whole table and a
        // cue from an earlier row could otherwise be the one that matches.
        auto file = std::make_unique<JSONContinuationRepository>(
            dir.path() + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".json", clock);
        saved(*file, c.stored);
        EXPECT_EQ(saved(*file, c.fresh).kind, c.expected) << c.name << " (file)";
    }
}

TEST_F(Repository, anIdentityClashIsEitherTheSameCueOrRefused)
{
    auto repository = open();
    Continuation stored = note("Original");
    // Marked as done so that the rule for waiting cues does not apply. Whatever is answered below
    // comes from the identity alone.
    stored.completedAt = utc(2025, 3, 1, 9, 40);
    saved(*repository, stored);

    Continuation same = note("Original");
    same.id = stored.id;
    // The stored cue is done and the new one is not, yet they count as the same; the answer is the
    // stored cue with its completion date.
    EXPECT_EQ(saved(*repository, same), SaveOutcome::duplicate(stored)) << "even when done";

    Continuation other = note("Something else");
    other.id = stored.id;
    // Same identity but other content: saving must not act as an update, or one cue would silently
    // replace another.
    auto clash = await(repository->save(other));
    ASSERT_FALSE(clash);
    EXPECT_EQ(repositoryError(clash.error()),
              RepositoryError::continuationAlreadyExists(stored.id));
    EXPECT_EQ(clash.error().message(),
              "A different cue already uses this identifier. Your changes were not saved.");
}

TEST_F(Repository, badAttachmentGroupsAreRefusedOnSavingAndOnReading)
{
    auto repository = open();
    // Three groups that are not allowed: a note that carries files, a file listed twice once "/./"
    // is taken out of its path, and a path that is not absolute.
    Continuation noteWithFiles = note("n");
    noteWithFiles.additionalFileAttachments = fileCue("/a", {"/b"}).additionalFileAttachments;
    const Continuation dotted = fileCue("/home/u/a.txt", {"/home/u/./a.txt"});
    const Continuation relative = fileCue("/home/u/a.txt", {"b.txt"});
    for (const Continuation& bad : {noteWithFiles, dotted, relative}) {
        auto result = await(repository->save(bad));
        ASSERT_FALSE(result);
        EXPECT_EQ(repositoryError(result.error()), RepositoryError::invalidAttachmentGroup());
    }
    // Nothing was ever written, so not even an empty file exists after the three refusals.
    EXPECT_FALSE(QFile::exists(path()));

    // The same cue found in the file.
    QJsonObject envelope{{"schemaVersion", 1},
                         {"continuations", QJsonArray{toJson(dotted)}},
                         {"recentlyDeleted", QJsonArray{}}};
    // Put in the file directly, since saving would refuse this cue and could not bring it there.
    writeRaw(QJsonDocument(envelope).toJson());
    auto load = await(open()->loadContinuations());
    ASSERT_FALSE(load);
    EXPECT_EQ(load.error().message(),
              "This attachment group could not be read safely. Your saved data has not been "
              "changed.");
}

TEST_F(Repository, updateAndDelete)
{
    auto repository = open();
    Continuation cue = note("Draft");
    saved(*repository, cue);
    cue.payload = ContinuationPayload::note("Final");
    ASSERT_TRUE(await(repository->update(cue)));
    EXPECT_EQ(loaded(*open()), QList<Continuation>{cue});

    // An update does not insert: a cue that is not in the list is an error, not a new entry.
    auto missing = await(repository->update(note("ghost")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "This cue is no longer available. It may have been deleted.");

    // Removing the file first makes the rewrite visible. It comes back with the cue still in it,
    // written from the lists in memory.
    QFile::remove(path());
    ASSERT_TRUE(await(repository->deleteContinuation(QUuid::createUuid())));
    EXPECT_TRUE(QFile::exists(path())) << "an unknown identity still rewrites the file";
    ASSERT_TRUE(await(repository->deleteContinuation(cue.id)));
    EXPECT_TRUE(loaded(*open()).isEmpty());
}

// A cue written by a later version holds members this version does not know: on the cue, in its
// place and on a checklist step. When the cue changes here (it wakes, a step is ticked, it is set
// aside and back, it is marked done) they are written back as they were, beside the changes; a
// member this version knows and took away stays away.
TEST_F(Repository, membersOfACueThisVersionDoesNotKnowAreKeptWhenItChanges)
{
    const JsonOptions fileJson{JsonDateForm::iso8601Seconds};
    ChecklistItem first{QUuid::createUuid(), "Pack", false, {}};
    ChecklistItem second{QUuid::createUuid(), "Leave", false, {}};
    Continuation cue = cueWith(ContinuationPayload::checklist({first, second}), appPlace(),
                               PinWellScope::application);
    cue.snoozedUntil = utc(2025, 3, 2, 9);
    QJsonObject object = toJson(cue, fileJson);
    // The first of three unknown members, at three depths: on the cue itself, in its context and
    // on the second checklist step.
    object.insert("laterPriority", QJsonObject{{"level", 3}, {"why", QJsonArray{"a", 2}}});
    // Qt's JSON objects are values, so toObject() gives a copy and each changed level has to be
    // put back into the one above. Leaving out one of those inserts would lose the member before
    // the test begins.
    QJsonObject context = object["context"].toObject();
    context.insert("laterTabGroup", "Travel");
    object.insert("context", context);
    QJsonObject payload = object["payload"].toObject();
    QJsonObject steps = payload["checklist"].toObject();
    QJsonArray items = steps["_0"].toArray();
    QJsonObject secondItem = items[1].toObject();
    secondItem.insert("laterDueAt", "2025-03-03T09:00:00Z");
    items.replace(1, secondItem);
    steps.insert("_0", items);
    payload.insert("checklist", steps);
    object.insert("payload", payload);
    writeRaw(QJsonDocument(QJsonObject{{"schemaVersion", 1},
                                       {"continuations", QJsonArray{object}},
                                       {"recentlyDeleted", QJsonArray{}}})
                 .toJson());

    auto repository = open();
    // The loaded cue equals the one without extras: unknown members are kept beside it and do not
    // show in the Continuation, so a caller that copies and changes it cannot pass them on.
    ASSERT_EQ(loaded(*repository), QList<Continuation>{cue});
    Continuation changed = cue;
    changed.returnedAt = clock.now();
    changed.snoozedUntil.reset();
    auto* checklist = changed.payload.as<ContinuationPayload::Checklist>();
    // Done before the prepend below, while the step "Leave" is still at index 1; afterwards it is
    // at index 2.
    checklist->items[1].isComplete = true;
    checklist->items.prepend(ChecklistItem{QUuid::createUuid(), "Book", false, {}});
    // Two changes in a row through two calls, update and updateAll. The unknown members have to
    // survive the second as well, when the text they come from is no longer the one read from the
    // file.
    ASSERT_TRUE(await(repository->update(changed)));
    changed.completedAt = clock.now();
    ASSERT_TRUE(await(repository->updateAll({changed})));

    EXPECT_EQ(loaded(*open()), QList<Continuation>{changed});
    const QJsonObject written = QJsonDocument::fromJson(fileBytes())["continuations"][0].toObject();
    EXPECT_EQ(written["laterPriority"], object["laterPriority"]);
    EXPECT_EQ(written["context"]["laterTabGroup"], "Travel");
    const QJsonArray writtenItems = written["payload"]["checklist"]["_0"].toArray();
    ASSERT_EQ(writtenItems.size(), 3);
    // The member followed its step from index 1 to index 2. Matching steps by position would have
    // given it to "Pack", which now stands at index 1.
    EXPECT_EQ(writtenItems[2]["laterDueAt"], "2025-03-03T09:00:00Z");
    EXPECT_TRUE(writtenItems[2]["isComplete"].toBool());
    EXPECT_FALSE(writtenItems[0].toObject().contains("laterDueAt"));
    // This key was in the file and is missing from the changed cue. Since this version knows it,
    // its absence is a change to be written and not something to restore from the old text.
    EXPECT_FALSE(written.contains("snoozedUntil"));

    // A cue the program wrote itself is written in its own form after a change too.
    const Continuation plain = note("Plain");
    saved(*repository, plain);
    Continuation plainChanged = plain;
    plainChanged.returnedAt = clock.now();
    ASSERT_TRUE(await(repository->update(plainChanged)));
    EXPECT_TRUE(fileBytes().contains(ContinuationStore::encodedCue(plainChanged)));
}

// A file merged or edited by hand holds a note and a link with one identity. Both are kept, the
// later under an identity of its own, so that writing one never replaces the other; the same
// file always reads with the same identities.
TEST_F(Repository, cuesOfTheFileWithOneIdentityAreKeptApart)
{
    Continuation first = note("Call the bank", appPlace());
    Continuation second = link("https://example.com/offer");
    second.id = first.id;
    // The encoder writes the cues as given, without looking at their identities, so it can produce
    // this file where save() could not.
    writeRaw(ContinuationStore::encode({first, second}, {}));

    auto repository = open();
    const QList<Continuation> cues = loaded(*repository);
    ASSERT_EQ(cues.size(), 2);
    EXPECT_EQ(cues[0], first);
    EXPECT_NE(cues[1].id, first.id);
    EXPECT_EQ(cues[1].payload, second.payload);
    // Counts the cues that got a new identity when the file was read; here the second of the two.
    EXPECT_EQ(await(repository->renewedIdentities()), 1);
    // The new identity has to follow from the file's content. A random one would differ at each
    // opening until the next write, and anything that remembered it would lose its cue.
    EXPECT_EQ(loaded(*open()), cues) << "read again, the file gives the same identities";

    Continuation returned = cues[0];
    returned.returnedAt = clock.now();
    // Writes the first cue, then the second by its new identity. If the two still shared one,
    // either change could land on the other.
    ASSERT_TRUE(await(repository->updateAll({returned})));
    Continuation changed = cues[1];
    changed.returnedAt = clock.now();
    ASSERT_TRUE(await(repository->update(changed)));
    const auto reopened = open();
    EXPECT_EQ(loaded(*reopened), (QList<Continuation>{returned, changed}));
    // The writes stored the new identity, so the file no longer holds a clash and nothing is
    // renewed.
    EXPECT_EQ(await(reopened->renewedIdentities()), 0);
}

TEST_F(Repository, updateAllChangesEveryCueInOneWriteOrNone)
{
    auto repository = open();
    const Continuation a = note("A");
    const Continuation b = note("B", appPlace());
    saved(*repository, a);
    saved(*repository, b);
    Continuation a2 = a;
    a2.returnedAt = clock.now();
    Continuation b2 = b;
    b2.payload = ContinuationPayload::note("B2");
    const QByteArray before = fileBytes();
    // The unknown cue stands between two good ones, so a version that applied changes as it went
    // would already have taken the first.
    const auto missing = await(repository->updateAll({a2, note("ghost"), b2}));
    ASSERT_FALSE(missing);
    EXPECT_EQ(repositoryError(missing.error())->kind, RepositoryError::Kind::continuationNotFound);
    EXPECT_EQ(fileBytes(), before);
    ASSERT_TRUE(await(repository->updateAll({b2, a2})));
    // The update named B before A, but the file keeps the order in which the cues were saved.
    EXPECT_EQ(loaded(*open()), (QList<Continuation>{a2, b2}));
}

TEST_F(Repository, callsRunOneAtATimeInCallOrder)
{
    auto repository = open();
    QList<Continuation> cues;
    // A QCoro task starts running when its function is called, so all twenty saves are under way
    // before the first is awaited. Were they to overlap, one could write a list that lacks
    // another's cue.
    std::vector<QCoro::Task<StorageResult<SaveOutcome>>> tasks;
    for (int i = 0; i < 20; ++i) {
        cues.append(note(QString("cue %1").arg(i)));
        tasks.push_back(repository->save(cues.last()));
    }
    // Tasks can be moved but not copied, hence the move into await().
    for (auto& task : tasks)
        EXPECT_TRUE(await(std::move(task)));
    EXPECT_EQ(loaded(*open()), cues);
}

TEST_F(Repository, thePreviewRepositoryKeepsCuesInMemory)
{
    PreviewContinuationRepository memory({}, clock);
    Continuation cue = note("in memory");
    saved(memory, cue);
    EXPECT_EQ(saved(memory, note("in memory")).kind, SaveOutcome::Kind::duplicate);
    EXPECT_FALSE(await(memory.update(note("ghost"))));
    ASSERT_TRUE(await(memory.deleteContinuation(cue.id)));
    EXPECT_TRUE(loaded(memory).isEmpty());
    // The same identity is accepted again once its cue has been deleted.
    saved(memory, cue);
    ASSERT_TRUE(await(memory.removeAll()));
    EXPECT_TRUE(loaded(memory).isEmpty());
    // The cast gives null because the in-memory repository does not offer the recovery interface.
    // Code that is handed a ContinuationRepository can ask for it this way.
    EXPECT_EQ(dynamic_cast<ContinuationRecoveryRepository*>(
                  static_cast<ContinuationRepository*>(&memory)),
              nullptr);
    // The fixture's folder is still empty, so none of these calls touched the disk there.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(Repository, theProgramsFileIsInTheApplicationSupportFolder)
{
    // Stands before DataFolders::resolve() so that the folders are looked up under the temporary
    // home, and lives until the end of the test because the file is checked there.
    ScopedXdgHome home;
    JSONContinuationRepository repository(DataFolders::resolve().continuationsFile(), clock);
    saved(repository, note("x"));
    EXPECT_TRUE(QFile::exists(home.path() + "/data/Pinwell/continuations-v1.json"));
}

TEST_F(Repository, aLargeFileReportsTheFirstBadCueInFileOrder)
{
    QList<Continuation> cues;
    for (int i = 0; i < 3000; ++i)
        cues.append(note(QString("cue %1").arg(i)));
    QJsonArray encoded = json::listToJson(cues, JsonOptions{});
    // The later cue is damaged first, so neither the order of the damage nor its position near the
    // end decides which is reported.
    for (int bad : {2900, 1700}) {
        QJsonObject broken = encoded.at(bad).toObject();
        broken.remove("createdAt");
        encoded.replace(bad, broken);
    }
    writeRaw(QJsonDocument(QJsonObject{{"schemaVersion", 1}, {"continuations", encoded}}).toJson());
    auto load = await(open()->loadContinuations());
    ASSERT_FALSE(load);
    ASSERT_TRUE(load.error().as<DecodeError>());
    // Of the two bad cues the one with the lower index is named, so the same file gives the same
    // message every time.
    EXPECT_EQ(load.error().as<DecodeError>()->path, "continuations[1700].createdAt");

    // With both cues repaired the whole list has to load, all 3000 in their original order.
    encoded.replace(1700, toJson(cues[1700]));
    encoded.replace(2900, toJson(cues[2900]));
    writeRaw(QJsonDocument(QJsonObject{{"schemaVersion", 1}, {"continuations", encoded}}).toJson());
    EXPECT_EQ(loaded(*open()), cues);
}
