/*
 * Fills the link draft with the address of the page in front, by two paths. `writeAtOpening`
 * writes at once when the page is known to open as a link; `start` reads the address afresh and
 * keeps a confirmed one as a candidate until the link form shows. Both end in `write`, which
 * remembers the text so that it can later be told from typed text. Two generation counters, one
 * for the preference and one for the read, make late answers fall away.
 */
#include "LinkAutofill.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/notch-model/ComposerDrafts.h"
#include "Pinwell/notch-model/PlaceQueries.h"
#include "Pinwell/services/CueContentAccessService.h"

#include <QPointer>

namespace pinwell {

namespace {

bool isAutofillablePage(const PinwellContext& place)
{
    return BrowserPageContext::isSupportedBrowser(place.applicationId) && place.urlString &&
           CueContentAccessService::webURL(*place.urlString);
}

} // namespace

LinkAutofill::LinkAutofill(Services services, QObject* parent)
    : QObject(parent), m_drafts(services.drafts), m_isOpen(std::move(services.isOpen)),
      m_showsLinkForm(std::move(services.showsLinkForm))
{
    connect(&m_drafts, &ComposerDrafts::linkDraftEdited, this, &LinkAutofill::linkEdited);
}

LinkAutofill::~LinkAutofill() = default;

// The person may have moved the focus into the address field, or out of it, since the page was
// first seen: the same page is asked again.
void LinkAutofill::rememberPreference(const PinwellContext& place)
{
    // For the same page the earlier answer stays in use while the new one is on its way; another
    // page starts again from false.
    const bool samePlace = m_preference && m_preference->applicationId == place.applicationId &&
                           m_preference->url == place.urlString;
    if (samePlace && m_preference->asking)
        return;
    if (!samePlace)
        m_preference = Preference{place.applicationId, place.urlString, false};
    // Raised even when the new place cannot be asked about, so that an answer still coming for the
    // previous page is dropped.
    const quint64 generation = ++m_preferenceGeneration;
    if (m_places && isAutofillablePage(place)) {
        // Set before the call, because the coroutine starts running at once and may finish within
        // it; setting it afterwards would leave the page marked as asking.
        m_preference->asking = true;
        askPreference(place, generation);
    }
}

QCoro::Task<void> LinkAutofill::askPreference(PinwellContext place, quint64 generation)
{
    // The place is taken by value and the object watched through a pointer, since both the
    // caller's reference and this object may be gone when the answer arrives.
    QPointer<LinkAutofill> self(this);
    PlaceQueries* places = m_places;
    const bool prefers = co_await places->prefersLinkCapture(place);
    if (!self || m_preferenceGeneration != generation || !m_preference)
        co_return;
    m_preference->prefers = prefers;
    m_preference->asking = false;
}

bool LinkAutofill::knownPreference(const PinwellContext& place) const
{
    return m_preference && m_preference->applicationId == place.applicationId &&
           m_preference->url == place.urlString && m_preference->prefers;
}

void LinkAutofill::stage(const PinwellContext& place)
{
    // The answer is copied as it stands now; one that arrives after this moment does not change
    // the staged note.
    m_staged = Staged{place.applicationId, place.urlString, knownPreference(place),
                      m_places ? m_places->prepareLinkAutofill(place) : std::nullopt};
}

std::optional<LinkAutofill::Staged> LinkAutofill::takeStaged(const PinwellContext& place)
{
    // The note is emptied even when it was made for another place, so a stale one cannot turn up
    // at a later opening.
    std::optional<Staged> staged = std::exchange(m_staged, std::nullopt);
    if (staged && (staged->applicationId != place.applicationId || staged->url != place.urlString))
        staged.reset();
    return staged;
}

void LinkAutofill::cancel()
{
    // A read already under way is not stopped; the raised generation makes `run` discard its
    // result.
    ++m_generation;
    m_candidate.reset();
    setReading(false);
}

bool LinkAutofill::holdsAddress() const
{
    return m_suggestedValue && m_drafts.linkDraft() == *m_suggestedValue;
}

void LinkAutofill::setReading(bool reading)
{
    if (m_reading == reading)
        return;
    m_reading = reading;
    emit isReadingChanged();
}

void LinkAutofill::forget()
{
    // This is what makes the draft fillable again: after a write or an edit, `start` does nothing
    // until the untouched mark is restored here.
    m_untouched = true;
    m_suggestedValue.reset();
    cancel();
}

void LinkAutofill::start(const PinwellContext& place,
                         const std::optional<LinkAutofillReader>& stagedReader,
                         const QUuid& openingID)
{
    // An earlier read ends even when this opening turns out to need none.
    cancel();
    if (!m_untouched || !m_drafts.linkDraft().isEmpty() || !isAutofillablePage(place))
        return;
    std::optional<LinkAutofillReader> reader = stagedReader;
    if (!reader && m_places)
        reader = m_places->prepareLinkAutofill(place);
    if (!reader || !*reader)
        return;
    // The read starts on the next turn of the event loop, after the opening has finished, so
    // that even an answer at hand finds the composer open.
    setReading(true);
    QMetaObject::invokeMethod(
        this,
        [this, read = *reader, openingID, expected = place.urlString, generation = m_generation] {
            // A cancel or another start between queueing and this turn changes the generation, and
            // the read is then never begun.
            if (m_generation == generation)
                run(read, openingID, expected, generation);
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> LinkAutofill::run(LinkAutofillReader reader, QUuid openingID,
                                    std::optional<QString> expected, quint64 generation)
{
    QPointer<LinkAutofill> self(this);
    const std::optional<QString> shown = co_await reader();
    if (!self || m_generation != generation)
        co_return;
    // `shown` must hold a value of its own, because two empty optionals would compare as equal. A
    // page that changed during the read, or a composer that closed, leaves no candidate.
    if (m_isOpen(openingID) && shown && shown == expected) {
        m_candidate = shown;
        if (m_showsLinkForm())
            applyCandidate();
    }
    setReading(false);
}

void LinkAutofill::applyCandidate()
{
    if (!m_untouched || !m_drafts.linkDraft().isEmpty() || !m_candidate)
        return;
    write(*std::exchange(m_candidate, std::nullopt));
}

void LinkAutofill::write(const QString& text)
{
    // The draft's edit signal comes back to `linkEdited` during this call; the flag keeps it from
    // being taken for the person's typing.
    m_writing = true;
    m_drafts.setLinkDraft(text);
    m_writing = false;
    m_suggestedValue = text;
    m_untouched = false;
}

bool LinkAutofill::writeAtOpening(const PinwellContext& place, const std::optional<Staged>& staged)
{
    const QString& link = m_drafts.linkDraft();
    // An address written here earlier and still unchanged also counts as free, so opening at
    // another page replaces it.
    const bool linkFree =
        (m_untouched && link.isEmpty()) || (m_suggestedValue && link == *m_suggestedValue);
    if (!linkFree || !m_drafts.linkMessageDraft().isEmpty())
        return false;
    const bool asksForLink = staged ? staged->selected : knownPreference(place);
    if (!asksForLink || !place.urlString || !CueContentAccessService::webURL(*place.urlString))
        return false;
    // Stops a pending read, whose candidate is no longer wanted now that the address is written
    // directly.
    cancel();
    write(*place.urlString);
    return true;
}

void LinkAutofill::linkEdited()
{
    if (m_writing)
        return;
    // Emptying the field by hand also ends here, so an address the person deleted is not offered
    // again until `forget`.
    m_untouched = false;
    m_suggestedValue.reset();
}

} // namespace pinwell
