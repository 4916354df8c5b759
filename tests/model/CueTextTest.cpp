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
    EXPECT_EQ(written.context, cue.context) << "the place's names are the desktop's, as read";

    const Continuation all = cue_text::withCleanTexts(cue);
    EXPECT_EQ(all.context.windowTitle, "notes.txt");
    EXPECT_EQ(all.context.applicationName, "Editor");
    EXPECT_EQ(all.context.urlString, cue.context.urlString);
    EXPECT_EQ(all.payload, written.payload);
}

TEST(CueText, controlCharactersInAnAddressArePercentEncoded)
{
    const std::pair<QString, QString> cases[] = {
        {"https://example.com/a?b=c%20d", "https://example.com/a?b=c%20d"},
        {QString::fromUtf8("https://example.com/\0x", 22), "https://example.com/%00x"},
        // A terminal's hidden hyperlink and colour codes, a bell, C1 controls.
        {"https://example.com/\x1B]8;;https://evil.example/\x07x\x1B[31m",
         "https://example.com/%1B]8;;https://evil.example/%07x%1B[31m"},
        {QString::fromUtf8("https://example.com/\xC2\x9B"
                           "31m\xC2\x85"),
         "https://example.com/%C2%9B31m%C2%85"},
        {"https://example.com/\tline\r\nend\x7F", "https://example.com/%09line%0D%0Aend%7F"},
        {QString::fromUtf8("https://b\xC3\xBC"
                           "cher.example/\xE2\x80\xAE"),
         QString::fromUtf8("https://b\xC3\xBC"
                           "cher.example/\xE2\x80\xAE")},
    };
    for (const auto& [address, clean] : cases)
        EXPECT_EQ(cue_text::cleanedAddress(address), clean) << address.toStdString();
}

// Where a cue points and where it belongs: a NUL or a terminal's escape in a link's address, a
// page's address, an application id or a place key is cleaned where a cue enters (and where the cue
// file is read), so that no backup or export of the program's own cues is refused for one.
TEST(CueText, aCuesReferencesAreCleanedWhereItEnters)
{
    Continuation cue;
    cue.payload = ContinuationPayload::link(QString::fromUtf8("https://example.com/\0\x1B[2J", 25));
    cue.context.applicationId = QString::fromUtf8("org.mozilla.firefox\0", 20);
    cue.context.urlString = QStringLiteral("https://example.com/\x07");
    cue.contextKey = QString::fromUtf8("browser::org.mozilla.firefox\0", 29);
    cue.context.windowTitle = QString::fromUtf8("notes\0.txt", 10);
    ASSERT_TRUE(cue_text::needsCleanReferences(cue));

    for (const Continuation& clean :
         {cue_text::withCleanReferences(cue), cue_text::withCleanWriting(cue)}) {
        EXPECT_EQ(clean.payload.as<ContinuationPayload::Link>()->url,
                  "https://example.com/%00%1B[2J");
        EXPECT_EQ(clean.context.applicationId, "org.mozilla.firefox");
        EXPECT_EQ(clean.context.urlString, "https://example.com/%07");
        EXPECT_EQ(clean.contextKey, "browser::org.mozilla.firefox%00");
        EXPECT_EQ(clean.context.windowTitle, cue.context.windowTitle);
        EXPECT_FALSE(cue_text::needsCleanReferences(clean));
    }
    Continuation plain;
    plain.payload = ContinuationPayload::link("https://example.com/");
    plain.context.applicationId = "org.mozilla.firefox";
    EXPECT_FALSE(cue_text::needsCleanReferences(plain));
    EXPECT_EQ(cue_text::withCleanReferences(plain), plain);
}
