#pragma once

#include "Pinwell/integrations/CueSnapshot.h"
#include "Pinwell/model/Continuation.h"
#include "Platform/Clock.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell {

class LanguageStore;

// Keeps "cues-v1.json" in step with the controller's cue list: the owner reports every list it
// publishes (the current one first); a list equal to the one waiting is dropped, and the file is
// rewritten once the list has been quiet for 300 milliseconds, so a burst of changes costs one
// write, and only when the cues it holds differ from those written last. The list is held only
// until it is written: a list shared with its owner would be copied whole at the owner's next
// change of it. While `changesUnderway` says that changes to the list are still being made (the
// cue file being written, its change not yet published), the write waits another quiet period:
// their list follows at once and replaces the one waiting. Main thread only.
class CueSnapshotWriter {
public:
    static constexpr std::chrono::milliseconds quietPeriod{300};

    CueSnapshotWriter(platform::Clock& clock, const LanguageStore& language,
                      std::optional<QString> location);

    void cuesChanged(const QList<Continuation>& cues);

    std::function<bool()> changesUnderway;

private:
    void writePending();

    platform::Clock& m_clock;
    const LanguageStore& m_language;
    std::optional<QString> m_location;
    std::unique_ptr<platform::Timer> m_timer;
    std::optional<QList<Continuation>> m_pending;
    std::optional<QList<CueSnapshot::Cue>> m_written;
};

} // namespace pinwell
