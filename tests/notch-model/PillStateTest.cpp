// The pill's shown state: every value is announced once when it changes and never when it is set
// to what it already holds.
#include "Pinwell/notch-model/PillState.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Checks the setters of PillState with one test body run over a table, where each row pairs a
// signal with a call that sets the matching value. The body makes a new PillState, sets the value
// twice and expects one announcement in total. It also watches stateChanged, so that a setter of
// another value cannot announce the state along with its own. A further value is covered by adding
// a row.
struct PillChange {
    const char* name;
    void (PillState::*signal)();
    std::function<void(PillState&)> set;
};

PinwellContext placeInFront()
{
    PinwellContext p;
    p.applicationId = QStringLiteral("org.example.Editor");
    return p;
}

Continuation shownCue()
{
    // Built once, so that each call returns an equal cue. A cue made anew could differ, for
    // example in its id, and the second set would then count as a change.
    static const Continuation made = [] {
        Continuation c;
        c.context = placeInFront();
        c.payload = ContinuationPayload::note(QStringLiteral("Call the bank"));
        return c;
    }();
    return made;
}

// Each call must pass something other than what a new PillState holds; otherwise the first set
// would change nothing and announce nothing.
const PillChange pillChanges[] = {
    {"state", &PillState::stateChanged,
     [](PillState& s) { s.setState(NotchState{NotchState::Reminder{shownCue().id}}); }},
    {"displayState", &PillState::displayStateChanged,
     [](PillState& s) { s.setDisplayState(NotchDisplayState::peeking); }},
    {"currentContext", &PillState::currentContextChanged,
     [](PillState& s) { s.setCurrentContext(placeInFront()); }},
    {"presentedCueIDs", &PillState::presentedCueIDsChanged,
     [](PillState& s) { s.setPresentedCueIDs({shownCue().id}); }},
    {"reminder", &PillState::reminderChanged, [](PillState& s) { s.setReminder(shownCue()); }},
    {"contextMatch", &PillState::contextMatchChanged,
     [](PillState& s) { s.setContextMatch(ContextMatch::evaluate(shownCue(), placeInFront())); }},
    {"trayCueCount", &PillState::trayCueCountChanged, [](PillState& s) { s.setTrayCueCount(2); }},
    {"isPeekHovered", &PillState::isPeekHoveredChanged,
     [](PillState& s) { s.setIsPeekHovered(true); }},
    {"isCaptureHint", &PillState::isCaptureHintChanged,
     [](PillState& s) { s.setIsCaptureHint(true); }},
};

TEST(PillState, eachValueIsAnnouncedOnceWhenItChanges)
{
    for (const PillChange& change : pillChanges) {
        PillState pill;
        QSignalSpy announced(&pill, change.signal);
        QSignalSpy state(&pill, &PillState::stateChanged);
        change.set(pill);
        EXPECT_EQ(announced.count(), 1) << change.name;
        change.set(pill);
        EXPECT_EQ(announced.count(), 1) << change.name << " set again to the same value";
        // The state row is left out because its own announcement is counted by this second spy
        // too.
        if (change.signal != &PillState::stateChanged) {
            EXPECT_EQ(state.count(), 0) << change.name << " announces only itself";
        }
    }
}

} // namespace
