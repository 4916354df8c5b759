#pragma once

#include "Eavesly/Screen.h"
#include "Pinwell/storage/PreferenceValues.h"

#include <QString>
#include <optional>
#include <vector>

namespace pinwell {

// One display as the window system reports it, with the facts the pill needs beyond what
// Eavesly reads: the display's number (the RandR output id) when it has one, whether it is a
// panel built into the computer, and whether it is the primary display.
struct NotchScreen {
    eavesly::Screen screen;
    std::optional<quint32> number;
    bool isBuiltIn = false;
    bool isPrimary = false;

    bool operator==(const NotchScreen&) const = default;
};

// A display that may carry a pill. `id` identifies it across reconnections; `contextID` is the
// display key stored with every observed place.
struct NotchDisplay {
    QString id;
    QString contextID;
    bool isMain = false;
    bool isBuiltIn = false;
    eavesly::Rect frame;
    eavesly::Rect visibleFrame;
    double scale = 1;

    bool operator==(const NotchDisplay&) const = default;

    // One record per screen that has a number, in the screens' order.
    static std::vector<NotchDisplay> connectedDisplays(const std::vector<NotchScreen>& screens);
    // The displays that carry a pill in `mode`, in `id` order.
    static std::vector<NotchDisplay> targets(const std::vector<NotchDisplay>& displays,
                                             NotchDisplayMode mode);
    // The display that should be active: the one at `displayKey`, else the main one, else the
    // first in `id` order; none for no displays.
    static std::optional<QString> preferredID(const std::optional<QString>& displayKey,
                                              const std::vector<NotchDisplay>& displays);
    // Whether the person's own (main display) sizes apply to the display `id`: a built-in
    // panel, or the primary display when no display is built in, as on most desktops.
    static bool usesMainDisplaySizing(const std::vector<NotchDisplay>& displays, const QString& id);
};

} // namespace pinwell
