#pragma once

#include "Pinwell/language-engine/LeaveItThereTarget.h"

#include <variant>

namespace pinwell {

// What the composer acts on after reading a leave-it-there sentence.
struct LeaveItThereResult {
    enum class Kind { destination, unknownItem, missingNote, none, unknownPlace };

    struct Destination {
        LeaveItThereTarget target;
        QString note;
        bool operator==(const Destination&) const = default;
    };
    // A folder or file was named explicitly but not found; `several` when the name is ambiguous.
    struct UnknownItem {
        bool several = false;
        bool operator==(const UnknownItem&) const = default;
    };
    // A destination with nothing to do there.
    struct MissingNote {
        LeaveItThereTarget target;
        bool operator==(const MissingNote&) const = default;
    };
    struct None {
        bool operator==(const None&) const = default;
    };
    struct UnknownPlace {
        bool operator==(const UnknownPlace&) const = default;
    };

    std::variant<Destination, UnknownItem, MissingNote, None, UnknownPlace> value = None{};

    Kind kind() const { return Kind(value.index()); }
    bool operator==(const LeaveItThereResult&) const = default;
};

} // namespace pinwell
