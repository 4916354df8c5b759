#pragma once

#include "Pinwell/app/AppDelegate.h"

#include <QStringList>

namespace pinwell::test {

// A coordinator that records what the delegate asks of it, in order.
class RecordingCoordinator final : public Coordinating {
public:
    void start() override { calls.append(QStringLiteral("start")); }
    void stop() override { calls.append(QStringLiteral("stop")); }
    void handleURL(const QUrl& url) override { calls.append(url.toString()); }
    void bringForward() override { calls.append(QStringLiteral("forward")); }

    QStringList calls;
};

// A delegate whose coordinator is a RecordingCoordinator; `made` counts the coordinators made.
struct RecordingDelegate {
    int made = 0;
    AppDelegate delegate{[this] {
        ++made;
        return std::make_unique<RecordingCoordinator>();
    }};
    const QStringList& calls() const
    {
        return static_cast<RecordingCoordinator*>(delegate.coordinator())->calls;
    }
};

} // namespace pinwell::test
