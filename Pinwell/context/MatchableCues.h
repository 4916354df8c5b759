#pragma once

#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/ContextMatchKeys.h"
#include "Pinwell/model/Continuation.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

namespace pinwell {

// The match keys of many cues, each made once and made again only when the cue's scope or place
// changes. Every match needs one key of the cue's rule equal to the place's (the address of a
// page, the domain of a website, the application otherwise), so each cue keeps that key alone;
// the whole keys are made for the cues that pass it and dropped once they no longer do. Ten
// thousand cues thus cost little more than their ids and one shared key each. Main thread only.
class MatchableCues {
public:
    // A place the cues are compared with, prepared once for a round of comparisons.
    class Place {
    public:
        explicit Place(const PinwellContext& place);
        const ContextMatchKeys& keys() const { return m_keys; }

    private:
        friend class MatchableCues;
        ContextMatchKeys m_keys;
        std::optional<QString> m_canonicalApplication; // what cues without a scope compare
    };

    // The cue's match at the place, when it reaches the score the cue needs; what
    // ContextMatch::evaluate scores.
    std::optional<ContextMatch> match(const Continuation& cue, const Place& place);
    // The cue's application trimmed and lower-cased, as the visit tracker compares
    // applications; nothing for page and website cues, which do not keep it.
    const std::optional<QString>& foldedApplication(const Continuation& cue);
    // Drops the keys of cues no longer in the list; does nothing while it holds at most one
    // entry per cue.
    void keepOnly(const QList<Continuation>& cues);
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // Room for this many cues, so that a first walk of a long list does not move entries.
    void reserve(qsizetype count);
    // Whether the whole keys of the cue are kept (for tests).
    bool holdsWholeKeys(const QUuid& cue) const;

private:
    // Which key of the place every match of the cue needs.
    enum class Gate : quint8 { page, website, application, canonicalApplication };
    // The whole keys and the place they were made of.
    struct Whole {
        PinwellContext place;
        MatchableCue keys;
    };
    struct Entry {
        QUuid id;
        std::optional<PinWellScope> wakeScope;
        std::optional<QString> source; // the address or the application the keys were made of
        std::optional<QString> gateKey;
        std::optional<QString> foldedApplication;
        std::shared_ptr<const Whole> whole;
    };

    static Gate gateOf(const std::optional<PinWellScope>& scope);
    static const std::optional<QString>& sourceOf(Gate gate, const PinwellContext& place);
    static const std::optional<QString>& gateKeyOf(Gate gate, const Place& place);
    Entry& entryFor(const Continuation& cue);

    // In the order the cues were first seen, which is mostly the order of the list walked: the
    // entry after the last one found is tried first, and a cue list walked again finds its
    // entries without a lookup.
    std::vector<Entry> m_entries;
    QHash<QUuid, std::size_t> m_positions;
    std::size_t m_next = 0;
    // The last source whose keys were made, and the keys: cues of one place mostly come one
    // after another, and then share one copy of each key.
    std::optional<Gate> m_lastGate;
    std::optional<QString> m_lastSource;
    std::optional<QString> m_lastGateKey;
    std::optional<QString> m_lastFoldedApplication;
};

} // namespace pinwell
