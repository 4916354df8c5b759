/*
 * Holds the direct way of writing a cue as text to the bytes that the way through a QJsonObject
 * gives. Sample cues with hard strings, dates and numbers are written by JsonTextWriter and
 * compared with ContinuationStore::cueText of the same value. The writer also reports whether it
 * could write every value exactly. When it could not, its text is set aside and
 * ContinuationStore::encodedCue must still match the QJsonObject way.
 */
#include "Pinwell/model/JsonText.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "TestCues.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace pinwell;
using pinwell::test::utc;

namespace cue_text_writing {
namespace {

// Both ways have to be given the same options, since a different date form on one side would make
// equal cues differ in text.
const JsonOptions fileJson{JsonDateForm::iso8601Seconds};

QString awkwardText()
{
    QString text = QStringLiteral("quote \" backslash \\ slash / tab\t");
    // Adds each control character from 0 to 0x1F, the range JSON doesn't allow unescaped inside a
    // string. The 0x7F added after the loop lies outside that range.
    for (char16_t c = 0; c < 0x20; ++c)
        text += QChar(c);
    text += QChar(0x7f);
    text += QString::fromUtf8(" é ج ✓ 😀 \xef\xbf\xbe \xe2\x80\xa8 ");
    text += QChar(0xd800); // an unpaired surrogate
    // Keeps the two surrogates apart. Side by side, 0xD800 and 0xDC00 would form the valid
    // character U+10000 and neither would be unpaired.
    text += u'x';
    text += QChar(0xdc00);
    return text;
}

FileIdentity identity(std::optional<quint64> document, std::optional<quint64> object)
{
    FileIdentity id;
    id.documentIdentifier = document;
    id.persistentObjectIdentifier = object;
    id.volumeUUID = QStringLiteral("6A1F4C2E-0000-4000-8000-00000000ABCD");
    return id;
}

// A place with every field it can hold.
PinwellContext everyPlaceField()
{
    PinwellContext place = test::pagePlace(QStringLiteral("https://example.com/a?q=\"x\"&b=\\"));
    place.windowTitle = awkwardText();
    place.documentPath = QStringLiteral("/home/ann/Notes/ plan.txt");
    place.displayIdentifier = QStringLiteral(":0.0");
    place.lastSeenAt = utc(9999, 12, 31, 23, 59, 59);
    place.fileManagerFolder = FileManagerFolderContext{
        QStringLiteral("file:///home/ann/My%20Docs/"), QStringLiteral("My Docs")};
    FileManagerSelectedItemContext item;
    item.normalizedURL = QStringLiteral("file:///home/ann/My%20Docs/a.txt");
    item.displayName = QStringLiteral("a.txt");
    item.kind = FileManagerSelectedItemContext::Kind::folder;
    // A document number of 0 is present and must be written, unlike the std::nullopt used for the
    // document context below. The object number is 2^63 - 1, the largest that still has an exact
    // form.
    item.identity = identity(0, 9223372036854775807ULL);
    place.fileManagerSelectedItem = item;
    place.fileManagerSelectionState = FileManagerSelectionState::multiple;
    place.documentContext = DocumentContext{identity(std::nullopt, 42), QStringLiteral("Plan")};
    place.framerProject = FramerProjectContext{QStringLiteral("https://framer.com/projects/x"),
                                               QStringLiteral("Site")};
    return place;
}

Continuation everyCueField()
{
    Continuation cue = test::note(awkwardText(), everyPlaceField(), PinWellScope::website);
    cue.contextKey = QStringLiteral("page|https://example.com/a");
    cue.fileMessage = QStringLiteral("file message");
    cue.linkMessage = QString();
    cue.noteReminderAt = utc(2026, 2, 28, 23, 59, 59);
    cue.reminderTimeZoneID = QStringLiteral("Asia/Kolkata");
    FileAttachment attachment;
    attachment.displayName = QStringLiteral("Ünïcode.pdf");
    attachment.originalPath = QStringLiteral("/tmp/Ünïcode.pdf");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. It counts 2 bytes of escapes and 9 of text.
    attachment.bookmarkData = QByteArray("\x00\xff bookmark", 11);
    FileAttachment bare;
    bare.displayName = QStringLiteral("b");
    bare.originalPath = QStringLiteral("/b");
    cue.additionalFileAttachments = QList<FileAttachment>{attachment, bare};
    cue.updatedAt = utc(1, 1, 1, 0, 0, 0);
    // This is 1 ms before 1970, or -1 in milliseconds. Dropping the fraction towards zero would
    // give 1970-01-01T00:00:00Z; the second it belongs to is 1969-12-31T23:59:59Z.
    cue.returnedAt = utc(1969, 12, 31, 23, 59, 59).addMSecs(999);
    cue.completedAt = utc(2000, 2, 29, 12, 0, 0).addMSecs(-1);
    cue.snoozedUntil = utc(2100, 3, 1, 0, 0, 0);
    return cue;
}

QList<ChecklistItem> steps()
{
    ChecklistItem done;
    done.text = QStringLiteral("done");
    done.isComplete = true;
    ChecklistItem skipped;
    skipped.text = awkwardText();
    skipped.skipped = true;
    ChecklistItem open;
    // Sets the flag to false outright, where the first step leaves it untouched, so both states go
    // through the writer.
    open.skipped = false;
    return {done, skipped, open};
}

struct Case {
    const char* name;
    Continuation cue;
};

QList<Case> variedCues()
{
    QList<Case> cases{
        {"every field", everyCueField()},
        {"bare note", test::note(QString(), test::appPlace(), std::nullopt)},
        {"link", test::link(QStringLiteral("https://example.com/soil.html"), awkwardText())},
        {"checklist", test::cueWith(ContinuationPayload::checklist(steps()))},
        {"empty checklist", test::cueWith(ContinuationPayload::checklist({}))},
        {"file", test::cueWith(ContinuationPayload::file(QStringLiteral("a \"b\".txt"),
                                                         QStringLiteral("/x/a \"b\".txt"),
                                                         QByteArray(300, '\x7f')))},
        {"file without bookmark",
         test::cueWith(ContinuationPayload::file(QStringLiteral("c"), QStringLiteral("/c")))},
    };
    // A list that is present but empty is a separate case from no list at all, and must not be
    // dropped in one way of writing and kept in the other.
    Continuation noAttachments = everyCueField();
    noAttachments.additionalFileAttachments = QList<FileAttachment>{};
    cases.append({"empty attachment list", noAttachments});
    for (const auto scope : allCases<PinWellScope>()) {
        Continuation cue = test::note(QStringLiteral("scope"));
        cue.wakeScope = scope;
        cases.append({"scope", cue});
    }
    return cases;
}

// Writes one cue as it stands inside the file: two levels deep, at four spaces a level, which is
// why the text begins with eight spaces. finishInto adds the cue after them. Its result goes to
// exact if the caller asks for it; when that is false, the returned text is not to be compared.
QByteArray written(const Continuation& cue, bool* exact = nullptr)
{
    QByteArray text("        ");
    JsonTextWriter writer(2, fileJson);
    writeJson(cue, writer);
    const bool ok = writer.finishInto(text);
    if (exact)
        *exact = ok;
    return text;
}

} // namespace
} // namespace cue_text_writing

