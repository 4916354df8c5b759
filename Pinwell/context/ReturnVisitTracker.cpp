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

bool reachesRequiredScore(const Continuation& cue, const PinwellContext& place)
{
    return ContextMatch::evaluate(cue, place).score >= requiredMatchScore(cue);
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

Match applicationScopeMatch(const PinwellContext& cue, const PinwellContext& seen, bool reliable)
{
    const bool sameApplication = foldedApplicationIdentifier(cue.applicationBundleIdentifier) ==
                                 foldedApplicationIdentifier(seen.applicationBundleIdentifier);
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

Match legacyMatch(const Continuation& cue, const ContextObservation& observation)
{
    const PinwellContext& place = cue.context;
    const PinwellContext& seen = observation.context;
    if (isBlank(place.applicationBundleIdentifier))
        return Match::undetermined;
    if (foldedApplicationIdentifier(place.applicationBundleIdentifier) !=
        foldedApplicationIdentifier(seen.applicationBundleIdentifier))
        return Match::away;
    const bool hasTitle = !isBlank(place.windowTitle);
    const bool hasAddress = !isBlank(place.urlString);
    const bool hasPath = !isBlank(place.documentPath);
    if (hasTitle || hasAddress || hasPath) {
        const bool readable = observation.reliability == Reliability::reliable &&
                              (!hasTitle || !isBlank(seen.windowTitle)) &&
                              (!hasAddress || !isBlank(seen.urlString)) &&
                              (!hasPath || !isBlank(seen.documentPath));
        if (!readable)
            return Match::undetermined;
    }
    return matchWhen(reachesRequiredScore(cue, seen));
}

} // namespace

std::optional<ReturnVisitTracker::Visit> ReturnVisitTracker::visit(const QUuid& cue) const
{
    const auto found = m_visits.constFind(cue);
    if (found == m_visits.constEnd())
        return std::nullopt;
    return *found;
}

ReturnVisitTracker::Match ReturnVisitTracker::classifyMatch(const Continuation& cue,
                                                            const ContextObservation& observation)
{
    const PinwellContext& seen = observation.context;
    if (observation.reliability == Reliability::unavailable ||
        isBlank(seen.applicationBundleIdentifier) || observation.isSelfInteraction)
        return Match::undetermined;
    if (observation.isExcluded)
        return Match::away;
    const bool reliable = observation.reliability == Reliability::reliable;
    if (!cue.wakeScope)
        return legacyMatch(cue, observation);
    switch (*cue.wakeScope) {
    case PinWellScope::page:
    case PinWellScope::website:
        if (!BrowserPageContext::isSupportedBrowser(
                foldedApplicationIdentifier(seen.applicationBundleIdentifier)))
            return Match::away;
        if (!reliable || isBlank(seen.urlString))
            return Match::undetermined;
        return matchWhen(reachesRequiredScore(cue, seen));
    case PinWellScope::browser:
        if (isBlank(cue.context.applicationBundleIdentifier))
            return Match::undetermined;
        return matchWhen(foldedApplicationIdentifier(cue.context.applicationBundleIdentifier) ==
                         foldedApplicationIdentifier(seen.applicationBundleIdentifier));
    case PinWellScope::application:
        if (isBlank(cue.context.applicationBundleIdentifier))
            return Match::undetermined;
        return applicationScopeMatch(cue.context, seen, reliable);
    }
    return Match::undetermined;
}

ReturnVisitTracker::Update ReturnVisitTracker::update(const ContextObservation& observation,
                                                      const QList<Continuation>& cues,
                                                      const QDateTime& now)
{
    QList<const Continuation*> open;
    QSet<QUuid> openIds;
    for (const Continuation& cue : cues) {
        if (cue.isPending(now)) {
            open.append(&cue);
            openIds.insert(cue.id);
        }
    }
    m_visits.removeIf([&](const auto& entry) { return !openIds.contains(entry.key()); });

    Update result;
    for (const Continuation* cue : std::as_const(open)) {
        const std::optional<Visit> existing = visit(cue->id);
        switch (classifyMatch(*cue, observation)) {
        case Match::undetermined:
            if (existing) {
                Visit updated = *existing;
                applyUndetermined(updated, now);
                m_visits.insert(cue->id, updated);
            }
            break;
        case Match::away:
            m_visits.insert(cue->id, applyAway(existing, now));
            break;
        case Match::inPlace: {
            result.cuesInPlace.insert(cue->id);
            const Visit updated = applyInPlace(existing, *cue, observation, now);
            m_visits.insert(cue->id, updated);
            if (!updated.presented)
                result.cuesToWake.insert(cue->id);
            break;
        }
        }
    }
    return result;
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
        currentBrowser =
            foldedApplicationIdentifier(observation.context.applicationBundleIdentifier);

    if (!visit.residentBrowser && visit.presented && currentBrowser)
        visit.residentBrowser =
            foldedApplicationIdentifier(cue.context.applicationBundleIdentifier);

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
