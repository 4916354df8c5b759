#include "Pinwell/dashboard/CueSearchIndex.h"

#include "Pinwell/dashboard/CueSearchText.h"
#include "Pinwell/model/CueRetrieval.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

namespace {

// The texts a cue retrieval's query is matched against, as they are.
QStringList contentTexts(const Continuation& cue)
{
    QStringList texts;
    const PinwellContext& place = cue.context;
    for (const std::optional<QString>& t :
         {place.applicationName, place.windowTitle, place.urlString, place.documentPath,
          cue.trimmedLinkMessage()})
        if (t)
            texts.append(*t);
    for (const FileAttachment& attachment : cue.fileAttachments())
        texts << attachment.displayName << attachment.originalPath;
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>())
        texts.append(note->text);
    else if (const auto* link = cue.payload.as<ContinuationPayload::Link>())
        texts.append(link->url);
    else if (const auto* file = cue.payload.as<ContinuationPayload::File>())
        texts << file->displayName << file->originalPath;
    else if (const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>())
        for (const ChecklistItem& item : checklist->items)
            texts.append(item.text);
    return texts;
}

QStringList folded(const QStringList& texts, bool turkic)
{
    QStringList out;
    out.reserve(texts.size());
    for (const QString& t : texts)
        if (!t.isEmpty())
            out.append(text::foldCaseAndDiacritics(t, turkic));
    return out;
}

} // namespace

CueSearchIndex::Entry CueSearchIndex::makeEntry(const Continuation& cue) const
{
    return Entry{cue, folded(contentTexts(cue), m_turkic),
                 folded(cueSearchCandidates(cue), m_turkic), placeSearchTerms(cue),
                 cue.createdAt.toMSecsSinceEpoch()};
}

void CueSearchIndex::update(const QList<Continuation>& cues)
{
    const bool turkic = text::currentLocaleIsTurkic();
    QHash<QUuid, qsizetype> previous;
    if (turkic == m_turkic) {
        previous.reserve(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            previous.insert(m_entries[i].cue.id, i);
    }
    m_turkic = turkic;
    QList<Entry> entries;
    entries.reserve(cues.size());
    for (const Continuation& cue : cues) {
        const auto found = previous.constFind(cue.id);
        if (found != previous.cend() && m_entries[*found].cue == cue)
            entries.append(std::move(m_entries[*found]));
        else
            entries.append(makeEntry(cue));
    }
    m_entries = std::move(entries);
}

QString CueSearchIndex::foldedQuery(const QString& query) const
{
    const QString needle = text::trimmed(query);
    return needle.isEmpty() ? QString() : text::foldCaseAndDiacritics(needle, m_turkic);
}

bool CueSearchIndex::contains(const QStringList& foldedTexts, const QString& foldedNeedle)
{
    return std::any_of(foldedTexts.begin(), foldedTexts.end(),
                       [&](const QString& t) { return t.contains(foldedNeedle); });
}

} // namespace pinwell
