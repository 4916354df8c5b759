#pragma once

#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/notch-model/NotchModelTypes.h"

#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// What the pill's controller asks about the place in front; the app answers from the context
// engine (AppCoordinatorPlaceQueries.cpp). Without answers the composer reads nothing again,
// autofills no link and recognises websites.
class PlaceQueries {
public:
    virtual ~PlaceQueries() = default;

    // Reads the front place again for a composer opened at `place`; none when the front
    // application is no longer that place's or nothing can be read.
    virtual QCoro::Task<std::optional<PinwellContext>>
    requestCaptureContextRefresh(PinwellContext place) = 0;
    // A reader of the address the place's browser shows now, or none.
    virtual std::optional<LinkAutofillReader> prepareLinkAutofill(const PinwellContext& place) = 0;
    // Whether the place's browser shows its page so that the composer opens as a link. Asked
    // when the place is observed; the answer is kept for the place.
    virtual QCoro::Task<bool> prefersLinkCapture(PinwellContext place) = 0;
    // Whether websites can be recognised (deep browser context is on).
    virtual bool leaveItThereWebsitesAvailable() = 0;
};

} // namespace pinwell
