#include "Pinwell/storage/CueBackupArchive.h"
#include "Pinwell/storage/CueBackupCheck.h"
#include "Pinwell/storage/StorageFiles.h"
#include "TestCues.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

const QString invalidText = "This backup could not be read safely. Your cues have not changed.";
const QString unsupportedText = "This backup uses an unsupported format or version.";
const QString tooLargeText =
    "This backup or export exceeds the safety limit. Your cues have not changed.";
const QString unsafeText = "Choose a regular local file, not a symbolic link.";

std::optional<CueBackupError> checkError(const QList<Continuation>& cues)
{
    auto result = CueBackupArchive::sanitizedCues(cues);
    return result ? std::nullopt : std::optional(result.error());
}

QByteArray archiveWith(const QString& format, int version, bool withCreatedAt = true)
{
    QJsonObject object{{"format", format}, {"schemaVersion", version}, {"cues", QJsonArray{}}};
    if (withCreatedAt)
        object.insert("createdAt", 700000000.5);
    return QJsonDocument(object).toJson();
}

Continuation checklist(QList<ChecklistItem> items)
{
    return cueWith(ContinuationPayload::checklist(std::move(items)));
}

ChecklistItem step(const QString& text, bool done = false, std::optional<bool> skipped = {})
{
    ChecklistItem item;
    item.text = text;
    item.isComplete = done;
    item.skipped = skipped;
    return item;
}

} // namespace

TEST(CueBackup, anEmptyListEncodesAndExports)
{
    const auto bytes = CueBackupArchive::encodedData({}, utc(2025, 3, 1));
    ASSERT_TRUE(bytes);
    const QJsonObject object = QJsonDocument::fromJson(bytes.value()).object();
    EXPECT_EQ(object.value("format").toString(), "com.pinwell.cues-backup");
    EXPECT_EQ(object.value("schemaVersion").toInt(), 1);
    EXPECT_TRUE(object.value("cues").toArray().isEmpty());
    EXPECT_EQ(CueBackupArchive::markdownExport({}).value(), "# Pinwell\n\n\n");
}

TEST(CueBackup, aNoteRoundTripsWithNumericDates)
{
    Continuation cue = note("Remember the milk");
    cue.createdAt = QDateTime::fromMSecsSinceEpoch(1740821400250, Qt::UTC);
    const auto bytes = CueBackupArchive::encodedData({cue}, utc(2025, 3, 1));
    ASSERT_TRUE(bytes);
    const QJsonObject object = QJsonDocument::fromJson(bytes.value()).object();
    EXPECT_TRUE(object.value("createdAt").isDouble());
    EXPECT_TRUE(object.value("cues").toArray()[0].toObject().value("createdAt").isDouble());
    EXPECT_TRUE(bytes.value().contains("\n    ")) << "indented";
    const auto decoded = CueBackupArchive::decode(bytes.value());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value(), QList<Continuation>{cue});
}

TEST(CueBackup, decodingFailuresAreNamed)
{
    const std::pair<QByteArray, QString> cases[] = {
        {archiveWith("com.other.backup", 1), unsupportedText},
        {archiveWith("com.pinwell.cues-backup", 2), unsupportedText},
        {archiveWith("com.pinwell.cues-backup", 1, false), invalidText},
        {"not json", invalidText},
        {"", invalidText},
        {R"({"format":"com.pinwell.cues-backup","schemaVersion":1,"createdAt":1e300,"cues":[]})",
         invalidText},
        {R"({"format":"com.pinwell.cues-backup","schemaVersion":1,"createdAt":0,"cues":[{}]})",
         invalidText},
    };
    for (const auto& [bytes, text] : cases) {
        const auto decoded = CueBackupArchive::decode(bytes);
        ASSERT_FALSE(decoded) << bytes.constData();
        EXPECT_EQ(message(decoded.error()), text) << bytes.constData();
    }
    EXPECT_EQ(CueBackupArchive::decode(QByteArray(CueBackupArchive::maxBytes + 1, ' ')).error(),
              CueBackupError::tooLarge);
}

