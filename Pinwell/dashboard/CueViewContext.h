#pragma once

#include "Pinwell/dashboard/CuePainting.h"

#include <QDateTime>
#include <QUuid>
#include <functional>
#include <optional>

namespace pinwell {

class DashboardCueList;
class DecodedImages;
class DashboardRouter;
class DashboardState;
class LanguageStore;
class LinkPreviews;
class PinwellPreferences;

// What the grid's and the table's delegates read while painting: all of it already worked out
// by the dashboard, so painting one item costs no search or scan.
struct CueViewContext {
    const LinkPreviews& previews;
    const PinwellPreferences& preferences;
    const DashboardRouter& router;
    const DashboardState& state;
    const DashboardCueList& list;
    const LanguageStore& language;
    std::function<QDateTime()> now;
    ApplicationIconLookup applicationIcon;
    // Site icons, decoded off the main thread.
    DecodedImages& siteIcons;
};

} // namespace pinwell
