#pragma once

#include "Platform/SingleInstance.h"

namespace pinwell::platform {

// A single instance in memory: `claim` answers `answer` and records the URLs it was given;
// `receive` plays a hand-over from another process, through the same acceptance as the real one.
class FakeSingleInstance final : public SingleInstance {
public:
    InstanceClaim claim(const QList<QUrl>& urls) override;

    // Delivers the acceptable URLs among `texts` to `urlsReceived` at once, or an empty list to
    // `activationRequested`; false when the hand-over is refused whole.
    bool receive(const QStringList& texts);

    InstanceClaim answer = InstanceClaim::primary;
    QList<QList<QUrl>> claims; // the URLs of each claim, in order
};

} // namespace pinwell::platform
