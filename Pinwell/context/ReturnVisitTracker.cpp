#include "Pinwell/context/ReturnVisitTracker.h"

#include "Pinwell/context/ApplicationIdentifiers.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/DocumentContext.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/FramerProjectContext.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {
namespace {

using Match = ReturnVisitTracker::Match;
using Reliability = ContextObservation::Reliability;
using Phase = ReturnVisitPhase;

bool isBlank(const std::optional<QString>& text)
{
    return !text::trimmedNonEmpty(text);
}

Match matchWhen(bool inPlace)
{
    return inPlace ? Match::inPlace : Match::away;
}

std::optional<QString> validFolderAddress(const PinwellContext& place)
{
    if (!isFileManagerFolder(place) || !place.fileManagerFolder)
        return std::nullopt;
    const auto folder = FileManagerFolderContext::validated(place.fileManagerFolder->normalizedURL,
                                                            place.fileManagerFolder->displayName);
    if (!folder)
        return std::nullopt;
    return folder->normalizedURL;
}

std::optional<QString> documentKey(const PinwellContext& place)
{
    if (!place.documentContext)
        return std::nullopt;
    return DocumentContext::identityKey(place.documentContext->identity);
}

Match selectedItemMatch(const PinwellContext& cue, const PinwellContext& seen, bool reliable)
{
    const auto cueFolder = validFolderAddress(cue);
    const auto seenFolder = validFolderAddress(seen);
    const auto cueKey = fileManagerSelectedItemKey(cue);
    if (!reliable || !cueFolder || !seenFolder || !cueKey)
        return Match::undetermined;
    if (*cueFolder != *seenFolder)
        return Match::away;
    if (!seen.fileManagerSelectionState)
        return Match::undetermined;
    switch (*seen.fileManagerSelectionState) {
    case FileManagerSelectionState::none:
    case FileManagerSelectionState::multiple:
        return Match::away;
    case FileManagerSelectionState::unavailable:
        return Match::undetermined;
    case FileManagerSelectionState::single:
        break;
    }
    const auto seenKey = fileManagerSelectedItemKey(seen);
    if (!seenKey)
        return Match::undetermined;
    return matchWhen(*seenKey == *cueKey);
}

Match applicationScopeMatch(const PinwellContext& cue, const PinwellContext& seen, bool reliable,
                            bool sameApplication)
{
    const bool holdsResource = cue.fileManagerSelectedItem || cue.framerProject ||
                               cue.documentContext || isFileManagerFolder(cue);
    if (holdsResource && !sameApplication)
        return Match::away;
    if (cue.fileManagerSelectedItem)
        return selectedItemMatch(cue, seen, reliable);
    if (cue.framerProject) {
        const auto cueProject = validFramerProject(cue);
        const auto seenProject = validFramerProject(seen);
        if (!reliable || !cueProject || !seenProject)
            return Match::undetermined;
        return matchWhen(cueProject->normalizedURL == seenProject->normalizedURL);
    }
    if (cue.documentContext) {
        const auto cueKey = documentKey(cue);
        const auto seenKey = documentKey(seen);
        if (!reliable || !cueKey || !seenKey)
            return Match::undetermined;
        return matchWhen(*cueKey == *seenKey);
    }
    if (isFileManagerFolder(cue)) {
        const auto cueFolder = validFolderAddress(cue);
        const auto seenFolder = validFolderAddress(seen);
        if (!reliable || !cueFolder || !seenFolder)
            return Match::undetermined;
        return matchWhen(*cueFolder == *seenFolder);
    }
    return matchWhen(sameApplication);
}

} // namespace

std::optional<ReturnVisitTracker::Visit> ReturnVisitTracker::visit(const QUuid& cue) const
{
    const auto found = m_visits.constFind(cue);
    if (found == m_visits.constEnd())
        return std::nullopt;
    return *found;
}

// What every cue of one update is compared with, made once per update.
struct ReturnVisitTracker::SeenKeys {
    const ContextObservation& observation;
    std::optional<QString> foldedApplication;
    bool supportedBrowser;
    bool urlBlank;
    MatchableCues::Place place;

    explicit SeenKeys(const ContextObservation& seen)
        : observation(seen),
          foldedApplication(foldedApplicationIdentifier(seen.context.applicationId)),
          supportedBrowser(BrowserPageContext::isSupportedBrowser(foldedApplication)),
          urlBlank(isBlank(seen.context.urlString)), place(seen.context)
    {
    }
};

ReturnVisitTracker::Match ReturnVisitTracker::classifyMatch(const Continuation& cue,
                                                            const ContextObservation& observation)
{
    MatchableCues keys;
    return classify(cue, keys, SeenKeys(observation));
}

