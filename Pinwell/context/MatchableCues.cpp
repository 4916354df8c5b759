#include "Pinwell/context/MatchableCues.h"

#include "Pinwell/context/ApplicationIdentifiers.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/UnicodeText.h"

#include <QSet>

namespace pinwell {
namespace {

std::optional<QString> canonicalApplication(const std::optional<QString>& identifier)
{
    if (!identifier)
        return std::nullopt;
    return text::canonicalText(*identifier);
}

} // namespace

MatchableCues::Place::Place(const PinwellContext& place)
    : m_keys(place), m_canonicalApplication(canonicalApplication(place.applicationId))
{
}

// The key of each rule that a match cannot do without: page cues score only on an equal
// address, website cues on an equal domain, browser and application cues on an equal
// application, and cues without a scope on the same application identifier (sameText).
MatchableCues::Gate MatchableCues::gateOf(const std::optional<PinWellScope>& scope)
{
    if (!scope)
        return Gate::canonicalApplication;
    switch (*scope) {
    case PinWellScope::page:
        return Gate::page;
    case PinWellScope::website:
        return Gate::website;
    case PinWellScope::browser:
    case PinWellScope::application:
        break;
    }
    return Gate::application;
}

const std::optional<QString>& MatchableCues::sourceOf(Gate gate, const PinwellContext& place)
{
    return gate == Gate::page || gate == Gate::website ? place.urlString : place.applicationId;
}

const std::optional<QString>& MatchableCues::gateKeyOf(Gate gate, const Place& place)
{
    switch (gate) {
    case Gate::page:
        return place.m_keys.canonicalURL;
    case Gate::website:
        return place.m_keys.domain;
    case Gate::application:
        return place.m_keys.applicationIdForm;
    case Gate::canonicalApplication:
        break;
    }
    return place.m_canonicalApplication;
}

MatchableCues::Entry& MatchableCues::entryFor(const Continuation& cue)
{
    const Gate gate = gateOf(cue.wakeScope);
    const std::optional<QString>& source = sourceOf(gate, cue.context);
    std::size_t position = m_next;
    if (position >= m_entries.size() || m_entries[position].id != cue.id) {
        const auto known = m_positions.constFind(cue.id);
        position = known == m_positions.constEnd() ? m_entries.size() : *known;
    }
    m_next = position + 1;
    if (position < m_entries.size() && m_entries[position].wakeScope == cue.wakeScope &&
        m_entries[position].source == source)
        return m_entries[position];

    if (gate != m_lastGate || source != m_lastSource) {
        m_lastGate = gate;
        m_lastSource = source;
        switch (gate) {
        case Gate::page:
            m_lastGateKey = BrowserPageContext::normalizeURLString(source);
            break;
        case Gate::website:
            m_lastGateKey = BrowserPageContext::domainOf(source);
            break;
        case Gate::application:
            m_lastGateKey = applicationIdForm(source);
            break;
        case Gate::canonicalApplication:
            m_lastGateKey = canonicalApplication(source);
            break;
        }
        m_lastFoldedApplication = gate == Gate::page || gate == Gate::website
                                      ? std::nullopt
                                      : foldedApplicationIdentifier(source);
    }
    Entry fresh{cue.id, cue.wakeScope, source, m_lastGateKey, m_lastFoldedApplication, nullptr};
    if (position < m_entries.size()) {
        m_entries[position] = std::move(fresh);
    } else {
        m_positions.insert(cue.id, position);
        m_entries.push_back(std::move(fresh));
    }
    return m_entries[position];
}

std::optional<ContextMatch> MatchableCues::match(const Continuation& cue, const Place& place)
{
    // A place without the key the cue's rule needs (no window in front, an application without
    // an address) matches none of its cues: their keys are not made only to learn that.
    const std::optional<QString>& placeKey = gateKeyOf(gateOf(cue.wakeScope), place);
    if (!placeKey)
        return std::nullopt;
    Entry& entry = entryFor(cue);
    if (!entry.gateKey || *entry.gateKey != *placeKey) {
        entry.whole.reset();
        return std::nullopt;
    }
    if (!entry.whole || !(entry.whole->place == cue.context))
        entry.whole = std::make_shared<const Whole>(Whole{cue.context, MatchableCue(cue)});
    const MatchableCue& keys = entry.whole->keys;
    const ContextMatch result = ContextMatch::evaluate(keys, place.m_keys);
    if (result.score < keys.requiredScore)
        return std::nullopt;
    return result;
}

const std::optional<QString>& MatchableCues::foldedApplication(const Continuation& cue)
{
    return entryFor(cue).foldedApplication;
}

void MatchableCues::keepOnly(const QList<Continuation>& cues)
{
    if (size() <= cues.size())
        return;
    QSet<QUuid> listed;
    listed.reserve(cues.size());
    for (const Continuation& cue : cues)
        listed.insert(cue.id);
    std::erase_if(m_entries, [&](const Entry& entry) { return !listed.contains(entry.id); });
    m_positions.clear();
    m_positions.reserve(size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_positions.insert(m_entries[i].id, i);
    m_next = 0;
}

void MatchableCues::reserve(qsizetype count)
{
    if (count <= qsizetype(m_entries.capacity()))
        return;
    m_entries.reserve(std::size_t(count));
    m_positions.reserve(count);
}

bool MatchableCues::holdsWholeKeys(const QUuid& cue) const
{
    const auto found = m_positions.constFind(cue);
    return found != m_positions.constEnd() && m_entries[*found].whole;
}

} // namespace pinwell
