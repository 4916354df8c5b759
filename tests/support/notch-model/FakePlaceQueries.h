#pragma once

#include "Pinwell/notch-model/PlaceQueries.h"

#include <functional>

namespace pinwell::test {

// Answers each question with the function set for it; an unset one answers as the place in
// front would when nothing can be read of it: no place, no reader, no link, websites known.
class FakePlaceQueries final : public PlaceQueries {
public:
    std::function<QCoro::Task<std::optional<PinwellContext>>(PinwellContext)> refresh;
    std::function<std::optional<LinkAutofillReader>(const PinwellContext&)> linkAutofill;
    std::function<QCoro::Task<bool>(PinwellContext)> prefersLink;
    bool websitesAvailable = true;

    QCoro::Task<std::optional<PinwellContext>>
    requestCaptureContextRefresh(PinwellContext place) override
    {
        if (!refresh)
            co_return std::nullopt;
        const auto answer = refresh;
        co_return co_await answer(std::move(place));
    }
    std::optional<LinkAutofillReader> prepareLinkAutofill(const PinwellContext& place) override
    {
        return linkAutofill ? linkAutofill(place) : std::nullopt;
    }
    QCoro::Task<bool> prefersLinkCapture(PinwellContext place) override
    {
        if (!prefersLink)
            co_return false;
        const auto answer = prefersLink;
        co_return co_await answer(std::move(place));
    }
    bool leaveItThereWebsitesAvailable() override { return websitesAvailable; }
};

} // namespace pinwell::test
