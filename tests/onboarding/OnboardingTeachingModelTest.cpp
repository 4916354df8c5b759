/*
 * Checks the model behind the onboarding demo, which runs through the phases draft, destination,
 * leaving and returned. Each operation belongs to one phase: the attachment is picked in draft,
 * choosing a destination starts the leaving phase, and markReturned() ends it. Calls made in
 * another phase are ignored without a signal, and reset() goes back to an empty draft.
 */
#include "Pinwell/onboarding/OnboardingTeachingModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using Phase = OnboardingTeachingModel::Phase;
using Destination = OnboardingTeachingModel::Destination;

// Performs each operation needed up to `phase`, relying on the enumerators being in playing order.
// For leaving, for example, it begins choosing and picks website but skips markReturned(). The
// attachment is left at note. A failed assertion returns from this helper alone, not from the
// calling test.
void walkTo(OnboardingTeachingModel& model, Phase phase)
{
    if (phase >= Phase::destination)
        model.beginChoosingDestination();
    if (phase >= Phase::leaving)
        model.chooseDestination(Destination::website);
    if (phase >= Phase::returned)
        model.markReturned();
    ASSERT_EQ(model.phase(), phase);
}

TEST(OnboardingTeachingModel, PlaysThroughOnceFromDraftToReturned)
{
    OnboardingTeachingModel model;
    EXPECT_EQ(model.phase(), Phase::draft);
    EXPECT_EQ(model.destination(), std::nullopt);
    EXPECT_EQ(model.attachment(), AttachmentType::note);

    model.chooseAttachment(AttachmentType::checklist);
    model.beginChoosingDestination();
    EXPECT_EQ(model.phase(), Phase::destination);
    model.chooseDestination(Destination::app);
    EXPECT_EQ(model.phase(), Phase::leaving);
    EXPECT_EQ(model.destination(), Destination::app);
    model.markReturned();
    EXPECT_EQ(model.phase(), Phase::returned);
    // The attachment picked in draft has to survive the whole run; reset() below is what puts it
    // back to note.
    EXPECT_EQ(model.attachment(), AttachmentType::checklist);

    model.reset();
    EXPECT_EQ(model.phase(), Phase::draft);
    EXPECT_EQ(model.destination(), std::nullopt);
    EXPECT_EQ(model.attachment(), AttachmentType::note);
}

// Every operation outside its own phase leaves the model as it was.
TEST(OnboardingTeachingModel, OperationsOutsideTheirPhaseChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(OnboardingTeachingModel&)> act;
        Phase ownPhase;
    };
    // The arguments differ from what walkTo() leaves behind, file against note and page against
    // website, so a call that wrongly took effect would show in the values.
    const std::vector<Case> cases{
        {"chooseAttachment", [](auto& m) { m.chooseAttachment(AttachmentType::file); },
         Phase::draft},
        {"beginChoosingDestination", [](auto& m) { m.beginChoosingDestination(); }, Phase::draft},
        {"chooseDestination", [](auto& m) { m.chooseDestination(Destination::page); },
         Phase::destination},
        {"markReturned", [](auto& m) { m.markReturned(); }, Phase::leaving},
    };
    for (const Case& c : cases) {
        // Four operations in three foreign phases each make twelve runs, each on a fresh model.
        for (Phase phase : {Phase::draft, Phase::destination, Phase::leaving, Phase::returned}) {
            if (phase == c.ownPhase)
                continue;
            OnboardingTeachingModel model;
            walkTo(model, phase);
            // Depends on the phase: empty in draft and destination, website later. So it is
            // recorded instead of written into the table.
            const auto destination = model.destination();
            // Attached after the walk, so that its own signals are not counted.
            QSignalSpy phases(&model, &OnboardingTeachingModel::phaseChanged);
            QSignalSpy attachments(&model, &OnboardingTeachingModel::attachmentChanged);
            c.act(model);
            EXPECT_EQ(model.phase(), phase) << c.name << " in phase " << int(phase);
            EXPECT_EQ(model.destination(), destination) << c.name;
            EXPECT_EQ(model.attachment(), AttachmentType::note) << c.name;
            EXPECT_EQ(phases.count() + attachments.count(), 0) << c.name;
        }
    }
}

TEST(OnboardingTeachingModel, DestinationRawValuesRoundTrip)
{
    for (Destination destination : OnboardingTeachingModel::allDestinations) {
        EXPECT_EQ(OnboardingTeachingModel::destinationFromRawValue(
                      OnboardingTeachingModel::rawValue(destination)),
                  destination);
    }
    EXPECT_EQ(OnboardingTeachingModel::rawValue(Destination::website), "website");
    // Wrong case, an unknown word and a trailing space all yield nothing; the text is neither
    // trimmed nor case-folded.
    for (const char* other : {"", "App", "site", "page "})
        EXPECT_EQ(OnboardingTeachingModel::destinationFromRawValue(QString::fromLatin1(other)),
                  std::nullopt)
            << other;
}

TEST(OnboardingTeachingModel, TellsObserversOnlyOfRealChanges)
{
    OnboardingTeachingModel model;
    QSignalSpy phases(&model, &OnboardingTeachingModel::phaseChanged);
    QSignalSpy destinations(&model, &OnboardingTeachingModel::destinationChanged);
    QSignalSpy attachments(&model, &OnboardingTeachingModel::attachmentChanged);
    model.reset();
    // Note is already the initial attachment, so choosing it again is no change and emits nothing,
    // while link below does.
    model.chooseAttachment(AttachmentType::note);
    EXPECT_EQ(phases.count() + destinations.count() + attachments.count(), 0);
    model.chooseAttachment(AttachmentType::link);
    EXPECT_EQ(attachments.count(), 1);
}

} // namespace
} // namespace pinwell
