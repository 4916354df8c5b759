// The address of the page in front offered as the link draft, as the composer opens.
#include "ComposerTestModel.h"
#include "support/TestSupport.h"

#include "Platform/fake/AnswerGate.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "tests/support/notch-model/FakePlaceQueries.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;

namespace {

class LinkAutofillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vm.setPlaceQueries(&places);
        places.prefersLink = [this](PinwellContext) -> QCoro::Task<bool> { co_return prefers; };
        places.linkAutofill = [this](const PinwellContext&) -> std::optional<LinkAutofillReader> {
            return LinkAutofillReader([this]() -> QCoro::Task<std::optional<QString>> {
                ++reads;
                co_await gate.wait();
                co_return shown;
            });
        };
    }
    // The place is observed (its preference asked and kept), then the notch expands.
    void observeAndOpen(const PinwellContext& place)
    {
        vm.linkAutofill().rememberPreference(place);
        t.settle();
        vm.stageLinkCapture();
        vm.openComposer(place, false);
        t.settle();
    }
    FakePlaceQueries places;
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
    bool prefers = true;
    std::optional<QString> shown;
    platform::AnswerGate gate;
    int reads = 0;
};

TEST_F(LinkAutofillTest, APagePreferringALinkOpensAsALinkWithItsAddress)
{
    observeAndOpen(browserPage("https://example.com/a"));
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::link}});
    EXPECT_EQ(vm.drafts().linkDraft(), QString("https://example.com/a"));

    // Left alone, the address is replaced by the next page's.
    observeAndOpen(browserPage("https://example.com/b"));
    EXPECT_EQ(vm.drafts().linkDraft(), QString("https://example.com/b"));

    // Edited, it stays.
    vm.drafts().setLinkDraft("https://example.com/b#mine");
    observeAndOpen(browserPage("https://example.com/c"));
    EXPECT_EQ(vm.drafts().linkDraft(), QString("https://example.com/b#mine"));
    EXPECT_EQ(vm.state(),
              NotchState{NotchState::EnteringNote{browserPage("https://example.com/c")}});
}

// The same page observed again is asked again: focusing the address field after the page was
// first seen still opens the link composer, and leaving the field opens the note again.
TEST_F(LinkAutofillTest, TheSamePageIsAskedAgainWhenObservedAgain)
{
    const PinwellContext page = browserPage("https://example.com/a");
    prefers = false;
    observeAndOpen(page);
    EXPECT_EQ(vm.state(), NotchState{NotchState::EnteringNote{page}});
    vm.dismiss();

    prefers = true;
    observeAndOpen(page);
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::link}});
    vm.dismiss();

    prefers = false;
    observeAndOpen(page);
    EXPECT_EQ(vm.state(), NotchState{NotchState::EnteringNote{page}});
}

TEST_F(LinkAutofillTest, ANoteDraftKeepsTheNoteComposer)
{
    vm.drafts().setNoteDraft("call Ann");
    observeAndOpen(browserPage("https://example.com/a"));
    EXPECT_EQ(vm.state(),
              NotchState{NotchState::EnteringNote{browserPage("https://example.com/a")}});
    EXPECT_EQ(vm.drafts().linkDraft(), QString());
}

TEST_F(LinkAutofillTest, AConfirmedAddressWaitsForTheLinkComposer)
{
    prefers = false;
    shown = "https://example.com/a";
    vm.drafts().setNoteDraft("x");
    observeAndOpen(browserPage("https://example.com/a"));
    vm.drafts().setNoteDraft("");
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(vm.drafts().linkDraft(), QString());
    vm.selectComposerType(AttachmentType::link);
    EXPECT_EQ(vm.drafts().linkDraft(), QString("https://example.com/a"));
}

TEST_F(LinkAutofillTest, AnAddressThatChangedOrArrivesLateWritesNothing)
{
    prefers = false;
    shown = "https://example.com/other";
    observeAndOpen(browserPage("https://example.com/a"));
    vm.selectComposerType(AttachmentType::link);
    EXPECT_EQ(vm.drafts().linkDraft(), QString());

    // Answers held until after another opening, or after the notch collapsed, are dropped.
    shown = "https://example.com/a";
    gate.hold();
    vm.openComposer(browserPage("https://example.com/a"), false);
    vm.openComposer(editorPlace(), false);
    vm.selectComposerType(AttachmentType::link);
    gate.release();
    t.settle();
    EXPECT_EQ(vm.drafts().linkDraft(), QString());
}

TEST_F(LinkAutofillTest, AStagedRecordCountsOnlyForItsOwnPage)
{
    const PinwellContext pageA = browserPage("https://example.com/a");
    ContextObservation seen;
    seen.context = pageA;
    seen.reliability = ContextObservation::Reliability::reliable;
    vm.applyContextObservation(seen);
    t.settle();
    vm.stageLinkCapture();
    prefers = false; // whatever is asked from now on
    vm.openComposer(browserPage("https://example.com/b"), false);
    EXPECT_EQ(vm.drafts().linkDraft(), QString());

    vm.dismiss();
    prefers = true; // page a, seen again, still shows its address in the focused field
    vm.applyContextObservation(seen);
    t.settle();
    vm.stageLinkCapture();
    prefers = false;
    vm.openComposer(pageA, false);
    EXPECT_EQ(vm.drafts().linkDraft(), QString("https://example.com/a"));
}

// The autofill on its own: a read address waits while the link form is hidden, is dropped once
// its opening closed, and never replaces a link the person typed.
TEST(LinkAutofillRules, AnAddressFillsOnlyAFreeLinkOfAnOpenComposer)
{
    platform::FakeFileBookmarks files;
    ComposerDrafts drafts{ComposerDrafts::Services{.files = files}};
    QUuid openNow = QUuid::createUuid();
    bool linkForm = false;
    LinkAutofill autofill{
        LinkAutofill::Services{.drafts = drafts,
                               .isOpen = [&](const QUuid& opening) { return opening == openNow; },
                               .showsLinkForm = [&] { return linkForm; }}};
    FakePlaceQueries places;
    places.linkAutofill = [](const PinwellContext& place) -> std::optional<LinkAutofillReader> {
        const std::optional<QString> shown = place.urlString;
        return LinkAutofillReader(
            [shown]() -> QCoro::Task<std::optional<QString>> { co_return shown; });
    };
    autofill.setPlaceQueries(&places);
    const PinwellContext page = browserPage("https://example.com/a");
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    // Read for an opening that has closed since: nothing waits.
    autofill.start(page, std::nullopt, QUuid::createUuid());
    settle();
    autofill.applyCandidate();
    EXPECT_EQ(drafts.linkDraft(), QString());

    // Read while the note form shows: it waits for the link form.
    autofill.start(page, std::nullopt, openNow);
    settle();
    EXPECT_EQ(drafts.linkDraft(), QString());
    autofill.applyCandidate();
    EXPECT_EQ(drafts.linkDraft(), QString("https://example.com/a"));

    // Once edited, even to nothing, the link is the person's until the draft is reset.
    drafts.setLinkDraft("https://example.com/mine");
    drafts.setLinkDraft("");
    linkForm = true;
    autofill.start(page, std::nullopt, openNow);
    settle();
    EXPECT_EQ(drafts.linkDraft(), QString());
    autofill.forget();
    autofill.start(page, std::nullopt, openNow);
    settle();
    EXPECT_EQ(drafts.linkDraft(), QString("https://example.com/a"));
}

} // namespace
