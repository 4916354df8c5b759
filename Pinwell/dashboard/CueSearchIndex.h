#pragma once

#include "Pinwell/model/Continuation.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>

namespace pinwell {

// The folded texts of a list of cues, kept so that a keystroke in a search field compares
// prepared texts instead of folding every cue again. Each cue's texts are folded once per change
// of that cue: `update` keeps the entry of every cue that is unchanged. The index shares the list
// it is given and keeps no other copy of the cues.
class CueSearchIndex {
public:
    // Which texts of a cue are searched: those a cue retrieval matches (the saved cues and the
    // palette), or those of the search in Recently Deleted.
    enum class Texts { retrieval, recentlyDeleted };

    struct Entry {
        QString folded;               // the searched texts, folded, one after the other
        QVarLengthArray<int, 6> ends; // where each text ends in `folded`
        QStringList placeTerms;       // "App: …" and "Website: …", as they are
        qint64 createdAt = 0;         // milliseconds since the epoch

        // Whether a folded, non-empty needle occurs whole in one of the texts.
        bool contains(QStringView foldedNeedle) const;
    };

    explicit CueSearchIndex(Texts texts = Texts::retrieval) : m_texts(texts) {}

    // Brings the index in line with `cues`, in their order.
    void update(const QList<Continuation>& cues);
    // The cues, and their entries at the same rows.
    const QList<Continuation>& cues() const { return m_cues; }
    const QList<Entry>& entries() const { return m_entries; }

    // The query as the index compares it: trimmed and folded; empty for a blank query.
    QString foldedQuery(const QString& query) const;

private:
    Entry makeEntry(const Continuation& cue);

    Texts m_texts;
    QList<Continuation> m_cues;
    QList<Entry> m_entries;
    // One copy of each place term, shared by the cues of that place.
    QSet<QString> m_terms;
    bool m_turkic = false;
};

} // namespace pinwell