ReturnVisitTracker::Match ReturnVisitTracker::classify(const Continuation& cue, MatchableCues& keys,
                                                       const SeenKeys& seen)
{
    const ContextObservation& observation = seen.observation;
    if (observation.reliability == Reliability::unavailable || !seen.foldedApplication ||
        observation.isSelfInteraction)
        return Match::undetermined;
    if (observation.isExcluded)
        return Match::away;
    const bool reliable = observation.reliability == Reliability::reliable;
    const auto reachesRequiredScore = [&] { return keys.match(cue, seen.place).has_value(); };
    if (!cue.wakeScope) {
        const PinwellContext& place = cue.context;
        const PinwellContext& current = observation.context;
        const std::optional<QString>& application = keys.foldedApplication(cue);
        if (!application)
            return Match::undetermined;
        if (application != seen.foldedApplication)
            return Match::away;
        const bool hasTitle = !isBlank(place.windowTitle);
        const bool hasAddress = !isBlank(place.urlString);
        const bool hasPath = !isBlank(place.documentPath);
        if (hasTitle || hasAddress || hasPath) {
            const bool readable = reliable && (!hasTitle || !isBlank(current.windowTitle)) &&
                                  (!hasAddress || !seen.urlBlank) &&
                                  (!hasPath || !isBlank(current.documentPath));
            if (!readable)
                return Match::undetermined;
        }
        return matchWhen(reachesRequiredScore());
    }
    switch (*cue.wakeScope) {
    case PinWellScope::page:
    case PinWellScope::website:
        if (!seen.supportedBrowser)
            return Match::away;
        if (!reliable || seen.urlBlank)
            return Match::undetermined;
        return matchWhen(reachesRequiredScore());
    case PinWellScope::browser: {
        const std::optional<QString>& application = keys.foldedApplication(cue);
        if (!application)
            return Match::undetermined;
        return matchWhen(application == seen.foldedApplication);
    }
    case PinWellScope::application: {
        const std::optional<QString>& application = keys.foldedApplication(cue);
        if (!application)
            return Match::undetermined;
        return applicationScopeMatch(cue.context, observation.context, reliable,
                                     application == seen.foldedApplication);
    }
    }
    return Match::undetermined;
}

ReturnVisitTracker::Update ReturnVisitTracker::update(const ContextObservation& observation,
                                                      const QList<Continuation>& cues,
                                                      const QDateTime& now)
{
    return update(observation, cues, nullptr, now);
}

ReturnVisitTracker::Update ReturnVisitTracker::update(const ContextObservation& observation,
                                                      const QList<Continuation>& cues,
                                                      const Continuation& extra,
                                                      const QDateTime& now)
{
    return update(observation, cues, &extra, now);
}

ReturnVisitTracker::Update ReturnVisitTracker::update(const ContextObservation& observation,
                                                      const QList<Continuation>& cues,
                                                      const Continuation* extra,
                                                      const QDateTime& now)
{
    const SeenKeys seen(observation);
    Update result;
    qsizetype visitsOfOpenCues = 0;
    m_matchableCues.reserve(cues.size());
    m_visits.reserve(cues.size());
    const auto visitCue = [&](const Continuation& cue) {
        if (!cue.isPending(now))
            return;
        const auto found = m_visits.find(cue.id);
        const bool exists = found != m_visits.end();
        switch (classify(cue, m_matchableCues, seen)) {
        case Match::undetermined:
            if (exists) {
                applyUndetermined(*found, now);
                ++visitsOfOpenCues;
            }
            break;
        case Match::away:
            if (exists && !isSettledAway(*found))
                *found = applyAway(*found, now);
            else if (!exists)
                m_visits.insert(cue.id, applyAway(std::nullopt, now));
            ++visitsOfOpenCues;
            break;
        case Match::inPlace: {
            result.cuesInPlace.insert(cue.id);
            Visit updated =
                applyInPlace(exists ? std::optional(*found) : std::nullopt, cue, observation, now);
            if (!updated.presented)
                result.cuesToWake.insert(cue.id);
            if (exists)
                *found = std::move(updated);
            else
                m_visits.insert(cue.id, std::move(updated));
            ++visitsOfOpenCues;
            break;
        }
        }
    };
    for (const Continuation& cue : cues)
        visitCue(cue);
    if (extra)
        visitCue(*extra);
    // Cues no longer open (done, set aside) lose their visits; deleted cues their keys too (the
    // list with a cue beside it is a passing state: its keys stay till the next plain list).
    if (!extra)
        m_matchableCues.keepOnly(cues);
    if (m_visits.size() != visitsOfOpenCues) {
        QSet<QUuid> open;
        for (const Continuation& cue : cues)
            if (cue.isPending(now))
                open.insert(cue.id);
        if (extra && extra->isPending(now))
            open.insert(extra->id);
        m_visits.removeIf([&open](const auto& entry) { return !open.contains(entry.key()); });
    }
    return result;
}

