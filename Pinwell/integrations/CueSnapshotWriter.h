#pragma once

#include "Pinwell/model/Continuation.h"
#include "Platform/Clock.h"

#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace pinwell {

class LanguageStore;

// Keeps "cues-v1.json" in step with the controller's cue list: the owner reports every list it
// publishes (the current one first); equal consecutive lists are dropped, and the file is
// rewritten once the list has been quiet for 300 milliseconds, so a burst of changes costs one
// write. Main thread only.
class CueSnapshotWriter {
public:
    static constexpr std::chrono::milliseconds quietPeriod{300};

    CueSnapshotWriter(platform::Clock& clock, const LanguageStore& language,
                      std::optional<QString> location);

    void cuesChanged(const QList<Continuation>& cues);

private:
    void writePending();

    platform::Clock& m_clock;
    const LanguageStore& m_language;
    std::optional<QString> m_location;
    std::unique_ptr<platform::Timer> m_timer;
    std::optional<QList<Continuation>> m_last;
};

} // namespace pinwell
