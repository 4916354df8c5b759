/*
 * Runs EncodedCueList through additions, replacements and removals, and compares it after each
 * step with a plain list of the same texts. A second test starts from texts that lie inside a
 * file's bytes, and checks that changes to one list reach neither its copy nor those bytes.
 */
#include "Pinwell/storage/EncodedCueList.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Every change keeps the one block equal to the texts joined as the file joins them.
TEST(EncodedCueList, changesKeepTheTextsJoinedAsInTheFile)
{
    EncodedCueList list;
    QList<QByteArray> expected;
    const auto check = [&](const char* step) {
        ASSERT_EQ(list.size(), expected.size()) << step;
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(list.at(i), expected[i]) << step << " " << i;
        EXPECT_EQ(list.joined(), expected.join(",\n")) << step;
    };
    check("empty");
    // One text has line breaks of its own, so the borders between cues can't be found by looking
    // for line ends.
    for (const char* text : {"{\"a\": 1}", "{\"b\": [\n2\n]}", "{}", "{\"d\": \"x\"}"}) {
        list.append(text);
        expected.append(text);
    }
    check("appended");
    // The new text is longer than the old one, so the texts after it move. The next replacement
    // shortens the last text, where nothing follows.
    list.replace(1, "{\"longer\": \"than before\"}");
    expected.replace(1, "{\"longer\": \"than before\"}");
    check("replaced in the middle");
    list.replace(3, "{}");
    expected.replace(3, "{}");
    check("replaced at the end");
    list.removeAt(0);
    expected.removeAt(0);
    check("removed the first");
    list.removeAt(1);
    expected.removeAt(1);
    check("removed in the middle");
    list.removeAt(1);
    expected.removeAt(1);
    check("removed the last");
    list.removeAt(0);
    expected.removeAt(0);
    check("removed the only one");
    // The first text after emptying must not get a separator in front of it.
    list.append("{\"again\": true}");
    expected.append("{\"again\": true}");
    check("appended after emptying");
}

// A list read in place in the file's text reads and changes as one built cue by cue.
TEST(EncodedCueList, aListReadInPlaceChangesAsABuiltOne)
{
    const QByteArray file = "{\n    \"continuations\": [\n{\"a\": 1},\n{},\n{\"c\": 3}\n    ]\n}";
    // The views point into the bytes of file, which must outlive them. The text before the first
    // cue is 25 bytes long, and each ",\n" takes 2, so the second cue starts at 25 + 8 + 2 = 35.
    const QList<QByteArrayView> texts{QByteArrayView(file).sliced(25, 8),
                                      QByteArrayView(file).sliced(35, 2),
                                      QByteArrayView(file).sliced(39, 8)};
    ASSERT_EQ(texts[0], "{\"a\": 1}");
    ASSERT_EQ(texts[2], "{\"c\": 3}");
    std::optional<EncodedCueList> list = EncodedCueList::within(file, texts);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->joined(), "{\"a\": 1},\n{},\n{\"c\": 3}");
    EXPECT_EQ(list->at(1), "{}");
    EncodedCueList copy = *list;
    list->replace(1, "{\"b\": 2}");
    EXPECT_EQ(list->joined(), "{\"a\": 1},\n{\"b\": 2},\n{\"c\": 3}");
    EXPECT_EQ(list->at(2), "{\"c\": 3}");
    copy.append("{}");
    EXPECT_EQ(copy.joined(), "{\"a\": 1},\n{},\n{\"c\": 3},\n{}");
    EXPECT_EQ(file, "{\n    \"continuations\": [\n{\"a\": 1},\n{},\n{\"c\": 3}\n    ]\n}");

    // Between these two lies the middle cue and not just a comma and a line break, so the block
    // can't be taken as it stands.
    const QList<QByteArrayView> apart{texts[0], texts[2]};
    EXPECT_FALSE(EncodedCueList::within(file, apart)) << "texts not joined as in the file";
    // The same characters occur in the file, but this view points at other memory: the place
    // counts, not the content.
    EXPECT_FALSE(EncodedCueList::within(file, {QByteArrayView("{}")})) << "a text elsewhere";
}

} // namespace
