/*
 * Checks which cues of a stored file can keep their exact bytes and which must be encoded again.
 * Each test makes a file, either with the encoder or by hand, and textsOf parses it and asks for
 * one text per cue. A cue laid out just as ContinuationStore::cueText would write it gives that
 * text, indentation included. One in another form gives an empty text but still holds its position
 * in the list.
 */
#include "Pinwell/storage/WrittenCueText.h"
#include "Pinwell/model/JsonText.h"
#include "Pinwell/storage/ContinuationStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// The indented form puts each cue two levels deep, so its braces stand eight spaces in, as in the
// files written by hand below.
QByteArray fileOf(const QJsonArray& cues)
{
    return jsonDocumentText(QJsonDocument(QJsonObject{{"schemaVersion", 1},
                                                      {"continuations", cues},
                                                      {"recentlyDeleted", QJsonArray{}}}),
                            QJsonDocument::Indented);
}

// The texts of the cues of a file that parses.
std::optional<QList<QByteArrayView>> textsOf(const QByteArray& file)
{
    static std::optional<JsonTree> tree; // the texts are views into it
    // Each call ends the life of the tree before it, so the texts of one call must be used before
    // the next call.
    tree.reset();
    std::optional<JsonTree> parsed = JsonTree::parse(file);
    if (!parsed)
        return std::nullopt;
    tree.emplace(std::move(*parsed));
    // The texts are taken only after the tree has been moved to its lasting place, because they
    // point into it.
    return written_cue_text::of(*tree, tree->root().value(u"continuations"));
}

QString everyControlCharacter()
{
    QString text;
    for (char16_t c = 0; c < 0x20; ++c)
        text += QChar(c);
    return text + QStringLiteral("\"\\/\x7f");
}

// Cues in every form the encoder writes: the file's text of each is what it would write again.
QJsonArray cuesOfEveryForm()
{
    // The escaped bytes are U+FFFE and U+2028, which are easily mishandled. The last object lists
    // its keys out of order on purpose: QJsonObject sorts them, so "Z" and "_" come before
    // "numbers" and "truth".
    return QJsonArray{
        QJsonObject{{"id", "A"}, {"text", "plain"}},
        QJsonObject{{"text", everyControlCharacter()}},
        QJsonObject{{"text", QString::fromUtf8("é ج ✓ 😀 \xef\xbf\xbe \xe2\x80\xa8")}},
        QJsonObject{{"text", QString(QChar(0xFEFF)) + "first, and " + QChar(0xFEFF) + "inside"}},
        QJsonObject{{"empty", QJsonObject{}},
                    {"list", QJsonArray{}},
                    {"nested", QJsonObject{{"deeper", QJsonArray{1, QJsonObject{{"b", true}},
                                                                 QJsonArray{}, QJsonValue()}}}}},
        QJsonObject{{"numbers", QJsonArray{0, -5, qint64(123456789012345), -0.0}},
                    {"truth", false},
                    {"Z", "upper case sorts first"},
                    {"_", "then the underscore"}},
    };
}

} // namespace

TEST(WrittenCueText, eachCueWrittenByTheProgramIsItsOwnText)
{
    const QJsonArray cues = cuesOfEveryForm();
    const QByteArray file = fileOf(cues);
    const auto texts = textsOf(file);
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->size(), cues.size());
    for (qsizetype i = 0; i < cues.size(); ++i)
        EXPECT_EQ(texts->at(i), ContinuationStore::cueText(cues[i].toObject())) << i;
}

