#pragma once

#include "Pinwell/language-engine/LeaveItThereItemKind.h"
#include "Pinwell/language-engine/LeaveItThereTarget.h"

#include <functional>
#include <variant>

namespace pinwell {

// The item finder's answer for a folder or file name: the one item, nothing (or no answer yet),
// or several items of that name.
struct LeaveItThereItemLookup {
    enum class Kind { found, none, several };
    struct Found {
        LeaveItThereTarget target;
        bool operator==(const Found&) const = default;
    };
    struct None {
        bool operator==(const None&) const = default;
    };
    struct Several {
        bool operator==(const Several&) const = default;
    };

    std::variant<Found, None, Several> value = None{};

    Kind kind() const { return Kind(value.index()); }
    bool operator==(const LeaveItThereItemLookup&) const = default;

    static LeaveItThereItemLookup found(LeaveItThereTarget target)
    {
        return {Found{std::move(target)}};
    }
    static LeaveItThereItemLookup none() { return {None{}}; }
    static LeaveItThereItemLookup several() { return {Several{}}; }
};

// Looks a folder or file up by name; called synchronously while parsing. Whether it waits for a
// search is the caller's choice. An empty function means no lookup at all.
using LeaveItThereItemFinder =
    std::function<LeaveItThereItemLookup(const QString& name, LeaveItThereItemKind kind)>;

} // namespace pinwell
