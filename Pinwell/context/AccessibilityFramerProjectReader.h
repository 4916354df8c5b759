#pragma once

#include "Pinwell/context/PlaceReaders.h"
#include "Platform/Accessibility.h"
#include "Platform/Clock.h"

#include <QSet>

namespace pinwell::platform {
class Workspace;
}

namespace pinwell {

// The Framer processes for which the reader has already asked the application to build its
// accessibility tree: "<process>:<launch time>", so a relaunched Framer is a new entry.
struct FramerAccessibilityExposurePolicy {
    QSet<QString> attemptedProcesses;
};

// Finds the Framer project open in the front Framer window through its accessibility tree, and
// asks Framer (an application that builds its tree only on request) to build it, once per
// process.
class AccessibilityFramerProjectReader final : public FramerProjectReading {
public:
    static constexpr std::chrono::milliseconds readDeadline{500};

    AccessibilityFramerProjectReader(platform::Accessibility& accessibility,
                                     const platform::Workspace& workspace, platform::Clock& clock)
        : m_accessibility(accessibility), m_workspace(workspace), m_clock(clock)
    {
    }

    QCoro::Task<std::optional<FramerProjectContext>>
    readOpenProject(qint32 processIdentifier, CancellationToken token = {}) override;

    const FramerAccessibilityExposurePolicy& exposure() const { return m_exposure; }

private:
    struct Deadline;
    bool isFramer(qint32 processIdentifier) const;
    QCoro::Task<std::optional<FramerProjectContext>>
    readWithDeadline(platform::AccessibleElement application, CancellationToken token);
    QCoro::Task<bool> shouldExpose(qint32 processIdentifier,
                                   platform::AccessibleElement application);

    platform::Accessibility& m_accessibility;
    const platform::Workspace& m_workspace;
    platform::Clock& m_clock;
    FramerAccessibilityExposurePolicy m_exposure;
};

} // namespace pinwell
