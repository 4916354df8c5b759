/*
 * Pins the behaviour of a cue and its payload: attachments, summaries, pending state, activity
 * time, content identity, equality and the JSON form. Most cases start from cueWith, which fixes
 * the id, place and creation time so that only the payload and the fields set afterwards differ.
 * The JSON cases write a cue, read it back and compare both values and text, then damage one key
 * at a time and check the path that the error reports. Identity and equality are separate notions:
 * identity drops progress and display details, while equality compares the whole cue.
 */
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/PayloadIdentity.h"
#include "PlaceFixtures.h"
#include "tests/support/EnglishLanguage.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

// Leaving skipped empty differs in form from setting it to false, though both count as not
// skipped.
ChecklistItem step(const QString& text, bool complete = false,
                   std::optional<bool> skipped = std::nullopt)
{
    ChecklistItem item;
    item.text = text;
    item.isComplete = complete;
    item.skipped = skipped;
    return item;
}

// The fixed id and creation time let the JSON cases compare exact text and let the activity case
// compare known times.
Continuation cueWith(ContinuationPayload payload)
{
    Continuation cue;
    cue.id = QUuid("{0A1B2C3D-0000-4000-8000-000000000001}");
    cue.context = app("com.apple.mail", "Mail", "Inbox");
    cue.payload = std::move(payload);
    cue.createdAt = at("2026-01-05T09:00:00Z");
    return cue;
}

// Each call makes a new random id, so two attachments with the same name are still different
// values.
FileAttachment attachment(const QString& name)
{
    return FileAttachment{QUuid::createUuid(), name, "/tmp/" + name, std::nullopt};
}

} // namespace

TEST(Continuation, fileAttachments)
{
    EnglishLanguage german;
    // Each language has its own store, so selecting German or Arabic here leaves the labels from
    // englishLanguage() in English.
    german.store.setSelection(AppLanguage::de);
    EnglishLanguage arabic;
    arabic.store.setSelection(AppLanguage::ar);
    Continuation file = cueWith(ContinuationPayload::file("a.txt", "/tmp/a.txt", QByteArray("bm")));
    QList<FileAttachment> one = file.fileAttachments();
    ASSERT_EQ(one.size(), 1);
    // The file in the payload has no attachment id of its own, so it is listed under the id of the
    // cue.
    EXPECT_EQ(one[0].id, file.id);
    EXPECT_EQ(one[0].bookmarkData, QByteArray("bm"));
    EXPECT_EQ(file.extraAttachmentsLabel(englishLanguage()), std::nullopt);

    file.additionalFileAttachments = QList{attachment("b")};
    // The label counts only the additional files. With one extra the list holds two files but the
    // label says +1.
    EXPECT_EQ(file.extraAttachmentsLabel(englishLanguage()), "+1 attachment");
    EXPECT_EQ(file.extraAttachmentsLabel(german.store), "+1 Anhang");
    file.additionalFileAttachments->append(attachment("c"));
    EXPECT_EQ(file.fileAttachments().size(), 3);
    EXPECT_EQ(file.fileAttachments()[2].displayName, "c");
    EXPECT_EQ(file.extraAttachmentsLabel(englishLanguage()), "+2 attachments");
    EXPECT_EQ(file.extraAttachmentsLabel(german.store), "+2 Anhänge");
    // Arabic has a dual form, so two extras are written as a word without a digit. A label built
    // from a number and a plural would fail here.
    EXPECT_EQ(file.extraAttachmentsLabel(arabic.store), QString::fromUtf8("مرفقان إضافيان"));

    Continuation note = cueWith(ContinuationPayload::note("n"));
    // The payload kind decides: a note shows no attachments and no label even when the additional
    // list is filled.
    note.additionalFileAttachments = QList{attachment("b"), attachment("c")};
    EXPECT_TRUE(note.fileAttachments().isEmpty());
    EXPECT_EQ(note.extraAttachmentsLabel(englishLanguage()), std::nullopt);
}

