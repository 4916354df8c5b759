#pragma once

#include "Pinwell/dashboard/CuePainting.h"

#include <QDateTime>
#include <QImage>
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

// The site icon of a place key, as far as it is decoded: a null image while there is none yet
// (the link glyph stands in).
QImage siteIcon(const CueViewContext& context, const QString& key);

} // namespace pinwell
