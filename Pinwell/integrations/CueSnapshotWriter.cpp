#include "Pinwell/integrations/CueSnapshotWriter.h"

#include "Pinwell/integrations/CueSnapshot.h"

namespace pinwell {

CueSnapshotWriter::CueSnapshotWriter(platform::Clock& clock, const LanguageStore& language,
                                     std::optional<QString> location)
    : m_clock(clock), m_language(language), m_location(std::move(location)),
      m_timer(clock.makeTimer())
{
    m_timer->setSingleShot(true);
    m_timer->onTimeout = [this] { writePending(); };
}

void CueSnapshotWriter::cuesChanged(const QList<Continuation>& cues)
{
    if (m_last && *m_last == cues)
        return;
    m_last = cues;
    m_timer->start(quietPeriod);
}

void CueSnapshotWriter::writePending()
{
    if (m_last)
        CueSnapshot::write(*m_last, m_location, m_clock, m_language);
}

} // namespace pinwell
