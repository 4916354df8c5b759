// Text put into the composer's fields by assistive technology (a screen reader, a dictation tool
// writing through the accessibility bus) is what the cue keeps, as typed text is.
#include "ComposerSession.h"

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// Opens the composer of `kind` ("Link", "Checklist") and answers its field named `field`.
std::optional<AtspiNode> composerField(ComposerSession& s, const QString& kind,
                                       const QString& field)
{
    if (!s.started || !s.openComposer() || !s.press("check box", kind))
        return std::nullopt;
    return s.application->waitFor("text", field);
}

} // namespace

TEST(ComposerAssistedTextJourney, aLinkAndItsMessageSetThroughAccessibilityAreTheOnesLeft)
{
    ComposerSession s;
    const auto link = composerField(s, "Link", "Leave a link here");
    const auto message = s.application->waitFor("text", "Message for this link, optional");
    ASSERT_TRUE(link && message) << s.log();
    // Typed first, then replaced as a whole: the field shows the second address.
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*link); })) << s.log();
    ASSERT_TRUE(s.desktop.input().type("https://first.example.org"));
    ASSERT_TRUE(waitUntil([&] { return link->text() == "https://first.example.org"; }));
    ASSERT_TRUE(link->setText("https://second.example.org/plan"));
    ASSERT_TRUE(message->setText("Read before the call"));
    ASSERT_TRUE(waitUntil([&] { return link->text() == "https://second.example.org/plan"; }));

    ASSERT_TRUE(s.press("push button", "Leave it here")) << s.log();
    std::optional<QJsonObject> stored;
    EXPECT_TRUE(waitUntil([&] { return (stored = s.storedCue("example.org")).has_value(); }))
        << s.log();
    ASSERT_TRUE(stored);
    const QString saved = QJsonDocument(*stored).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(saved.contains("https://second.example.org/plan")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("first.example.org")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Read before the call")) << saved.toStdString();
}

TEST(ComposerAssistedTextJourney, aChecklistStepSetThroughAccessibilityIsTheOneLeft)
{
    ComposerSession s;
    const auto step = composerField(s, "Checklist", "Checklist step");
    ASSERT_TRUE(step) << s.log();
    ASSERT_TRUE(step->setText("Book the train"));
    ASSERT_TRUE(waitUntil([&] { return step->text() == "Book the train"; }));

    ASSERT_TRUE(s.press("push button", "Leave it here")) << s.log();
    EXPECT_TRUE(waitUntil([&] { return s.storedCue("Book the train").has_value(); }))
        << "the step shown was not left\n"
        << s.log();
}
