#include "Pinwell/model/NotchState.h"
#include "PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using S = NotchState;
using E = NotchEvent;

namespace {

const QUuid cueA("{0A1B2C3D-0000-4000-8000-000000000001}");
const QUuid cueB("{0A1B2C3D-0000-4000-8000-000000000002}");

std::vector<NotchState> everyState(const PinwellContext& place)
{
    return {S{S::Sleeping{true}},
            S{S::Sleeping{false}},
            S{S::ChoosingAttachment{place}},
            S{S::EnteringNote{place}},
            S{S::Attaching{AttachmentType::link}},
            S{S::Attached{"saved"}},
            S{S::Reminder{cueA}},
            S{S::Waking{}},
            S{S::History{}}};
}

} // namespace

TEST(NotchState, transitions)
{
    const PinwellContext c = app("com.apple.mail", "Mail");
    const PinwellContext other = app("com.apple.notes", "Notes");
    struct Case {
        const char* name;
        NotchState from;
        NotchEvent event;
        NotchState to;
    };
    const Case cases[] = {
        {"hover from sleeping", S{S::Sleeping{true}}, E{E::HoverDwellCompleted{c}}, S{S::Waking{}}},
        {"hover from waking", S{S::Waking{}}, E{E::HoverDwellCompleted{c}},
         S{S::ChoosingAttachment{c}}},
        {"hover while choosing", S{S::ChoosingAttachment{other}}, E{E::HoverDwellCompleted{c}},
         S{S::ChoosingAttachment{other}}},
        {"hover from history", S{S::History{}}, E{E::HoverDwellCompleted{c}}, S{S::History{}}},
        {"choose note keeps the place", S{S::ChoosingAttachment{c}},
         E{E::Choose{AttachmentType::note}}, S{S::EnteringNote{c}}},
        {"choose link", S{S::ChoosingAttachment{c}}, E{E::Choose{AttachmentType::link}},
         S{S::Attaching{AttachmentType::link}}},
        {"choose while entering", S{S::EnteringNote{c}}, E{E::Choose{AttachmentType::file}},
         S{S::EnteringNote{c}}},
        {"saved with empty summary", S{S::Sleeping{false}}, E{E::AttachSucceeded{""}},
         S{S::Attached{""}}},
        {"confirmation over", S{S::Attached{"x"}}, E{E::ConfirmationElapsed{false}},
         S{S::Sleeping{false}}},
        {"confirmation while reminding", S{S::Reminder{cueA}}, E{E::ConfirmationElapsed{false}},
         S{S::Reminder{cueA}}},
        {"reminder from history", S{S::History{}}, E{E::ShowReminder{cueB}}, S{S::Reminder{cueB}}},
        {"reminder from reminder", S{S::Reminder{cueA}}, E{E::ShowReminder{cueB}},
         S{S::Reminder{cueB}}},
        {"cancel while sleeping", S{S::Sleeping{false}}, E{E::Cancel{}}, S{S::Sleeping{false}}},
        {"cancel while waking", S{S::Waking{}}, E{E::Cancel{}}, S{S::Sleeping{true}}},
        {"cancel in history", S{S::History{}}, E{E::Cancel{}}, S{S::Sleeping{true}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(S::transition(k.from, k.event), k.to);
    }
}

TEST(NotchState, eventsThatApplyFromEveryState)
{
    const PinwellContext c = app("com.apple.mail", "Mail");
    for (const NotchState& state : everyState(c)) {
        EXPECT_EQ(S::transition(state, E{E::ShowHistory{}}), S{S::History{}});
        EXPECT_EQ(S::transition(state, E{E::ShowReminder{cueB}}), S{S::Reminder{cueB}});
        EXPECT_EQ(S::transition(state, E{E::AttachSucceeded{"s"}}), S{S::Attached{"s"}});
        const bool hoverMoves =
            state.kind() == S::Kind::sleeping || state.kind() == S::Kind::waking;
        if (!hoverMoves) {
            EXPECT_EQ(S::transition(state, E{E::HoverDwellCompleted{c}}), state);
        }
    }
}

TEST(NotchState, equality)
{
    const PinwellContext c = app("com.apple.mail", "Mail");
    EXPECT_NE(S{S::Sleeping{true}}, S{S::Sleeping{false}});
    EXPECT_NE(S{S::ChoosingAttachment{c}}, S{S::EnteringNote{c}});
    EXPECT_EQ(S{S::Attached{"caf\u00e9"}}, S{S::Attached{QString::fromUtf8("cafe\u0301")}});
}
