#pragma once

#include "Pinwell/integrations/PlaceTrail.h"
#include "Pinwell/integrations/TrailSnapshot.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell {

struct ContextObservation;

namespace platform {
class Clock;
class Timer;
class UserDefaults;
class Workspace;
} // namespace platform

// The process's place trail at work: restores the trail from "trail-v1.json", measures activity
// on a five-second clock, follows screen locks and applications quitting, and writes the trail
// file for the external launcher while the user has switched the trail on. Main thread only.
class PlaceTrailRecorder : public QObject {
    Q_OBJECT
public:
    // `integrationsFolder`: where the trail file lives, none when it cannot be located.
    // `idleSeconds`: seconds since the user's last input.
    PlaceTrailRecorder(platform::Clock& clock, platform::UserDefaults& defaults,
                       std::optional<QString> integrationsFolder,
                       std::function<double()> idleSeconds);
    ~PlaceTrailRecorder() override;

    static constexpr const char* enabledKey = "placeTrail.enabled";
    static constexpr const char* fileName = "trail-v1.json";
    static constexpr int tickMilliseconds = 5000;
    static constexpr double rewriteAfterSeconds = 30;

    // The place an observation gives the trail.
    static std::optional<TrailPlace> place(const ContextObservation& observation);

    // Loads the file and starts the clock; later calls do nothing. With a workspace, applications
    // that quit are followed.
    void start(platform::Workspace* workspace = nullptr);

    // The switch: true only when the key holds the Boolean true.
    bool isEnabled() const;

    // Records the observation's place when the switch is on. Nothing is written until the next
    // tick.
    void record(const ContextObservation& observation);

    void clear();
    void tick();
    void writeIfNeeded(const QDateTime& now);

    void screenDidLock();
    void screenDidUnlock();
    void applicationDidTerminate(const QString& applicationId);

    const PlaceTrail& trail() const { return m_trail; }
    bool isLocked() const { return m_locked; }
    bool isStarted() const { return m_timer != nullptr; }
    std::optional<QString> trailFilePath() const;

private:
    void restore();
    bool unchangedSinceLastWrite(const TrailSnapshot& snapshot, const QDateTime& now) const;

    platform::Clock& m_clock;
    platform::UserDefaults& m_defaults;
    std::optional<QString> m_folder;
    std::function<double()> m_idleSeconds;
    PlaceTrail m_trail;
    std::unique_ptr<platform::Timer> m_timer;
    bool m_locked = false;
    std::optional<TrailSnapshot> m_lastWritten;
};

} // namespace pinwell