// Away with no browser arriving: a departure changes nothing of the visit.
bool ReturnVisitTracker::isSettledAway(const Visit& visit)
{
    return visit.phase == Phase::away && !visit.arrivingBrowser && !visit.arrivalSince;
}

bool ReturnVisitTracker::isLongEnough(const std::optional<QDateTime>& since,
                                      const QDateTime& now) const
{
    if (!since)
        return false;
    return double(since->msecsTo(now)) / 1000.0 >= m_meaningfulAwayInterval;
}

void ReturnVisitTracker::applyUndetermined(Visit& visit, const QDateTime& now) const
{
    if (visit.phase == Phase::leaving) {
        if (visit.awaitsFirstReturn || isLongEnough(visit.awaySince, now)) {
            visit.phase = Phase::away;
        } else {
            visit.phase = visit.phaseBeforeLeaving;
            visit.awaySince.reset();
        }
    }
    visit.arrivingBrowser.reset();
    visit.arrivalSince.reset();
}

ReturnVisitTracker::Visit ReturnVisitTracker::applyAway(std::optional<Visit> existing,
                                                        const QDateTime& now) const
{
    if (!existing) {
        Visit fresh;
        fresh.phase = Phase::away;
        return fresh;
    }
    Visit visit = *existing;
    switch (visit.phase) {
    case Phase::entering:
    case Phase::resident:
    case Phase::returned:
        visit.phaseBeforeLeaving = visit.phase;
        visit.phase = Phase::leaving;
        visit.awaySince = now;
        break;
    case Phase::leaving:
        if (visit.awaitsFirstReturn || isLongEnough(visit.awaySince, now))
            visit.phase = Phase::away;
        break;
    case Phase::away:
        break;
    }
    visit.arrivingBrowser.reset();
    visit.arrivalSince.reset();
    return visit;
}

ReturnVisitTracker::Visit ReturnVisitTracker::applyInPlace(std::optional<Visit> existing,
                                                           const Continuation& cue,
                                                           const ContextObservation& observation,
                                                           const QDateTime& now) const
{
    Visit visit = existing.value_or(Visit{});
    std::optional<QString> currentBrowser;
    if (cue.wakeScope == PinWellScope::page || cue.wakeScope == PinWellScope::website)
        currentBrowser = foldedApplicationIdentifier(observation.context.applicationId);

    if (!visit.residentBrowser && visit.presented && currentBrowser)
        visit.residentBrowser = foldedApplicationIdentifier(cue.context.applicationId);

    if (visit.phase == Phase::away) {
        visit.phase = visit.hasEntered ? Phase::returned : Phase::entering;
        visit.presented = false;
    } else if (visit.phase == Phase::leaving) {
        if (visit.awaitsFirstReturn || isLongEnough(visit.awaySince, now)) {
            visit.phase = Phase::returned;
            visit.presented = false;
        } else {
            visit.phase = visit.phaseBeforeLeaving;
        }
    }

    if (currentBrowser && visit.residentBrowser && *currentBrowser != *visit.residentBrowser &&
        visit.phase != Phase::returned && visit.presented) {
        if (visit.arrivingBrowser != currentBrowser) {
            visit.arrivingBrowser = currentBrowser;
            visit.arrivalSince = now;
        }
        if (isLongEnough(visit.arrivalSince, now)) {
            visit.phase = Phase::returned;
            visit.presented = false;
        }
    } else {
        visit.arrivingBrowser.reset();
        visit.arrivalSince.reset();
    }

    if (!visit.presented || !visit.residentBrowser) {
        visit.residentBrowser = currentBrowser;
        visit.arrivingBrowser.reset();
        visit.arrivalSince.reset();
    }
    visit.hasEntered = true;
    visit.awaySince.reset();
    return visit;
}

void ReturnVisitTracker::markPresented(const QSet<QUuid>& cues)
{
    for (const QUuid& id : cues) {
        auto found = m_visits.find(id);
        if (found == m_visits.end())
            continue;
        found->presented = true;
        found->awaitsFirstReturn = false;
        if (found->phase == Phase::returned || found->phase == Phase::entering)
            found->phase = Phase::resident;
        else if (found->phase == Phase::leaving)
            found->phaseBeforeLeaving = Phase::resident;
    }
}

void ReturnVisitTracker::forgetVisits(const QSet<QUuid>& cues)
{
    for (const QUuid& id : cues)
        m_visits.remove(id);
}

void ReturnVisitTracker::registerPresent(const QUuid& cue)
{
    Visit visit;
    visit.phase = Phase::resident;
    visit.hasEntered = true;
    visit.presented = true;
    visit.awaitsFirstReturn = true;
    m_visits.insert(cue, visit);
}

} // namespace pinwell