// Forms the encoder writes otherwise: the cue is encoded again, and the cues beside it keep
// their text.
TEST(WrittenCueText, aCueInAnotherFormIsLeftToBeEncodedAgain)
{
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"on one line", R"({"id": "B"})"},
        {"an escaped slash", "{\n            \"text\": \"a\\/b\"\n        }"},
        {"an escaped letter", "{\n            \"text\": \"\\u0041\"\n        }"},
        {"upper-case hex digits", "{\n            \"text\": \"\\u001A\"\n        }"},
        {"a byte order mark as its bytes", "{\n            \"text\": \"a\xef\xbb\xbf\"\n        }"},
        {"a byte order mark in upper case", "{\n            \"text\": \"\\uFEFF\"\n        }"},
        {"a control character escaped by number",
         "{\n            \"text\": \"\\u000a\"\n        }"},
        {"a whole number with a point", "{\n            \"n\": 1.0\n        }"},
        {"an exponent", "{\n            \"n\": 1e2\n        }"},
        {"negative zero", "{\n            \"n\": -0\n        }"},
        {"a number past 64 bits", "{\n            \"n\": 12345678901234567890\n        }"},
        {"keys out of order", "{\n            \"b\": 1,\n            \"a\": 2\n        }"},
        {"a key twice", "{\n            \"a\": 1,\n            \"a\": 2\n        }"},
        {"a tab", "{\n\t    \"a\": 1\n        }"},
        {"a space before the colon", "{\n            \"a\" : 1\n        }"},
        {"an empty list on one line", "{\n            \"a\": []\n        }"},
        {"deeper than its level", "{\n              \"a\": 1\n        }"},
    };
    const QJsonObject neighbour{{"id", "A"}, {"text", "kept"}};
    const QByteArray neighbourText = ContinuationStore::cueText(neighbour);
    for (const auto& c : cases) {
        // The neighbour's text brings its own indentation, so it follows the line break directly.
        const QByteArray file = "{\n    \"continuations\": [\n        " + c.text + ",\n" +
                                neighbourText + "\n    ],\n    \"schemaVersion\": 1\n}\n";
        QJsonParseError error{};
        const QJsonDocument parsed = QJsonDocument::fromJson(file, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.what;
        // Guards the case itself: if the encoder did write this form, an empty text below would be
        // the wrong thing to expect.
        ASSERT_NE(ContinuationStore::cueText(parsed["continuations"][0].toObject()),
                  "        " + c.text)
            << c.what << ": the encoder writes it in another form";

        const auto texts = textsOf(file);
        ASSERT_TRUE(texts) << c.what;
        ASSERT_EQ(texts->size(), 2) << c.what;
        EXPECT_TRUE(texts->at(0).isEmpty()) << c.what;
        EXPECT_EQ(texts->at(1), neighbourText) << c.what;
    }
}

TEST(WrittenCueText, onlyCuesOnTheirOwnIndentedLinesHaveTheirText)
{
    const QByteArray cue = ContinuationStore::cueText(QJsonObject{{"id", "A"}});
    // The rule concerns the cue's own lines, not the layout around them. trimmed() takes away the
    // leading spaces, so the brace follows "[" on the same line and the text is refused. In the
    // last case the list even closes on the cue's last line, yet the cue starts on a line of its
    // own with the right indentation and keeps its text.
    const struct {
        const char* what;
        QByteArray file;
        bool written;
    } cases[] = {
        {"on one line", R"({"continuations":[{"id":"A"}],"schemaVersion":1})", false},
        {"after the list's opening on its line",
         "{\n    \"continuations\": [" + cue.trimmed() + "\n    ]\n}\n", false},
        {"after another key", "{\n    \"a\": 1,\n    \"continuations\": [\n" + cue + "\n    ]\n}\n",
         true},
        {"in a list laid out otherwise", "{\"continuations\": [\n" + cue + "  ]}", true},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(QJsonDocument::fromJson(c.file).isNull()) << c.what;
        const auto texts = textsOf(c.file);
        ASSERT_TRUE(texts) << c.what;
        ASSERT_EQ(texts->size(), 1) << c.what;
        EXPECT_EQ(texts->at(0), c.written ? QByteArrayView(cue) : QByteArrayView()) << c.what;
    }
    // A list without cues gives an empty result, which is not the same as none, the answer for a
    // file that does not parse.
    const auto none = textsOf(fileOf(QJsonArray{}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}
