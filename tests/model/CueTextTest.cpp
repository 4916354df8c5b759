#include "Pinwell/model/CueText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;

TEST(CueText, controlCharactersOtherThanTabsAndLineEndsAreRemoved)
{
    struct Case {
        QString text;
        QString cleaned;
    };
    const QList<Case> cases = {
        {"plain", "plain"},
        {QString::fromUtf8("a\0b", 3), "ab"},
        {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
        {"\x01\x02\x1B[31mred\x7F", "[31mred"},
        {QString::fromUtf8("caf\xC3\xA9 \xE2\x80\xAE\xF0\x9F\x98\x80"),
         QString::fromUtf8("caf\xC3\xA9 \xE2\x80\xAE\xF0\x9F\x98\x80")},
        {QString::fromUtf8("\0", 1), ""},
        // C1 controls: next line, the single-shift and the string introducers of terminals.
        {QString::fromUtf8("one\xC2\x85two \xC2\x80\xC2\x9B"
                           "31m\xC2\x9F"),
         "onetwo 31m"},
        {QString::fromUtf8("\xC2\xA0no-break \x7F"), QString::fromUtf8("\xC2\xA0no-break ")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cue_text::cleaned(c.text), c.cleaned) << c.text.toStdString();
        EXPECT_EQ(cue_text::holdsForbidden(c.text), c.text != c.cleaned);
    }
}

// A byte order mark that begins a text goes, also one a removed control character or white space
// stood before: written first in a JSON string it would not be read back. Elsewhere it stays.
TEST(CueText, aByteOrderMarkThatBeginsATextIsRemoved)
{
    const QChar mark(0xFEFF);
    const std::pair<QString, QString> cases[] = {
        {QString(mark) + "note", "note"},
        {QString(mark) + mark + "note", "note"},
        {QString(QChar(0x12)) + mark + "note", "note"},
        {" " + QString(mark) + "\tnote", " \tnote"},
        {"first\n" + QString(mark) + "second", "first\n" + QString(mark) + "second"},
        {"a" + QString(mark), "a" + QString(mark)},
        {QString(mark), ""},
    };
    for (const auto& [text, clean] : cases)
        EXPECT_EQ(cue_text::cleaned(text), clean) << text.toStdString();
}

// What a person or a script wrote is cleaned when it enters; a backup of the program's own cues
// also cleans the names the desktop gave the place.
TEST(CueText, aCueIsCleanedWhereTextEntersIt)
{
    Continuation cue;
    cue.payload = ContinuationPayload::checklist({ChecklistItem{
        QUuid::createUuid(), QString::fromUtf8("step\0 one", 9), false, std::nullopt}});
    cue.linkMessage = QString::fromUtf8("see\x01\xC2\x85", 6);
    cue.fileMessage = QStringLiteral("fine");
    cue.context.windowTitle = QString::fromUtf8("notes\0.txt", 10);
    cue.context.applicationName = QStringLiteral("Editor\x02");
    cue.context.urlString = QStringLiteral("https://example.com/");

    const Continuation written = cue_text::withCleanWriting(cue);
    EXPECT_EQ(written.payload.as<ContinuationPayload::Checklist>()->items[0].text, "step one");
    EXPECT_EQ(written.linkMessage, "see");
    EXPECT_EQ(written.fileMessage, "fine");
    EXPECT_EQ(written.context, cue.context) << "the place is the desktop's, as it was read";

    const Continuation all = cue_text::withCleanTexts(cue);
    EXPECT_EQ(all.context.windowTitle, "notes.txt");
    EXPECT_EQ(all.context.applicationName, "Editor");
    EXPECT_EQ(all.context.urlString, cue.context.urlString);
    EXPECT_EQ(all.payload, written.payload);
}