// A checklist is summed up by its first step that is neither complete nor skipped. When no such
// step is left, the text depends on whether any step was skipped.
TEST(Continuation, summaries)
{
    struct Case {
        const char* name;
        ContinuationPayload payload;
        QString expected;
    };
    // The note keeps its outer spaces, so the summary is not trimmed. An empty checklist has
    // nothing open and nothing skipped and therefore reads as complete. In the last row "a" is
    // skipped, so "b" is shown and "c" is not reached.
    const Case cases[] = {
        {"note", ContinuationPayload::note(" text "), " text "},
        {"link", ContinuationPayload::link("https://x.example"), "https://x.example"},
        {"file", ContinuationPayload::file("a.txt", "/tmp/a.txt"), "a.txt"},
        {"empty checklist", ContinuationPayload::checklist({}), "Checklist complete"},
        {"all ticked", ContinuationPayload::checklist({step("a", true), step("b", true)}),
         "Checklist complete"},
        {"one skipped", ContinuationPayload::checklist({step("a", true), step("b", false, true)}),
         "No remaining steps"},
        {"skipped false counts as open",
         ContinuationPayload::checklist({step("a", true), step("b", false, false)}), "b"},
        {"first open after skipped",
         ContinuationPayload::checklist({step("a", false, true), step("b"), step("c")}), "b"},
    };
    const EnglishLanguage english;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.payload.summary(english.store), c.expected);
    }
}

TEST(Continuation, pendingAndActivity)
{
    const QDateTime now = at("2026-01-05T12:00:00Z");
    Continuation cue = cueWith(ContinuationPayload::note("n"));
    EXPECT_TRUE(cue.isPending(now));
    // The end of a snooze is inclusive: a cue snoozed until exactly now is pending again, and one
    // second more keeps it hidden.
    cue.snoozedUntil = now;
    EXPECT_TRUE(cue.isPending(now));
    cue.snoozedUntil = now.addSecs(1);
    EXPECT_FALSE(cue.isPending(now));
    // Clears the snooze first, so that the next result can come only from the completion time.
    cue.snoozedUntil.reset();
    cue.completedAt = now.addSecs(-60);
    EXPECT_FALSE(cue.isPending(now));

    Continuation fresh = cueWith(ContinuationPayload::note("n"));
    // A snooze lies in the future and is not something that happened, so it must not move the last
    // activity away from the creation time.
    fresh.snoozedUntil = now.addDays(3);
    EXPECT_EQ(fresh.lastActivityAt(), fresh.createdAt);
    fresh.returnedAt = now;
    // The latest of the recorded times wins, whichever field holds it; here the return is five
    // seconds after the update.
    fresh.updatedAt = now.addSecs(-5);
    EXPECT_EQ(fresh.lastActivityAt(), now);
}

// A message of whitespace alone counts as no message, and one left on a cue that is not a link is
// ignored.
TEST(Continuation, trimmedLinkMessage)
{
    Continuation link = cueWith(ContinuationPayload::link("https://x.example"));
    link.linkMessage = " \n\t ";
    EXPECT_EQ(link.trimmedLinkMessage(), std::nullopt);
    link.linkMessage = "  read this\n";
    EXPECT_EQ(link.trimmedLinkMessage(), "read this");
    Continuation note = cueWith(ContinuationPayload::note("n"));
    note.linkMessage = "read this";
    EXPECT_EQ(note.trimmedLinkMessage(), std::nullopt);
}

// Two payloads are identical when they hold the same content, whatever progress was made or
// however the file is labelled.
TEST(PayloadIdentity, dropsWhatDoesNotDecideContent)
{
    ChecklistItem a = step("a", true);
    ChecklistItem b = step("b", false, true);
    // Same texts as above with other complete and skipped flags. These must not alter the
    // identity, while the order of the steps must.
    ChecklistItem a2 = step("a", true, true);
    ChecklistItem b2 = step("b");
    EXPECT_EQ(PayloadIdentity(ContinuationPayload::checklist({a, b})),
              PayloadIdentity(ContinuationPayload::checklist({a2, b2})));
    EXPECT_NE(PayloadIdentity(ContinuationPayload::checklist({a, b})),
              PayloadIdentity(ContinuationPayload::checklist({b, a})));
    // Text is compared without trimming, so one trailing space makes another identity.
    EXPECT_NE(PayloadIdentity(ContinuationPayload::note("x")),
              PayloadIdentity(ContinuationPayload::note("x ")));
    // The kind is part of the identity, so a note and a link with equal text stay apart.
    EXPECT_NE(PayloadIdentity(ContinuationPayload::note("x")),
              PayloadIdentity(ContinuationPayload::link("x")));
    // The display name and the bookmark are dropped and the path is standardized: "x/.." cancels
    // out and "." disappears, so both become /Users/ann/a.txt.
    EXPECT_EQ(
        PayloadIdentity(ContinuationPayload::file("one", "/Users/ann/x/../a.txt")),
        PayloadIdentity(ContinuationPayload::file("two", "/Users/ann/./a.txt", QByteArray("b"))));
    EXPECT_NE(PayloadIdentity(ContinuationPayload::file("a", "/Users/ann/link/a.txt")),
              PayloadIdentity(ContinuationPayload::file("a", "/Users/ann/real/a.txt")));
}

