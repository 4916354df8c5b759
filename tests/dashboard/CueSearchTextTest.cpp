/*
 * Checks the text a cue offers to search and the rule that matches a query against it. Small
 * builders make note and checklist cues, and the first test compares cueSearchText() with exact
 * strings, which fixes the separators, the trimming and the checklist marks. The second runs
 * cueMatchesSearchQuery() over a table of cues and queries, including cues whose match lies in
 * their context rather than their payload. Nothing is shared between the tests, so table rows can
 * be added or moved freely.
 */
#include "Pinwell/dashboard/CueSearchText.h"
#include "Pinwell/model/Continuation.h"

#include <gtest/gtest.h>

namespace pinwell {
namespace {

Continuation noteCue(const QString& text)
{
    Continuation cue;
    cue.payload = ContinuationPayload::note(text);
    return cue;
}

Continuation checklistCue(QList<ChecklistItem> items)
{
    Continuation cue;
    cue.payload = ContinuationPayload::checklist(std::move(items));
    return cue;
}

// Leaving out skipped gives an empty optional, which is distinct from an explicit false.
ChecklistItem step(const QString& text, bool complete, std::optional<bool> skipped = {})
{
    ChecklistItem item;
    item.text = text;
    item.isComplete = complete;
    item.skipped = skipped;
    return item;
}

TEST(CueSearchText, readsEachKindOfCue)
{
    Continuation link;
    link.payload = ContinuationPayload::link(QStringLiteral("https://example.com/a"));
    link.linkMessage = QStringLiteral("  read later \n");
    // Copied once the link is complete, so only the message differs. A message of spaces must add
    // neither text nor a blank line.
    Continuation blankMessage = link;
    blankMessage.linkMessage = QStringLiteral("   ");
    Continuation files;
    files.payload = ContinuationPayload::file(QStringLiteral("a.pdf"), QStringLiteral("/x/a.pdf"));
    // The path is missing from the expected text: an attachment is searched by its display name,
    // not by its folder.
    files.additionalFileAttachments =
        QList<FileAttachment>{FileAttachment{QUuid::createUuid(), QStringLiteral("b.png"),
                                             QStringLiteral("/secret/b.png"), std::nullopt}};
    files.fileMessage = QStringLiteral("for Friday");

    EXPECT_EQ(cueSearchText(noteCue(QStringLiteral("Café"))), QStringLiteral("Café"));
    EXPECT_EQ(cueSearchText(link), QStringLiteral("https://example.com/a\n\nread later"));
    EXPECT_EQ(cueSearchText(blankMessage), QStringLiteral("https://example.com/a"));
    EXPECT_EQ(cueSearchText(files), QStringLiteral("a.pdf\n\nb.png\n\nfor Friday"));
    // The third step is both complete and skipped, and its mark is [-], so skipped takes
    // precedence over done.
    EXPECT_EQ(cueSearchText(checklistCue(
                  {step("open", false), step("done", true), step("skip", true, true)})),
              QStringLiteral("[ ] open\n[x] done\n[-] skip"));
    EXPECT_EQ(cueSearchText(checklistCue({})), QString());
}

TEST(CueSearchText, matchesTheWholeTrimmedQueryIgnoringCaseAndAccents)
{
    // The word searched for is only in the context here, so these two cues match through the
    // application name and the window title.
    Continuation inPreview = noteCue(QStringLiteral("draft"));
    inPreview.context.applicationName = QStringLiteral("Preview");
    Continuation titled = noteCue(QString());
    titled.context.windowTitle = QStringLiteral("Quarterly pricing review");
    Continuation files;
    files.payload =
        ContinuationPayload::file(QStringLiteral("a.pdf"), QStringLiteral("/Folder/a.pdf"));
    // A link message on a note must not be found: the kind of payload decides which message
    // counts.
    Continuation noteWithLinkMessage = noteCue(QStringLiteral("x"));
    noteWithLinkMessage.linkMessage = QStringLiteral("hidden");

    // A query that trims to nothing matches even an empty note. "buy milk" fails although both
    // words occur, because the query is sought as one piece. "[x]" fails on steps marked [ ] and
    // [-], and "folder" fails because it occurs only in the path.
    const struct {
        Continuation cue;
        QString query;
        bool matches;
    } cases[] = {
        {noteCue(QString()), QStringLiteral(" \n "), true},
        {noteCue(QStringLiteral("Café au lait")), QStringLiteral("cafe"), true},
        {noteCue(QStringLiteral("Café au lait")), QStringLiteral("  CAFÉ "), true},
        {noteCue(QStringLiteral("milk, then buy bread")), QStringLiteral("buy milk"), false},
        {checklistCue({step("a", true)}), QStringLiteral("[x]"), true},
        {checklistCue({step("a", false), step("b", true, true)}), QStringLiteral("[x]"), false},
        {checklistCue({step("b", true, true)}), QStringLiteral("[-]"), true},
        {inPreview, QStringLiteral("preview"), true},
        {titled, QStringLiteral("pricing"), true},
        {files, QStringLiteral("folder"), false},
        {noteWithLinkMessage, QStringLiteral("hidden"), false},
        {noteCue(QStringLiteral("<img src=x>")), QStringLiteral("<IMG"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cueMatchesSearchQuery(c.cue, c.query), c.matches) << c.query.toStdString();
}

} // namespace
} // namespace pinwell
