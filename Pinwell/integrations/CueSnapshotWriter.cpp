#include "Pinwell/integrations/CueSnapshotWriter.h"

#include "Pinwell/integrations/CueSnapshot.h"

namespace pinwell {

CueSnapshotWriter::CueSnapshotWriter(platform::Clock& clock, const LanguageStore& language,
                                     std::optional<QString> location)
    : m_clock(clock), m_language(language), m_location(std::move(location)),
      m_timer(clock.makeTimer())
{
    m_timer->setSingleShot(true);
    m_timer->onTimeout = [this] {
        if (changesUnderway && changesUnderway())
            m_timer->start(quietPeriod);
        else
            writePending();
    };
}

void CueSnapshotWriter::cuesChanged(const QList<Continuation>& cues)
{
    if (m_pending && *m_pending == cues)
        return;
    m_pending = cues;
    m_timer->start(quietPeriod);
}

void CueSnapshotWriter::writePending()
{
    const std::optional<QList<Continuation>> cues = std::exchange(m_pending, std::nullopt);
    if (!cues || !m_location)
        return;
    CueSnapshot snapshot = CueSnapshot::build(*cues, m_clock.now(), m_language);
    if (m_written == snapshot.cues)
        return;
    if (CueSnapshot::write(snapshot, *m_location))
        m_written = std::move(snapshot.cues);
}

} // namespace pinwell