TEST(PayloadIdentity, standardizedPaths)
{
    // At the root a ".." has nothing to remove and vanishes, but in a relative path it has to
    // stay. In a/../../b the first ".." cancels "a" and the second remains, which gives ../b.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b/../c", "/a/c"},
        {"/a/./b/", "/a/b"},
        {"/../a", "/a"},
        {"//a//b", "/a/b"},
        {"a/../../b", "../b"},
        {"", ""},
        {"/", "/"},
        {"/a/b/..", "/a"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(PayloadIdentity::standardizedPath(input), expected) << input;
}

TEST(Continuation, jsonForm)
{
    Continuation cue = cueWith(ContinuationPayload::checklist(
        {ChecklistItem{QUuid("{11111111-2222-4333-8444-555555555555}"), "a", true, true}}));
    cue.wakeScope = PinWellScope::page;
    cue.contextKey = "page::https://x.example/";
    // An empty list is not the same as no list. It must be written as an array, or reading it back
    // would give an empty optional and the cues would differ.
    cue.additionalFileAttachments = QList<FileAttachment>{};
    cue.completedAt = at("2026-01-05T10:00:00Z");
    const QJsonObject json = toJson(cue);
    // The id is written in capitals and without braces, whereas QUuid gives lowercase by default.
    EXPECT_EQ(json.value("id").toString(), "0A1B2C3D-0000-4000-8000-000000000001");
    EXPECT_EQ(json.value("wakeScope").toString(), "page");
    EXPECT_TRUE(json.value("additionalFileAttachments").isArray());
    EXPECT_FALSE(json.contains("snoozedUntil"));
    // Compares the whole text, so a renamed key or a changed nesting shows up at once. QJsonObject
    // keeps its keys sorted, which makes the order stable.
    EXPECT_EQ(
        compact(json.value("payload").toObject()),
        R"({"checklist":{"_0":[{"id":"11111111-2222-4333-8444-555555555555","isComplete":true,"skipped":true,"text":"a"}]}})");
    // Absent values are left out and not written as null.
    for (const QJsonValue& value : json)
        EXPECT_FALSE(value.isNull());

    auto back = fromJson<Continuation>(json);
    ASSERT_TRUE(back) << back.error().message().toStdString();
    EXPECT_EQ(back.value(), cue);
    // Writing the decoded cue again must give the same text, so repeated loading and saving does
    // not alter the data.
    EXPECT_EQ(compact(toJson(back.value())), compact(json));
}

TEST(Continuation, everyPayloadRoundTrips)
{
    // The emoji lies outside the basic plane and takes two QChars. The bookmark bytes need an
    // explicit length because the leading zero byte would otherwise end the literal.
    const ContinuationPayload payloads[] = {
        ContinuationPayload::note("n\u00e9 \U0001F600"),
        ContinuationPayload::link("https://x.example/?a=1"),
        ContinuationPayload::checklist({}),
        ContinuationPayload::file("a.txt", "/tmp/a.txt"),
        ContinuationPayload::file("a.txt", "/tmp/a.txt", QByteArray("\x00\xff", 2)),
    };
    // Every payload goes through both date forms, since the same coder serves both and only one of
    // them keeps fractions.
    for (const JsonOptions options :
         {JsonOptions{}, JsonOptions{JsonDateForm::secondsSinceReferenceDate}}) {
        for (const ContinuationPayload& payload : payloads) {
            Continuation cue = cueWith(payload);
            // Adds a quarter of a second so that the two date forms give different results; with a
            // whole second both would compare equal.
            cue.createdAt = cue.createdAt.addMSecs(250);
            const QJsonObject json = toJson(cue, options);
            auto back = fromJson<Continuation>(json, options);
            ASSERT_TRUE(back);
            // Holds for both forms: whole seconds lose the fraction on the first write, so the
            // second write has nothing more to lose.
            EXPECT_EQ(compact(toJson(back.value(), options)), compact(json));
            if (options.dates == JsonDateForm::secondsSinceReferenceDate)
                EXPECT_EQ(back.value(), cue); // fractions of a second survive
            else
                EXPECT_NE(back.value(), cue); // the cue file keeps whole seconds
        }
    }
}

TEST(Continuation, payloadDecoding)
{
    // The payload kind is given by its key. Unknown keys beside it are ignored, so "x" does not
    // count towards the one expected key.
    auto withExtraKey = fromJson<ContinuationPayload>(parseJson(R"({"note":{"_0":"hi"},"x":1})"));
    ASSERT_TRUE(withExtraKey);
    EXPECT_EQ(withExtraKey.value(), ContinuationPayload::note("hi"));

    // Two known kinds, only an unknown one, and none at all: each leaves a number of known keys
    // other than one.
    for (const char* bad : {R"({"note":{"_0":"a"},"link":{"_0":"b"}})", R"({"x":{}})", "{}"}) {
        SCOPED_TRACE(bad);
        auto result = fromJson<ContinuationPayload>(parseJson(bad));
        ASSERT_TRUE(result.isError());
        EXPECT_EQ(result.error().kind, DecodeError::Kind::typeMismatch);
        EXPECT_EQ(result.error().debugDescription, "Invalid number of keys found, expected one.");
    }
    auto missingValue = fromJson<ContinuationPayload>(parseJson(R"({"link":{}})"));
    ASSERT_TRUE(missingValue.isError());
    EXPECT_EQ(missingValue.error().path, "link._0");
    // The path carries the index of the faulty step. The step also lacks skipped, but that field
    // is optional and raises no error.
    auto badStep = fromJson<ContinuationPayload>(parseJson(
        R"({"checklist":{"_0":[{"id":"11111111-2222-4333-8444-555555555555","text":"a"}]}})"));
    ASSERT_TRUE(badStep.isError());
    EXPECT_EQ(badStep.error().path, "checklist._0[0].isComplete");
    auto badFile = fromJson<ContinuationPayload>(parseJson(R"({"file":{"displayName":"a"}})"));
    ASSERT_TRUE(badFile.isError());
    EXPECT_EQ(badFile.error().path, "file.originalPath");
}

TEST(Continuation, cueDecoding)
{
    Continuation cue = cueWith(ContinuationPayload::note("n"));
    QJsonObject json = toJson(cue);

    QJsonObject nullCompleted = json;
    // For an optional field null reads the same as absence, although the writer leaves such fields
    // out.
    nullCompleted.insert("completedAt", QJsonValue::Null);
    nullCompleted.insert("unknown", QJsonObject{{"a", 1}});
    auto decoded = fromJson<Continuation>(nullCompleted);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value().completedAt, std::nullopt);

    // One way to damage a valid cue, with the path the decoder has to report for it.
    struct Bad {
        const char* key;
        QJsonValue value; // Undefined: remove the key
        const char* path;
    };
    // Scope names are case sensitive, so "Website" is refused. A date without a time is refused
    // too, even in an optional field. An empty context fails one level deeper, so its path names
    // the nested key.
    const Bad bad[] = {
        {"createdAt", QJsonValue::Undefined, "createdAt"},
        {"id", "not-a-uuid", "id"},
        {"id", 5, "id"},
        {"wakeScope", "Website", "wakeScope"},
        {"additionalFileAttachments", QJsonObject{}, "additionalFileAttachments"},
        {"sandboxNoteReminderAt", "2026-01-05", "sandboxNoteReminderAt"},
        {"payload", QJsonValue::Undefined, "payload"},
        {"context", QJsonObject{}, "context.createdAt"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.key);
        // Starts again from the valid cue each time, so the reported path can stem only from this
        // row.
        QJsonObject broken = json;
        if (b.value.isUndefined())
            broken.remove(b.key);
        else
            broken.insert(b.key, b.value);
        auto result = fromJson<Continuation>(broken);
        ASSERT_TRUE(result.isError());
        EXPECT_EQ(result.error().path, b.path);
    }
}

