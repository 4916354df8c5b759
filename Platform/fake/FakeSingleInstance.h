#pragma once

#include "Platform/SingleInstance.h"

namespace pinwell::platform {

// A single instance in memory: `claim` answers `answer` and records the URLs it was given;
// `receive` plays a hand-over from another process, through the same acceptance as the real one.
class FakeSingleInstance final : public SingleInstance {
public:
    Claim claim(const QList<QUrl>& urls) override;

    // Delivers the acceptable URLs among `texts` to `urlsReceived` at once, or an empty list to
    // `activationRequested`; answers what `refusalsOf` says of each text (empty for a text
    // dropped), or none when the hand-over is refused whole.
    std::optional<QStringList> receive(const QStringList& texts);

    Claim answer{InstanceClaim::primary, {}};
    QList<QList<QUrl>> claims; // the URLs of each claim, in order
};

} // namespace pinwell::platform