using namespace cue_text_writing;

TEST(CueTextWriting, eachCueIsWrittenAsItsJsonObjectWouldBe)
{
    for (const Case& c : variedCues()) {
        bool exact = false;
        const QByteArray text = written(c.cue, &exact);
        EXPECT_TRUE(exact) << c.name;
        EXPECT_EQ(text, ContinuationStore::cueText(toJson(c.cue, fileJson))) << c.name;
        EXPECT_EQ(ContinuationStore::encodedCue(c.cue), text) << c.name;
    }
}

// Values Qt writes in a form of its own go the QJsonObject way, and come out as before.
TEST(CueTextWriting, valuesWithoutAnExactFormAreLeftToQt)
{
    struct Fallback {
        const char* name;
        std::function<void(Continuation&)> change;
    };
    // Each change is made to a fresh copy of the cue with every field. That cue is written exactly
    // when left alone, as the test above shows, so an inexact result here comes from the one
    // changed value.
    const QList<Fallback> fallbacks{
        {"before year 1", [](Continuation& c) { c.createdAt = utc(1, 1, 1, 0, 0, 0).addSecs(-1); }},
        {"after year 9999", [](Continuation& c) { c.snoozedUntil = utc(10000, 1, 1, 0, 0, 0); }},
        {"invalid date", [](Continuation& c) { c.context.createdAt = QDateTime(); }},
        {"number above 2^63 - 1",
         [](Continuation& c) {
             c.context.documentContext->identity.documentIdentifier = 18446744073709551615ULL;
         }},
    };
    for (const Fallback& f : fallbacks) {
        Continuation cue = everyCueField();
        f.change(cue);
        // Starts as the opposite of what is expected, so the check can pass only if the writer
        // reported the failure.
        bool exact = true;
        written(cue, &exact);
        EXPECT_FALSE(exact) << f.name;
        EXPECT_EQ(ContinuationStore::encodedCue(cue),
                  ContinuationStore::cueText(toJson(cue, fileJson)))
            << f.name;
    }
}

