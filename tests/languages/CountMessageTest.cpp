/*
 * Checks how counts are read from text and put into messages in ICU plural syntax. A number
 * carries its value and its count of fraction digits, and formatting picks the form that fits the
 * number in the given language. Another group of cases turns a message back into the plain
 * templates it can produce, without any number being given.
 */
#include "Pinwell/languages/CountMessage.h"

#include <gtest/gtest.h>

using pinwell::CountNumber;
namespace count_message = pinwell::count_message;

namespace {

TEST(CountNumber, ReadsWholeAndDecimalNumbersOfAnyScript)
{
    // The fraction digits are kept apart from the value because "0.50" and "0.5" are equal as
    // numbers but are written differently. Point and comma both serve as the decimal mark, with
    // digits needed on each side.
    const struct {
        const char* text;
        std::optional<CountNumber> read;
    } cases[] = {
        {"5", CountNumber{5, 0}},     {"0.50", CountNumber{0.5, 2}},
        {"2,5", CountNumber{2.5, 1}}, {"١٢", CountNumber{12, 0}},
        {"", std::nullopt},           {"5.", std::nullopt},
        {".5", std::nullopt},         {"1.2.3", std::nullopt},
        {"settings", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<CountNumber> read = CountNumber::read(QString::fromUtf8(c.text));
        // Fatal, so that a disagreement about whether there is a number ends the test before
        // c.read is dereferenced.
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(read->value, c.read->value) << c.text;
            EXPECT_EQ(read->fractionDigits, c.read->fractionDigits) << c.text;
        }
    }
}

TEST(CountMessage, NumbersAreWrittenWithoutGroupingWhereverTheMessagePutsThem)
{
    // Uses both ways to write the number, {0} and #, since ICU by default would group 1234 as
    // "1,234".
    const QString message = "{0, plural, one {# file} other {{0} files, # in all}}";
    EXPECT_EQ(count_message::formatted(message, CountNumber::whole(1234), "en"),
              "1234 files, 1234 in all");
    EXPECT_EQ(count_message::formatted(message, CountNumber::whole(1), "en"), "1 file");
    EXPECT_EQ(count_message::formatted(message, CountNumber::whole(1234), "ar"),
              QString::fromUtf8("١٢٣٤ files, ١٢٣٤ in all"));
    // A plain template is a message with one form.
    EXPECT_EQ(count_message::formatted("l'heure : {0} fichiers", CountNumber::whole(3), "fr"),
              "l'heure : 3 fichiers");
}

TEST(CountMessage, AMessageThatIsNotWellFormedIsRefused)
{
    // In turn: a brace that is never closed, a plural without the required other form, and an
    // unknown argument type.
    for (const char* message : {"{0, plural, one {x}", "{0, plural, one {x}}", "{0, nonsense}"})
        EXPECT_FALSE(count_message::formatted(message, CountNumber::whole(2), "en").has_value())
            << message;
}

TEST(CountMessage, FormsAreTheTemplatesAReaderMeets)
{
    // The text around the plural is repeated in each form, and # becomes {0}, so the other form
    // reads "Delete all {0} cues?". The forms keep the order of the message.
    const QString message =
        "Delete {0, plural, =1 {the only cue} one {{0} cue} other {all # cues}}?";
    EXPECT_TRUE(count_message::isPlural(message));
    EXPECT_FALSE(count_message::isPlural("{0} cues"));
    EXPECT_EQ(count_message::forms(message),
              (QStringList{"Delete the only cue?", "Delete {0} cue?", "Delete all {0} cues?"}));
    EXPECT_EQ(count_message::otherForm(message), "Delete all {0} cues?");
    EXPECT_EQ(count_message::forms("{0} cues"), QStringList{"{0} cues"});
}

} // namespace
