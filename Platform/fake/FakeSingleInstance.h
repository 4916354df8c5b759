#pragma once

#include "Platform/SingleInstance.h"

namespace pinwell::platform {

// A single instance in memory: `claim` answers `answer` and records the URLs it was given;
// `receive` plays a hand-over from another process, through the same acceptance as the real one.
class FakeSingleInstance final : public SingleInstance {
public:
    using SingleInstance::claim;
    Claim claim(const QList<QUrl>& urls, const QList<QUuid>& identities) override;
    // `answer` when it is a hand-over (handedOver or unanswered), else unavailable; recorded as
    // a claim.
    Claim handOverToRunning(const QList<QUrl>& urls, const QList<QUuid>& identities) override;

    // Delivers the acceptable URLs among `texts` to `urlsReceived` at once, or an empty list to
    // `activationRequested`; answers what `refusalsOf` says of each text (empty for a text
    // dropped), or none when the hand-over is refused whole. `identities`: one per text, or none.
    std::optional<QStringList> receive(const QStringList& texts,
                                       const QList<QUuid>& identities = {});

    Claim answer{InstanceClaim::primary, {}};
    QList<QList<QUrl>> claims;             // the URLs of each claim, in order
    QList<QList<QUuid>> claimedIdentities; // and their identities
};

} // namespace pinwell::platform
