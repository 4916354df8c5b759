#pragma once

#include "Pinwell/model/Continuation.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace pinwell {

// The folded texts of a list of cues, kept so that a keystroke in a search field compares
// prepared texts instead of folding every cue again. Each cue's texts are folded once per change
// of that cue: `update` keeps the entry of every cue that is unchanged.
class CueSearchIndex {
public:
    struct Entry {
        Continuation cue;
        QStringList contentTexts; // the texts a cue retrieval searches, folded
        QStringList searchTexts;  // the texts of the Recently Deleted search, folded
        QStringList placeTerms;   // "App: …" and "Website: …", as they are
        qint64 createdAt = 0;     // milliseconds since the epoch
    };

    // Brings the index in line with `cues`, in their order.
    void update(const QList<Continuation>& cues);
    const QList<Entry>& entries() const { return m_entries; }

    // The query as the index compares it: trimmed and folded; empty for a blank query.
    QString foldedQuery(const QString& query) const;
    // Whether a folded, non-empty needle occurs in one of the texts.
    static bool contains(const QStringList& foldedTexts, const QString& foldedNeedle);

private:
    Entry makeEntry(const Continuation& cue) const;

    QList<Entry> m_entries;
    bool m_turkic = false;
};

} // namespace pinwell
