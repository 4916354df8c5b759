#include "Pinwell/dashboard/CueSearchIndex.h"

#include "Pinwell/dashboard/CueSearchText.h"
#include "Pinwell/model/CueRetrieval.h"
#include "Pinwell/model/UnicodeText.h"

#include <QHash>

namespace pinwell {

bool CueSearchIndex::Entry::contains(QStringView foldedNeedle) const
{
    const QStringView all(folded);
    qsizetype start = 0;
    for (const int end : ends) {
        if (end - start >= foldedNeedle.size() &&
            all.sliced(start, end - start).contains(foldedNeedle))
            return true;
        start = end;
    }
    return false;
}

CueSearchIndex::Entry CueSearchIndex::makeEntry(const Continuation& cue)
{
    Entry entry;
    const QStringList texts =
        m_texts == Texts::retrieval ? searchableTexts(cue) : cueSearchCandidates(cue);
    for (const QString& t : texts) {
        if (t.isEmpty())
            continue;
        entry.folded += text::foldCaseAndDiacritics(t, m_turkic);
        entry.ends.append(int(entry.folded.size()));
    }
    entry.folded.squeeze();
    for (const QString& term : placeSearchTerms(cue))
        entry.placeTerms.append(*m_terms.insert(term));
    entry.createdAt = cue.createdAt.toMSecsSinceEpoch();
    return entry;
}

void CueSearchIndex::update(const QList<Continuation>& cues)
{
    const bool turkic = text::currentLocaleIsTurkic();
    QHash<QUuid, qsizetype> previous;
    if (turkic == m_turkic) {
        previous.reserve(m_cues.size());
        for (qsizetype i = 0; i < m_cues.size(); ++i)
            previous.insert(m_cues.at(i).id, i);
    }
    m_turkic = turkic;
    // The terms in use are gathered anew, so the places of cues that are gone are let go.
    m_terms.clear();
    QList<Entry> entries;
    entries.reserve(cues.size());
    for (const Continuation& cue : cues) {
        const auto found = previous.constFind(cue.id);
        if (found != previous.cend() && m_cues.at(*found) == cue) {
            entries.append(std::move(m_entries[*found]));
            previous.erase(found);
            for (const QString& term : std::as_const(entries.last().placeTerms))
                m_terms.insert(term);
        } else {
            entries.append(makeEntry(cue));
        }
    }
    m_cues = cues;
    m_entries = std::move(entries);
}

QString CueSearchIndex::foldedQuery(const QString& query) const
{
    const QString needle = text::trimmed(query);
    return needle.isEmpty() ? QString() : text::foldCaseAndDiacritics(needle, m_turkic);
}

} // namespace pinwell
