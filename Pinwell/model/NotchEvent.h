#pragma once

#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/model/PinwellContext.h"

#include <QString>
#include <QUuid>
#include <variant>

namespace pinwell {

// What moves the notch from one state to the next.
struct NotchEvent {
    struct HoverDwellCompleted {
        PinwellContext context;
        bool operator==(const HoverDwellCompleted&) const = default;
    };
    struct Choose {
        AttachmentType type;
        bool operator==(const Choose&) const = default;
    };
    struct AttachSucceeded {
        QString summary;
        bool operator==(const AttachSucceeded& other) const;
    };
    struct ConfirmationElapsed {
        bool hasPending = false;
        bool operator==(const ConfirmationElapsed&) const = default;
    };
    struct ShowReminder {
        QUuid continuationID;
        bool operator==(const ShowReminder&) const = default;
    };
    struct Cancel {
        bool operator==(const Cancel&) const = default;
    };
    struct ShowHistory {
        bool operator==(const ShowHistory&) const = default;
    };

    enum class Kind {
        hoverDwellCompleted,
        choose,
        attachSucceeded,
        confirmationElapsed,
        showReminder,
        cancel,
        showHistory
    };

    std::variant<HoverDwellCompleted, Choose, AttachSucceeded, ConfirmationElapsed, ShowReminder,
                 Cancel, ShowHistory>
        value;

    Kind kind() const { return Kind(value.index()); }
    bool operator==(const NotchEvent&) const = default;
};

} // namespace pinwell
