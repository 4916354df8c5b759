#pragma once

#include "Eavesly/Screen.h"
#include "Pinwell/storage/PreferenceValues.h"

#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace pinwell {

// One display as the window system reports it, with the facts the pill needs beyond what
// Eavesly reads: the display's number (the RandR output id) when it has one, whether it counts
// as built in (notchScreens decides), and whether it is the primary display.
struct NotchScreen {
    eavesly::Screen screen;
    std::optional<quint32> number;
    bool isBuiltIn = false;
    bool isPrimary = false;

    bool operator==(const NotchScreen&) const = default;
};

// Whether the RandR output `name` is a computer's own panel: a laptop's embedded DisplayPort
// ("eDP-1"), LVDS or DSI connector.
bool isPanelOutput(const QString& name);

// The displays of `list` with their numbers, `outputs` giving the RandR output ids by output
// name (a screen's name); without RandR (no outputs at all) a screen is numbered by its place.
// The one rule of which display is built in, for the list of external displays in the settings
// and for the sizes of the pills alike: a laptop's own panel; on a computer without one (a
// desktop) the primary display, which then takes the built-in sizes.
std::vector<NotchScreen> notchScreens(const eavesly::ScreenList& list,
                                      const QMap<QString, quint32>& outputs);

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
    // Whether the person's own (main display) sizes apply to the display `id`: a built-in one,
    // or one that is not connected.
    static bool usesMainDisplaySizing(const std::vector<NotchDisplay>& displays, const QString& id);
};

} // namespace pinwell
