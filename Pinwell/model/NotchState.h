#pragma once

#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/model/NotchEvent.h"
#include "Pinwell/model/PinwellContext.h"

#include <QString>
#include <QUuid>
#include <variant>

namespace pinwell {

// What the notch shows: at rest, offering the cue types, taking a note, attaching, confirming,
// showing a returned cue, waking up, or the history.
struct NotchState {
    struct Sleeping {
        bool hasPendingContinuations = false;
        bool operator==(const Sleeping&) const = default;
    };
    struct ChoosingAttachment {
        PinwellContext context;
        bool operator==(const ChoosingAttachment&) const = default;
    };
    struct EnteringNote {
        PinwellContext context;
        bool operator==(const EnteringNote&) const = default;
    };
    struct Attaching {
        AttachmentType type;
        bool operator==(const Attaching&) const = default;
    };
    struct Attached {
        QString summary;
        bool operator==(const Attached& other) const;
    };
    struct Reminder {
        QUuid continuationID;
        bool operator==(const Reminder&) const = default;
    };
    struct Waking {
        bool operator==(const Waking&) const = default;
    };
    struct History {
        bool operator==(const History&) const = default;
    };

    enum class Kind {
        sleeping,
        choosingAttachment,
        enteringNote,
        attaching,
        attached,
        reminder,
        waking,
        history
    };

    std::variant<Sleeping, ChoosingAttachment, EnteringNote, Attaching, Attached, Reminder, Waking,
                 History>
        value;

    Kind kind() const { return Kind(value.index()); }
    bool operator==(const NotchState&) const = default;

    // The next state; never fails and has no effect.
    static NotchState transition(const NotchState& state, const NotchEvent& event);
};

} // namespace pinwell