TEST(Continuation, oddTextSurvivesJson)
{
    // Lone surrogates, right-to-left text and combining marks never crash the coder.
    Continuation cue = cueWith(
        ContinuationPayload::note(QString(QChar(0xD800)) + "\u05E9\u05DC\u05D5\u05DD e\u0301"));
    // Goes through real bytes because UTF-8 has no encoding for a lone surrogate. Only success is
    // expected, not equal text, since that character may be replaced on the way.
    QByteArray bytes = QJsonDocument(toJson(cue)).toJson();
    auto back = fromJson<Continuation>(QJsonDocument::fromJson(bytes).object());
    EXPECT_TRUE(back);
    auto loneEscape = fromJson<ContinuationPayload>(
        QJsonDocument::fromJson(R"({"note":{"_0":"\ud800x"}})").object());
    EXPECT_TRUE(loneEscape);
}

// The same visible text can be one code point, U+00E9, or "e" followed by U+0301. Equality treats
// both as one text, but a link with that text still differs from a note.
TEST(Continuation, equalityUsesCanonicalEquivalence)
{
    Continuation a = cueWith(ContinuationPayload::note("caf\u00e9"));
    Continuation b = a;
    b.payload = ContinuationPayload::note(QString::fromUtf8("cafe\u0301"));
    EXPECT_EQ(a, b);
    b.payload = ContinuationPayload::link("caf\u00e9");
    EXPECT_NE(a, b);
}