TEST(CueTextWriting, datesAreWrittenAsQtFormatsThem)
{
    // The last date carries an offset of 5 hours 30 minutes: 01:30 on 1 June there is 20:00 on 31
    // May in UTC, so the day and the month change too.
    const QList<QDateTime> dates{
        utc(1, 1, 1, 0, 0, 0),
        utc(9999, 12, 31, 23, 59, 59).addMSecs(999),
        utc(1970, 1, 1, 0, 0, 0),
        utc(1969, 12, 31, 23, 59, 59).addMSecs(500),
        utc(1600, 2, 29, 1, 2, 3),
        utc(1900, 3, 1, 4, 5, 6),
        utc(2024, 2, 29, 7, 8, 9),
        utc(2026, 12, 16, 19, 45, 0),
        QDateTime(QDate(2026, 6, 1), QTime(1, 30), QTimeZone(3600 * 5 + 1800)),
    };
    for (const QDateTime& date : dates) {
        // Rounds down to a whole second. toSecsSinceEpoch cuts towards zero, so half a second
        // before 1970 (-500 ms) gives 0, and the remainder of -500 takes off one more to reach
        // 23:59:59. Dates before 1970 on a whole second have no remainder and stay as they are.
        const QDateTime whole = QDateTime::fromSecsSinceEpoch(
            date.toSecsSinceEpoch() - (date.toMSecsSinceEpoch() % 1000 < 0 ? 1 : 0), Qt::UTC);
        EXPECT_EQ(toJson(date, fileJson).toString(),
                  whole.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")))
            << date.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(CueTextWriting, numbersAreWrittenAsQtWritesThem)
{
    // Generic, so the very same calls fill the object writer and the text writer. The keys are not
    // put in alphabetical order, but a QJsonObject keeps them sorted, so the texts match only if
    // the text writer sorts them too. The 2^53 + 1 under "wide" would lose its last digit in a
    // double.
    const auto fill = [](auto& w) {
        w.put("lowest", std::numeric_limits<qint64>::min());
        w.put("highest", std::numeric_limits<qint64>::max());
        w.put("negative", -1);
        w.put("zero", 0);
        w.put("unsigned", std::numeric_limits<quint32>::max());
        w.put("wide", quint64(9007199254740993ULL));
        w.put("yes", true);
        w.put("no", false);
        w.putList("none", QList<int>{});
        w.putList("some", QList<qint64>{-9007199254740993LL, 123456789012345678LL});
    };
    JsonWriter object(fileJson);
    fill(object);
    JsonTextWriter writer(2, fileJson);
    fill(writer);
    QByteArray text("        ");
    ASSERT_TRUE(writer.finishInto(text));
    EXPECT_EQ(text, ContinuationStore::cueText(object.object()));
}
