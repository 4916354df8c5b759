#include "Pinwell/model/NotchState.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

bool NotchEvent::AttachSucceeded::operator==(const AttachSucceeded& other) const
{
    return text::sameText(summary, other.summary);
}

bool NotchState::Attached::operator==(const Attached& other) const
{
    return text::sameText(summary, other.summary);
}

NotchState NotchState::transition(const NotchState& state, const NotchEvent& event)
{
    using E = NotchEvent;
    if (const auto* hover = std::get_if<E::HoverDwellCompleted>(&event.value)) {
        if (state.kind() == Kind::sleeping)
            return {Waking{}};
        if (state.kind() == Kind::waking)
            return {ChoosingAttachment{hover->context}};
        return state;
    }
    if (const auto* choose = std::get_if<E::Choose>(&event.value)) {
        const auto* choosing = std::get_if<ChoosingAttachment>(&state.value);
        if (!choosing)
            return state;
        if (choose->type == AttachmentType::note)
            return {EnteringNote{choosing->context}};
        return {Attaching{choose->type}};
    }
    if (const auto* saved = std::get_if<E::AttachSucceeded>(&event.value))
        return {Attached{saved->summary}};
    if (const auto* elapsed = std::get_if<E::ConfirmationElapsed>(&event.value))
        return state.kind() == Kind::attached ? NotchState{Sleeping{elapsed->hasPending}} : state;
    if (const auto* reminder = std::get_if<E::ShowReminder>(&event.value))
        return {Reminder{reminder->continuationID}};
    if (event.kind() == E::Kind::cancel)
        return state.kind() == Kind::sleeping ? state : NotchState{Sleeping{true}};
    return {History{}};
}

} // namespace pinwell
