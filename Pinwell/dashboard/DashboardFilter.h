#pragma once

#include "Pinwell/model/AttachmentType.h"

#include <QDateTime>

namespace pinwell {

struct Continuation;

// The library chosen in the sidebar or the palette: All, Waiting, Later, Done, or one type.
struct DashboardFilter {
    enum class Kind { attachment, all, active, later, done };

    Kind kind = Kind::all;
    AttachmentType type = AttachmentType::note; // read only for `attachment`

    static constexpr DashboardFilter all() { return {Kind::all}; }
    static constexpr DashboardFilter active() { return {Kind::active}; }
    static constexpr DashboardFilter later() { return {Kind::later}; }
    static constexpr DashboardFilter done() { return {Kind::done}; }
    static constexpr DashboardFilter attachment(AttachmentType type)
    {
        return {Kind::attachment, type};
    }

    // Whether the cue belongs to the library at the moment `now`.
    bool contains(const Continuation& cue, const QDateTime& now) const;

    bool operator==(const DashboardFilter& other) const
    {
        return kind == other.kind && (kind != Kind::attachment || type == other.type);
    }
};

} // namespace pinwell
