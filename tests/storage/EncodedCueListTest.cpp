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
    for (const char* text : {"{\"a\": 1}", "{\"b\": [\n2\n]}", "{}", "{\"d\": \"x\"}"}) {
        list.append(text);
        expected.append(text);
    }
    check("appended");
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
    list.append("{\"again\": true}");
    expected.append("{\"again\": true}");
    check("appended after emptying");
}

} // namespace
