#include "Pinwell/integrations/SandboxCueSnapshotWriter.h"

#include "Pinwell/integrations/SandboxCueSnapshot.h"

namespace pinwell {

SandboxCueSnapshotWriter::SandboxCueSnapshotWriter(platform::Clock& clock,
                                                   std::optional<QString> location)
    : m_clock(clock), m_location(std::move(location)), m_timer(clock.makeTimer())
{
    m_timer->setSingleShot(true);
    m_timer->onTimeout = [this] { writePending(); };
}

void SandboxCueSnapshotWriter::cuesChanged(const QList<Continuation>& cues)
{
    if (m_last && *m_last == cues)
        return;
    m_last = cues;
    m_timer->start(quietPeriod);
}

void SandboxCueSnapshotWriter::writePending()
{
    if (m_last)
        SandboxCueSnapshot::write(*m_last, m_location, m_clock);
}

} // namespace pinwell
