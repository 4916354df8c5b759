/*
 * Checks how single values pass between their C++ types and JSON: dates in two forms, numbers,
 * UUIDs, enumerations and bytes. Values are written with toJson and read with fromJson, which
 * returns either the value or an error with a kind. Reading is strict throughout: a value of the
 * wrong JSON type or out of range is an error and is not converted. The date tests cover the text
 * form from several sides, as its range ends at the years 1 and 9999 and its whole seconds round
 * downwards.
 */
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/model/PinWellScope.h"
#include "PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

TEST(JsonCoding, isoDates)
{
    struct Case {
        const char* text;
        const char* expectedUtc; // nullptr: refused
    };
    // A zone is required and is subtracted: 11:30 at +02:30 is 09:00 UTC. Fractions are cut to
    // milliseconds, not rounded, so .123456 gives .123. Second 60 is read as 59, while 61 is
    // refused. The range is judged after the conversion to UTC: half past midnight on the first
    // day of year 1 at +01:00 falls into year 0 and is refused, and 23:30 on the last day of 9999
    // at -01:00 would be in year 10000.
    const Case cases[] = {
        {"2026-01-05T09:00:00Z", "2026-01-05T09:00:00.000Z"},
        {"2026-01-05T11:30:00+02:30", "2026-01-05T09:00:00.000Z"},
        {"2026-01-05T09:00:00.25Z", "2026-01-05T09:00:00.250Z"},
        {"2026-01-05T09:00:00", nullptr},
        {"2026-01-05 09:00:00Z", nullptr},
        {"2026-02-30T09:00:00Z", nullptr},
        {"2026-01-05T25:00:00Z", nullptr},
        {"2026-01-05T09:00:00.Z", nullptr},
        {"2024-02-29T12:00:00Z", "2024-02-29T12:00:00.000Z"},
        {"2000-02-29T12:00:00Z", "2000-02-29T12:00:00.000Z"},
        {"2025-02-29T12:00:00Z", nullptr},
        {"1900-02-29T12:00:00Z", nullptr},
        {"2026-04-31T12:00:00Z", nullptr},
        {"2026-13-01T12:00:00Z", nullptr},
        {"2026-00-01T12:00:00Z", nullptr},
        {"2026-01-00T12:00:00Z", nullptr},
        {"2026-01-05T09:60:00Z", nullptr},
        {"2026-12-31T23:59:60Z", "2026-12-31T23:59:59.000Z"},
        {"2026-12-31T23:59:61Z", nullptr},
        {"2026-01-05T09:00:00.123456Z", "2026-01-05T09:00:00.123Z"},
        {"2026-01-05T09:00:00.5-01:00", "2026-01-05T10:00:00.500Z"},
        {"2026-01-05T09:00:00.5-01:00Z", nullptr},
        {"2026-01-05T00:30:00+01:00", "2026-01-04T23:30:00.000Z"},
        {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
        {"1600-03-01T00:00:00Z", "1600-03-01T00:00:00.000Z"},
        {"0000-12-31T12:00:00Z", nullptr},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00.000Z"},
        {"0001-01-01T00:30:00+01:00", nullptr},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59.000Z"},
        {"9999-12-31T23:30:00-01:00", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Decoded<QDateTime> date = fromJson<QDateTime>(QJsonValue(c.text));
        if (!c.expectedUtc) {
            ASSERT_TRUE(date.isError());
            // Text that is no date counts as corrupted data, and the row ends here because there
            // is no value to compare.
            EXPECT_EQ(date.error().kind, DecodeError::Kind::dataCorrupted);
            continue;
        }
        ASSERT_TRUE(date);
        EXPECT_EQ(date.value().toUTC().toString(Qt::ISODateWithMs), c.expectedUtc);
    }
    EXPECT_TRUE(fromJson<QDateTime>(QJsonValue(5)).isError());
}

TEST(JsonCoding, isoDatesAreWrittenInWholeSeconds)
{
    const QDateTime date = at("2026-01-05T09:00:00Z").addMSecs(999);
    EXPECT_EQ(toJson(date).toString(), "2026-01-05T09:00:00Z");
    // A second and a half before 1970 must become two whole seconds before it, 23:59:58. Dividing
    // the milliseconds by 1000 in C++ rounds towards zero and would give 23:59:59.
    const QDateTime early = QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);
    EXPECT_EQ(toJson(early).toString(), "1969-12-31T23:59:58Z");
}

// Edges of the calendar: the first and last storable seconds, leap days of the four-, hundred-
// and four-hundred-year rules, and times before 1970, whose whole second lies below them.
TEST(JsonCoding, isoDatesAtTheEdgesOfTheCalendarReadBackAsWritten)
{
    // The rows come in pairs at both ends: the last millisecond of 9999 can still be stored,
    // though its text holds just the second, and the next one cannot.
    const struct {
        qint64 msecs;
        const char* text; // nullptr: past what the stored form holds
    } cases[] = {
        {-62'135'596'800'000LL, "0001-01-01T00:00:00Z"},
        {-62'135'596'800'001LL, nullptr},
        {-62'104'147'200'000LL, "0001-12-31T00:00:00Z"},
        {253'402'300'799'999LL, "9999-12-31T23:59:59Z"},
        {253'402'300'800'000LL, nullptr},
        {951'782'400'000LL, "2000-02-29T00:00:00Z"},
        {-2'203'891'200'000LL, "1900-03-01T00:00:00Z"},
        {4'107'456'000'000LL, "2100-02-28T00:00:00Z"},
        {-11'670'998'400'000LL, "1600-02-29T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {-86'400'000, "1969-12-31T00:00:00Z"},
        {-86'400'001, "1969-12-30T23:59:59Z"},
        {0, "1970-01-01T00:00:00Z"},
        {1'709'251'199'999LL, "2024-02-29T23:59:59Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msecs);
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(c.msecs, Qt::UTC);
        // isStorableDate must agree with the table before anything is written, as a date outside
        // the range has no text to compare.
        EXPECT_EQ(isStorableDate(date), c.text != nullptr);
        if (!c.text)
            continue;
        EXPECT_EQ(toJson(date).toString(), c.text);
        const Decoded<QDateTime> read = fromJson<QDateTime>(QJsonValue(c.text));
        ASSERT_TRUE(read);
        // The remainder is made non-negative so that the expected second lies below the time, also
        // before 1970. For -86'400'001 the remainder is -1, then 999 after adding 1000, which
        // gives -86'401'000, or 23:59:59 on 30 December 1969.
        EXPECT_EQ(read.value().toMSecsSinceEpoch(), c.msecs - (c.msecs % 1000 + 1000) % 1000);
    }
}

// Every 97th day from the year 1 to 9999, each at another second of its day, is written as Qt
// writes it and read back to the same second.
TEST(JsonCoding, isoDatesMatchQtAcrossTheCalendar)
{
    const qint64 first = -62'135'596'800LL;
    // This is the first second of year 10000, so the loop must stop before it.
    const qint64 end = 253'402'300'800LL;
    int mismatches = 0;
    // The extra 7'919 seconds move the time of day on by 2:11:59 at each step. The loop gives up
    // after five mismatches, so that one fault in the calendar does not print thousands of
    // failures.
    for (qint64 seconds = first; seconds < end && mismatches < 5; seconds += 97 * 86'400 + 7'919) {
        const QDateTime date = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
        const QString expected = date.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
        const QString written = toJson(date).toString();
        // Qt's text is read here, not our own, so that a mistake shared by writer and reader
        // cannot cancel itself out.
        const Decoded<QDateTime> read = fromJson<QDateTime>(QJsonValue(expected));
        if (written != expected || !read || read.value() != date) {
            ++mismatches;
            ADD_FAILURE() << expected.toStdString() << " written " << written.toStdString();
        }
    }
}

TEST(JsonCoding, referenceDates)
{
    // In this form a date is a number of seconds from the start of 2001 in UTC, negative before
    // it. Reading keeps fractions, so 1.5 gives 500 milliseconds past the first second.
    const JsonOptions options{JsonDateForm::secondsSinceReferenceDate};
    EXPECT_DOUBLE_EQ(toJson(at("2001-01-01T00:00:00Z"), options).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(toJson(at("2000-12-31T23:59:59Z"), options).toDouble(), -1.0);
    auto date = fromJson<QDateTime>(QJsonValue(1.5), options);
    ASSERT_TRUE(date);
    EXPECT_EQ(date.value(), at("2001-01-01T00:00:01Z").addMSecs(500));
    // A number far beyond what a date can hold must be an error and must not overflow in the
    // conversion to milliseconds.
    EXPECT_TRUE(fromJson<QDateTime>(QJsonValue(1e300), options).isError());
    // The chosen form is the only one accepted: a string is refused even if it holds a number.
    EXPECT_TRUE(fromJson<QDateTime>(QJsonValue("0"), options).isError());
}

TEST(JsonCoding, numbers)
{
    // Above 2^63 - 1 a number arrives as floating point; 2^63 itself is exact.
    EXPECT_EQ(fromJson<quint64>(parseJson(R"([9223372036854775808])").toArray()[0]).value(),
              9223372036854775808ULL);
    // This is 2^64, one more than the largest quint64. As a double it is exact, so the range check
    // must refuse it before the conversion.
    EXPECT_TRUE(fromJson<quint64>(parseJson(R"([18446744073709551616])").toArray()[0]).isError());
    EXPECT_EQ(fromJson<quint64>(QJsonValue(qint64(7))).value(), 7u);
    EXPECT_TRUE(fromJson<quint64>(QJsonValue(-1)).isError());
    EXPECT_TRUE(fromJson<quint64>(QJsonValue(2.5)).isError());
    // True is not taken as 1, and further down 1 is not taken as true.
    EXPECT_TRUE(fromJson<quint64>(QJsonValue(true)).isError());
    // 2^40 is a whole number but does not fit an int, so it is refused and not cut to its low
    // bits.
    EXPECT_TRUE(fromJson<int>(QJsonValue(qint64(1) << 40)).isError());
    EXPECT_TRUE(fromJson<bool>(QJsonValue(1)).isError());
    EXPECT_TRUE(fromJson<QString>(QJsonValue(1)).isError());
}

TEST(JsonCoding, uuids)
{
    // Lower case is read, but the written form is upper case, so one id has one text.
    EXPECT_EQ(uuidText(*parseUuid(u"0a1b2c3d-0000-4000-8000-00000000000f")),
              "0A1B2C3D-0000-4000-8000-00000000000F");
    // Only the form with hyphens and without braces is read, although QUuid itself also takes
    // braces.
    for (const char16_t* bad :
         {u"{0a1b2c3d-0000-4000-8000-00000000000f}", u"0a1b2c3d00004000800000000000000f",
          u"0a1b2c3d-0000-4000-8000-00000000000g", u""})
        EXPECT_EQ(parseUuid(bad), std::nullopt);
    // The id of all zeros is a valid result that holds a null QUuid, not the std::nullopt of a
    // failure; callers must not confuse the two.
    EXPECT_EQ(parseUuid(u"00000000-0000-0000-0000-000000000000"), QUuid());
}

TEST(JsonCoding, enumerations)
{
    EXPECT_EQ(toJson(PinWellScope::website).toString(), "website");
    EXPECT_EQ(fromJson<PinWellScope>(QJsonValue("browser")).value(), PinWellScope::browser);
    // Names are matched with their case, and an unknown one is corrupted data, not a default
    // value.
    auto wrongCase = fromJson<PinWellScope>(QJsonValue("Website"));
    ASSERT_TRUE(wrongCase.isError());
    EXPECT_EQ(wrongCase.error().kind, DecodeError::Kind::dataCorrupted);
    EXPECT_TRUE(fromJson<PinWellScope>(QJsonValue(1)).isError());
}

TEST(JsonCoding, bytes)
{
    // The length is given because the first byte is a NUL, which would end a C string. The "+"
    // shows the standard Base64 alphabet, not the one for addresses.
    EXPECT_EQ(toJson(QByteArray("\x00\x01\xfe", 3)).toString(), "AAH+");
    EXPECT_EQ(fromJson<QByteArray>(QJsonValue("AAH+")).value(), QByteArray("\x00\x01\xfe", 3));
    // Qt's Base64 decoding skips foreign characters by default. Here they must be errors, or
    // damaged text would quietly give other bytes.
    EXPECT_TRUE(fromJson<QByteArray>(QJsonValue("A*H+")).isError());
    EXPECT_TRUE(fromJson<QByteArray>(QJsonValue("\u00e9AAA")).isError());
}
