#include "ComposerSession.h"
#include "Pinwell/languages/LanguageStore.h"
#include "SettledCapture.h"
#include "tests/support/EnglishLanguage.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::e2e;

namespace {

// What the program shows for `english` in Arabic, placeholders filled.
QString arabic(const QString& english)
{
    return test::lookupIn(AppLanguage::ar, english);
}

// The columns where something light is drawn on the pill's black.
std::optional<std::pair<int, int>> inkColumns(const QImage& shot)
{
    std::optional<std::pair<int, int>> columns;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qGray(shot.pixel(x, y)) > 110) {
                columns = {columns ? columns->first : x, x};
                break;
            }
    return columns;
}

} // namespace

// In Arabic the composer's rows run right to left like the rest of the pill: the note field's
// text, the question for a time and the suggested reminder all start at the right end.
TEST(RightToLeftComposerJourney, inArabicTheNoteAndItsReminderRowsStartAtTheRight)
{
    ComposerSession s({.language = QStringLiteral("ar_EG.UTF-8")});
    ASSERT_TRUE(s.started) << s.log();
    const auto field = s.openComposer();
    ASSERT_TRUE(field) << s.log();
    const auto fieldArea = s.settledExtents(*field);
    ASSERT_TRUE(fieldArea);
    // The composer may still be drawing itself open: the placeholder is read once it rests.
    const auto placeholder = inkColumns(settledScreen(s.desktop, *fieldArea));
    ASSERT_TRUE(placeholder) << "the note field shows nothing";
    EXPECT_GT(placeholder->first, fieldArea->width() / 3) << "the placeholder starts at the left";

    ASSERT_TRUE(s.desktop.input().type("call Anna tomorrow"));
    const QString question = arabic("Reminder · Choose a time for tomorrow");
    const auto ask = s.application->waitFor("push button", question);
    const auto askArea = ask ? s.settledExtents(*ask) : std::nullopt;
    ASSERT_TRUE(askArea) << "no question for the time: " << question.toStdString()
                         << "\nthe note holds \"" << field->text() << "\"\n"
                         << s.log();
    const auto askInk = inkColumns(s.desktop.capture(*askArea));
    ASSERT_TRUE(askInk);
    EXPECT_GE(askArea->x() + askInk->second, fieldArea->right() - 24)
        << "the question does not start at the right";
    s.screenshot("composer-reminder-needs-time-ar.png");

    ASSERT_TRUE(s.desktop.input().type(" at 9am"));
    std::optional<AtspiNode> suggestion;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& button : s.application->findAll("push button"))
            if (button.name().startsWith(arabic("Set a reminder for {0}").section("{0}", 0, 0)))
                suggestion = button;
        return suggestion.has_value();
    })) << s.log();
    const auto suggestionArea = s.settledExtents(*suggestion);
    ASSERT_TRUE(suggestionArea);
    const auto suggestionInk = inkColumns(s.desktop.capture(*suggestionArea));
    ASSERT_TRUE(suggestionInk);
    EXPECT_GE(suggestionArea->x() + suggestionInk->second, fieldArea->right() - 24)
        << "the suggested reminder does not start at the right";
    s.screenshot("composer-reminder-suggestion-ar.png");
}

// In Arabic the composer's hint and a checklist's steps start at the right, the steps beside
// their bullets: the empty step's prompt as much as the words typed into it.
TEST(RightToLeftComposerJourney, inArabicChecklistStepsStartAtTheRight)
{
    ComposerSession s({.language = QStringLiteral("ar_EG.UTF-8")});
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openComposer()) << s.log();
    const auto hint = s.application->waitFor("label", arabic("A thought is enough."));
    const auto hintArea = hint ? s.settledExtents(*hint) : std::nullopt;
    ASSERT_TRUE(hintArea) << "no hint under the note" << s.log();
    const auto hintInk = inkColumns(s.stillAround(*hintArea));
    ASSERT_TRUE(hintInk) << "the hint shows nothing";
    EXPECT_GT(hintInk->first, hintArea->width() / 3) << "the hint starts at the left";
    ASSERT_TRUE(s.press("check box", arabic("Checklist"))) << s.log();
    const auto step = s.application->waitFor("text", arabic("Checklist step"));
    ASSERT_TRUE(step) << "no checklist step in Arabic" << s.log();
    const auto stepArea = s.settledExtents(*step);
    ASSERT_TRUE(stepArea);
    const auto prompt = inkColumns(s.stillAround(*stepArea));
    ASSERT_TRUE(prompt) << "the empty step shows no prompt";
    EXPECT_GT(prompt->first, stepArea->width() / 3) << "the step's prompt starts at the left";
    s.screenshot("composer-checklist-ar.png");
}

// In Arabic the link form's fields stand at the right like the rest of the pill; an address
// keeps reading left to right inside its field.
TEST(RightToLeftComposerJourney, inArabicTheLinkFormsFieldsStartAtTheRight)
{
    ComposerSession s({.language = QStringLiteral("ar_EG.UTF-8")});
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openComposer()) << s.log();
    ASSERT_TRUE(s.press("check box", arabic("Link"))) << s.log();
    const auto link = s.application->waitFor("text", arabic("Leave a link here"));
    const auto message = s.application->waitFor("text", arabic("Message for this link, optional"));
    ASSERT_TRUE(link && message) << s.log();
    ASSERT_TRUE(link->setText(QStringLiteral("https://example.com/soil/")));
    ASSERT_TRUE(message->setText(arabic("A thought is enough.")));
    for (const auto& [field, name] : {std::pair{*link, "the address"}, {*message, "the message"}}) {
        const auto area = s.settledExtents(field);
        ASSERT_TRUE(area) << name;
        const auto ink = inkColumns(s.stillAround(*area));
        ASSERT_TRUE(ink) << name << " shows nothing";
        EXPECT_GE(ink->second, area->width() - 24) << name << " does not end at the right";
        EXPECT_GT(ink->first, area->width() / 3) << name << " starts at the left";
    }
    s.screenshot("composer-link-ar.png", 300);
}
