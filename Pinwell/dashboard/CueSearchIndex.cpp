#include "Pinwell/dashboard/CueSearchIndex.h"

#include "Pinwell/dashboard/CueSearchText.h"
#include "Pinwell/model/CueRetrieval.h"
#include "Pinwell/model/UnicodeText.h"

#include <QHash>

namespace pinwell {

// One pass over all the texts: each place where the needle's first character stands (found a
// block at a time) is compared, and counts only when the needle ends within the same text.
bool CueSearchIndex::Entry::contains(QStringView foldedNeedle) const
{
    if (foldedNeedle.isEmpty())
        return !ends.isEmpty(); // as an empty text is found in any other
    const QStringView all(folded);
    const qsizetype length = foldedNeedle.size();
    const QChar first = foldedNeedle.front();
    qsizetype text = 0;
    for (qsizetype at = all.indexOf(first); at >= 0 && at + length <= all.size();
         at = all.indexOf(first, at + 1)) {
        while (ends[text] <= at)
            ++text;
        if (at + length <= ends[text] && all.sliced(at, length) == foldedNeedle)
            return true;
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