// Qt would keep only the last copy of a key given twice; such a backup is refused whole rather
// than restored in part.
TEST(CueBackup, aKeyGivenTwiceAnywhereIsRefused)
{
    const QByteArray backup =
        CueBackupArchive::encodedData({note("first"), note("second")}, utc(2025, 3, 1)).value();
    const auto twice = [&](const char* from, const char* to) {
        EXPECT_TRUE(backup.contains(from)) << from;
        return QByteArray(backup).replace(from, to);
    };
    const QByteArray cases[] = {
        twice("\"cues\": [", "\"cues\": [], \"cues\": ["),
        twice("\"format\": ", "\"cues\": [], \"format\": "),
        twice("\"_0\": \"second\"", "\"_0\": \"second\", \"_0\": \"other\""),
    };
    ASSERT_TRUE(CueBackupArchive::decode(backup));
    for (const QByteArray& bytes : cases) {
        const auto decoded = CueBackupArchive::decode(bytes);
        ASSERT_FALSE(decoded) << bytes.constData();
        EXPECT_EQ(decoded.error(), CueBackupError::invalidArchive) << bytes.constData();
    }
}

TEST(CueBackup, aBackupWithADateTheCueFileCannotHoldIsRefusedBeforeAnythingIsRestored)
{
    const JsonOptions archiveDates{JsonDateForm::secondsSinceReferenceDate};
    const QDateTime dates[] = {
        QDateTime(QDate(-29, 12, 3), QTime(6, 13, 20), Qt::UTC),
        QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(-1),
    };
    for (const QDateTime& date : dates) {
        for (const char* field : {"createdAt", "snoozedUntil"}) {
            QJsonObject cue = toJson(note("n"), archiveDates);
            cue.insert(field, toJson(date, archiveDates));
            const QJsonObject archive{{"format", "com.pinwell.cues-backup"},
                                      {"schemaVersion", 1},
                                      {"createdAt", 700000000.0},
                                      {"cues", QJsonArray{cue}}};
            const auto decoded = CueBackupArchive::decode(QJsonDocument(archive).toJson());
            ASSERT_FALSE(decoded) << field << " " << date.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(decoded.error(), CueBackupError::invalidArchive);
        }
    }
}

TEST(CueBackup, theCueCheckTable)
{
    auto withTitle = [](int bytes) {
        Continuation c = note("n");
        c.context.windowTitle = QString(bytes, 'w');
        return c;
    };
    auto withTimeZone = [](int bytes) {
        Continuation c = note("n");
        c.reminderTimeZoneID = QString(bytes, 'z');
        return c;
    };
    auto withDate = [](qint64 seconds) {
        Continuation c = note("n");
        c.completedAt = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
        return c;
    };
    // A step for each line pasted into a checklist: the composer sets no bound.
    QList<ChecklistItem> pasted;
    for (int i = 0; i < 5'000; ++i)
        pasted.append(step("s"));
    Continuation nulChar = note(QString("a") + QChar(u'\0') + "b");
    Continuation dotDot = fileCue("/home/u/../etc/passwd");
    Continuation relative = fileCue("home/u/a.txt");
    Continuation sameId = note("x");
    Continuation otherWithSameId = note("y");
    otherWithSameId.id = sameId.id;
    Continuation bigBookmark = fileCue("/a");
    bigBookmark.payload = ContinuationPayload::file("a", "/a", QByteArray(1'048'577, 'b'));
    Continuation attachmentWithCueId = fileCue("/a", {"/b"});
    (*attachmentWithCueId.additionalFileAttachments)[0].id = attachmentWithCueId.id;
    // As many files as a person drops on the pill together: the composer sets no bound.
    QList<QString> dropped;
    for (int i = 1; i < 250; ++i)
        dropped.append(QStringLiteral("/home/u/Downloads/file-%1.txt").arg(i));

    const std::pair<QList<Continuation>, std::optional<CueBackupError>> cases[] = {
        {{note("fine"), link("https://a.example"), fileCue("/a", {"/b"}), checklist(pasted)},
         std::nullopt},
        {{nulChar}, CueBackupError::invalidArchive},
        // A window's title, a page's address or a link may be as long as the cue file keeps
        // it; the time zone and a file's path are short.
        {{withTitle(8193), link("https://a.example/" + QString(10'000, 'p'))}, std::nullopt},
        {{withTimeZone(8193)}, CueBackupError::invalidArchive},
        {{fileCue("/" + QString(8192, 'd'))}, CueBackupError::invalidArchive},
        {{dotDot}, CueBackupError::invalidArchive},
        {{relative}, CueBackupError::invalidArchive},
        {{withDate(253'402'300'799)}, std::nullopt},
        {{withDate(253'402'300'800)}, CueBackupError::invalidArchive},
        {{withDate(-253'402'300'800)}, CueBackupError::invalidArchive},
        {{withDate(-62'135'596'800)}, std::nullopt}, // 0001-01-01T00:00:00Z
        {{withDate(-62'135'596'801)}, CueBackupError::invalidArchive},
        {{sameId, otherWithSameId}, CueBackupError::invalidArchive},
        {{bigBookmark}, CueBackupError::invalidArchive},
        {{attachmentWithCueId}, CueBackupError::invalidArchive},
        {{fileCue("/a", {"/./a"})}, CueBackupError::invalidArchive},
        {{fileCue("/home/u/Downloads/file-0.txt", dropped)}, std::nullopt},
    };
    int row = 0;
    for (const auto& [cues, expected] : cases)
        EXPECT_EQ(checkError(cues), expected) << "row " << row++;
}

// A NUL character that reached one of the program's own cues (through an earlier version, or
// the title of a window) never makes a backup or an export refuse them; a backup file that holds
// one from elsewhere is still refused, and a restore takes the other control characters out.
TEST(CueBackup, theProgramsOwnCuesAreNeverRefusedForAControlCharacter)
{
    Continuation own = note(QString("a") + QChar(u'\0') + "b");
    own.context.windowTitle = QString("notes") + QChar(u'\0');
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'767'258'000, Qt::UTC);
    const auto bytes = CueBackupArchive::encodedData({own, note("fine")}, now);
    ASSERT_TRUE(bytes);
    const auto cues = CueBackupArchive::decode(bytes.value());
    ASSERT_TRUE(cues);
    EXPECT_EQ(cues.value()[0].payload, ContinuationPayload::note("ab"));
    EXPECT_EQ(cues.value()[0].context.windowTitle, "notes");
    const auto markdown = CueBackupArchive::markdownExport({own});
    ASSERT_TRUE(markdown);
    EXPECT_TRUE(markdown.value().contains("\nab\n"));

    QByteArray crafted = bytes.value();
    crafted.replace("\"ab\"", "\"a\\u0000b\"");
    ASSERT_NE(crafted, bytes.value());
    const auto refused = CueBackupArchive::decode(crafted);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), CueBackupError::invalidArchive);

    const auto preview = CueBackupArchive::restorePreview({note("ring\x07 me")}, {}, {}, now);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview.value().candidates[0].payload, ContinuationPayload::note("ring me"));
}

// A NUL or a terminal's escape in a link's address or an application id of the program's own cues
// never makes a backup or an export refuse them, and the export holds no control character a
// terminal reading it would act on (a hidden hyperlink, a colour, a bell).
TEST(CueBackup, controlCharactersInALinksAddressAreEncodedInBackupsAndExports)
{
    const QChar nul(u'\0');
    Continuation own = link(QString("https://example.com/a") + nul +
                            "\x1B]8;;https://evil.example/\x07"
                            "b\x1B[31m" +
                            QChar(0x9B) + "c");
    own.context.applicationId = QString("org.mozilla.firefox") + nul;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'767'258'000, Qt::UTC);
    const auto bytes = CueBackupArchive::encodedData({own}, now);
    ASSERT_TRUE(bytes);
    const auto cues = CueBackupArchive::decode(bytes.value());
    ASSERT_TRUE(cues);
    const QString encoded =
        "https://example.com/a%00%1B]8;;https://evil.example/%07b%1B[31m%C2%9Bc";
    EXPECT_EQ(cues.value()[0].payload, ContinuationPayload::link(encoded));
    EXPECT_EQ(cues.value()[0].context.applicationId, "org.mozilla.firefox");

    const auto markdown = CueBackupArchive::markdownExport({own});
    ASSERT_TRUE(markdown);
    const QString exported = QString::fromUtf8(markdown.value());
    EXPECT_EQ(exported, "# Pinwell\n\n## Link\n\n" + encoded + "\n");
}

// U+0000 in a file's name or path, a document's path, a place's display identifier or a reminder's
// time zone (the cue file takes one from a hand edit or an earlier version) never makes a backup
// or an export refuse the program's own cues: it is left out there, and the rest kept as it is.
TEST(CueBackup, aNulInAPathOrANameOfTheProgramsOwnCuesIsLeftOutOfBackupsAndExports)
{
    const QString nul(QChar(u'\0'));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'767'258'000, Qt::UTC);
    const struct {
        const char* field;
        std::function<void(Continuation&, const QString&)> put;
    } fields[] = {
        {"file name",
         [](Continuation& c, const QString& s) {
             c.payload.as<ContinuationPayload::File>()->displayName = "a" + s + "\x1B.txt";
         }},
        {"file path",
         [](Continuation& c, const QString& s) {
             c.payload.as<ContinuationPayload::File>()->originalPath = "/home/u/a" + s + "\x1B.txt";
         }},
        {"second file's name",
         [](Continuation& c, const QString& s) {
             (*c.additionalFileAttachments)[0].displayName = "b" + s + ".txt";
         }},
        {"second file's path",
         [](Continuation& c, const QString& s) {
             (*c.additionalFileAttachments)[0].originalPath = "/home/u/b" + s + ".txt";
         }},
        {"document path",
         [](Continuation& c, const QString& s) { c.context.documentPath = "/home/u/d" + s; }},
        {"display identifier",
         [](Continuation& c, const QString& s) { c.context.displayIdentifier = "screen" + s; }},
        {"time zone",
         [](Continuation& c, const QString& s) { c.reminderTimeZoneID = "Europe/Berlin" + s; }},
    };
    for (const auto& [field, put] : fields) {
        Continuation own = fileCue("/home/u/a.txt", {"/home/u/b.txt"});
        put(own, nul);
        Continuation expected = own;
        put(expected, QString());
        const auto bytes = CueBackupArchive::encodedData({own}, now);
        ASSERT_TRUE(bytes) << field;
        const auto cues = CueBackupArchive::decode(bytes.value());
        ASSERT_TRUE(cues) << field;
        EXPECT_EQ(cues.value(), QList<Continuation>{expected}) << field;
        EXPECT_TRUE(CueBackupArchive::markdownExport({own})) << field;
    }
}

TEST(CueBackup, aChosenFileWithAControlCharacterInAPlaceNameReadsAsItWillBeWrittenAgain)
{
    Continuation cue = note("fine");
    cue.context.applicationName = "Firefox";
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'767'258'000, Qt::UTC);
    QByteArray crafted = CueBackupArchive::encodedData({cue}, now).value();
    crafted.replace("\"Firefox\"", "\"Fi\\u0001refox\"");
    const auto read = CueBackupArchive::decode(crafted);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value()[0].context.applicationName, "Firefox");
    const auto again =
        CueBackupArchive::decode(CueBackupArchive::encodedData(read.value(), now).value());
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value(), read.value());
}

// A page key is read in its canonical form, where characters a browser would escape take three
// bytes each: a key within the limit as written may be past it once read. Such a backup is refused
// rather than read into cues that no backup could hold again.
TEST(CueBackup, aPlaceKeyPastTheLimitOnceReadIsRefused)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'767'258'000, Qt::UTC);
    // Each of these characters is three bytes once escaped.
    const qsizetype past = backupcheck::largeTextLimit / 3 + 1;
    const qsizetype within = backupcheck::largeTextLimit / 3 - 100;
    const struct {
        const char* what;
        QString key;
        bool taken;
    } cases[] = {
        {"backslashes, past the limit once escaped",
         "page::https://example.com/?q=" + QString(past, u'\\'), false},
        {"deletes, past the limit once escaped",
         "page::https://example.com/?q=" + QString(past, QChar(0x7F)), false},
        {"backslashes within the limit once escaped",
         "page::https://example.com/?q=" + QString(within, u'\\'), true},
    };
    for (const auto& c : cases) {
        Continuation cue = note("fine");
        cue.contextKey = "page::https://example.com/";
        QByteArray crafted = CueBackupArchive::encodedData({cue}, now).value();
        crafted.replace(
            "\"page::https://example.com/\"",
            QJsonDocument(QJsonArray{c.key}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
        ASSERT_TRUE(crafted.contains("?q=")) << c.what;
        const auto read = CueBackupArchive::decode(crafted);
        ASSERT_EQ(bool(read), c.taken) << c.what;
        if (!read) {
            EXPECT_EQ(read.error(), CueBackupError::invalidArchive) << c.what;
            continue;
        }
        EXPECT_TRUE(CueBackupArchive::encodedData(read.value(), now)) << c.what;
    }
}

TEST(CueBackup, theRunningSizeComesBeforeTheOtherRules)
{
    // Nine notes of 30,000,000 bytes (one text, shared) are past the limit of all cues together.
    const QString text(30'000'000, 'a');
    QList<Continuation> big;
    for (int i = 0; i < 9; ++i)
        big.append(note(text));
    ASSERT_GT(9 * 30'000'000LL, CueBackupArchive::maxBytes);
    const Continuation badLater = note(QString("x") + QChar(u'\0'));
    EXPECT_EQ(checkError(big + QList{badLater}), CueBackupError::tooLarge);
    EXPECT_EQ(checkError(big.mid(0, 8) + QList{badLater} + big.mid(8)),
              CueBackupError::invalidArchive);
}

// The limits hold every cue the program keeps: a backup and an export of more than ten thousand
// cues are made, and the backup reads back whole.
TEST(CueBackup, aBackupAndAnExportOfMoreThanTenThousandCuesAreMadeAndRead)
{
    QList<Continuation> many;
    for (int i = 0; i < 12'000; ++i)
        many.append(note(QString("Step %1 of the move").arg(i)));
    EXPECT_EQ(checkError(many), std::nullopt);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'767'258'000, Qt::UTC);
    const auto bytes = CueBackupArchive::encodedData(many, now);
    ASSERT_TRUE(bytes) << message(bytes.error()).toStdString();
    const auto read = CueBackupArchive::decode(bytes.value());
    ASSERT_TRUE(read) << message(read.error()).toStdString();
    EXPECT_EQ(read.value(), many);
    const auto preview = CueBackupArchive::restorePreview(read.value(), {}, {}, now);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview.value().candidates.size(), many.size());
    const auto markdown = CueBackupArchive::markdownExport(many);
    ASSERT_TRUE(markdown) << message(markdown.error()).toStdString();
    EXPECT_TRUE(markdown.value().contains("\n\nStep 11999 of the move\n"));
}

TEST(CueBackup, restorePreviewLeavesOutTakenIdentitiesAndResetsReminders)
{
    Continuation current = note("current");
    Continuation deleted = note("deleted");
    Continuation fresh = note("fresh");
    fresh.noteReminderAt = utc(2025, 4, 1);
    fresh.reminderTimeZoneID = "Europe/Berlin";
    fresh.snoozedUntil = utc(2025, 4, 2);
    const QDateTime now = utc(2025, 5, 1);
    const auto preview = CueBackupArchive::restorePreview({current, deleted, fresh, fileCue("/f")},
                                                          {current.id}, {deleted.id}, now);
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview.value().candidates.size(), 2);
    const Continuation& candidate = preview.value().candidates[0];
    EXPECT_EQ(candidate.id, fresh.id);
    EXPECT_EQ(candidate.noteReminderAt, std::nullopt);
    EXPECT_EQ(candidate.reminderTimeZoneID, std::nullopt);
    EXPECT_EQ(candidate.snoozedUntil, std::nullopt);
    EXPECT_EQ(candidate.returnedAt, now);
    EXPECT_EQ(preview.value().skippedCount, 2);
    EXPECT_EQ(preview.value().fileCueCount, 1);
}

TEST(CueBackup, markdownSections)
{
    Continuation list = checklist(
        {step("Done", true), step("Skipped", false, true), step("Open"), step("Both", true, true)});
    const QString exported = QString::fromUtf8(
        CueBackupArchive::markdownExport({note("Buy *milk*"), list,
                                          link("https://a.example", QString("  read later \n")),
                                          link("https://b.example", QString("   ")),
                                          [] {
                                              Continuation f = fileCue("/h/a.txt", {"/h/b.txt"});
                                              f.fileMessage = "";
                                              return f;
                                          }()})
            .value());
    EXPECT_EQ(exported,
              "# Pinwell\n\n"
              "## Note\n\nBuy *milk*\n\n---\n\n"
              "## Checklist\n\n- [x] Done\n- [-] Skipped\n- [ ] Open\n- [-] Both\n\n---\n\n"
              "## Link\n\nhttps://a.example\n\nread later\n\n---\n\n"
              "## Link\n\nhttps://b.example\n\n---\n\n"
              "## File\n\n- a.txt\n- b.txt\n\n\n");
}

// A bidi control in a cue's text orders that text as where it was written, and never the Markdown
// on its line: each line holding one is set in an isolate. Other lines are written as they are,
// and C1 controls do not reach the export at all.
TEST(CueBackup, markdownKeepsBidiControlsInsideTheirLine)
{
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    const QString rlo(QChar(0x202E));
    const struct {
        const char* what;
        Continuation cue;
        QString section;
    } cases[] = {
        {"an override in a step", checklist({step("abc" + rlo + "fed", true), step("plain")}),
         "## Checklist\n\n- [x] " + fsi + "abc" + rlo + "fed" + pdi + "\n- [ ] plain"},
        {"a mark on the second line of a note",
         note(QString("first\nsecond ") + QChar(0x200F) + "!"),
         "## Note\n\nfirst\n" + fsi + "second " + QChar(0x200F) + "!" + pdi},
        {"a closing isolate that closes nothing", note("a" + pdi + rlo + "b"),
         "## Note\n\n" + fsi + "a" + rlo + "b" + pdi},
        {"an isolate left open", note(QString("x") + QChar(0x2067) + "y"),
         "## Note\n\n" + fsi + "x" + QChar(0x2067) + "y" + pdi + pdi},
        {"a link's message", link("https://a.example", QString("see " + rlo + "this")),
         "## Link\n\nhttps://a.example\n\n" + fsi + "see " + rlo + "this" + pdi},
        {"a file's name", fileCue("/h/" + rlo + "txt.exe", {}),
         "## File\n\n- " + fsi + rlo + "txt.exe" + pdi},
        {"a C1 control", note(QString("one") + QChar(0x85) + "two"), "## Note\n\nonetwo"},
        {"a file's name with terminal escapes and line breaks",
         fileCue(QString("/h/evil") + QChar(0x1B) + "[31mRED" + QChar(0x85) + "x\n## Note" + rlo +
                 "gnp.exe"),
         "## File\n\n- " + fsi + "evil[31mREDx ## Note" + rlo + "gnp.exe" + pdi},
    };
    for (const auto& c : cases) {
        const auto exported = CueBackupArchive::markdownExport({c.cue});
        ASSERT_TRUE(exported) << c.what;
        EXPECT_EQ(QString::fromUtf8(exported.value()), "# Pinwell\n\n" + c.section + "\n")
            << c.what;
    }
}

TEST(CueBackup, filesAreWrittenAndReadOnlyWhenRegular)
{
    QTemporaryDir dir;
    const QUrl target = QUrl::fromLocalFile(dir.path() + "/backup.json");
    const QByteArray bytes = CueBackupArchive::encodedData({note("n")}, utc(2025, 3, 1)).value();
    ASSERT_TRUE(CueBackupArchive::writeFile(bytes, target));
    ASSERT_TRUE(CueBackupArchive::writeFile(bytes, target)) << "replaces a regular file";
    EXPECT_EQ(CueBackupArchive::readFile(target).value(), bytes);

    ASSERT_TRUE(QFile::link(dir.path() + "/backup.json", dir.path() + "/link.json"));
    QDir().mkpath(dir.path() + "/folder");
    for (const QString& name : {QString("link.json"), QString("folder")}) {
        const QUrl url = QUrl::fromLocalFile(dir.path() + "/" + name);
        const auto written = CueBackupArchive::writeFile(bytes, url);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message(), unsafeText);
        const auto read = CueBackupArchive::readFile(url);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message(), unsafeText);
    }
    EXPECT_EQ(CueBackupArchive::readFile(target).value(), bytes) << "the link's target untouched";
    EXPECT_FALSE(CueBackupArchive::writeFile(bytes, QUrl("https://example.com/b.json")));
}

TEST(CueBackup, sourceFilesOverTheLimitOrEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/big.json";
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(CueBackupArchive::maxBytes + 1));
    big.close();
    const auto tooLarge = CueBackupArchive::readFile(QUrl::fromLocalFile(path));
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error().message(), tooLargeText);

    // An empty file is no backup, rather than one that is too large.
    ASSERT_TRUE(storage::writeFile(dir.path() + "/empty.json", QByteArray()));
    const auto empty = CueBackupArchive::readFile(QUrl::fromLocalFile(dir.path() + "/empty.json"));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message(), invalidText);

    const auto missing = CueBackupArchive::readFile(QUrl::fromLocalFile(dir.path() + "/none"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(),
              CueBackupFileError(FileError::of(FileError::Code::noSuchFile, dir.path() + "/none")));
}
