#pragma once

#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/notch-model/NotchModelTypes.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

class ComposerDrafts;
class PlaceQueries;

// The address of the page in front offered as the link draft: never over text the person
// typed, and only once a fresh read confirms the browser still shows that page. Whether a page
// opens the composer as a link is asked when the page is observed and kept for it, and noted
// when the pill expands, so that the opening decides at once. Main thread only.
class LinkAutofill : public QObject {
    Q_OBJECT

public:
    // Owned by whoever builds the autofill and outliving it.
    struct Services {
        ComposerDrafts& drafts;
        // Whether the composer opened as `openingID` is still open and expanded.
        std::function<bool(const QUuid& openingID)> isOpen;
        // Whether the open composer shows the link form.
        std::function<bool()> showsLinkForm;
    };
    // What the pill's expansion noted about the place in front.
    struct Staged {
        std::optional<QString> applicationId;
        std::optional<QString> url;
        bool selected = false;
        std::optional<LinkAutofillReader> read;
    };

    explicit LinkAutofill(Services services, QObject* parent = nullptr);
    ~LinkAutofill() override;

    // Until set, nothing is asked or read.
    void setPlaceQueries(PlaceQueries* places) { m_places = places; }

    // Asks whether the observed place opens as a link and keeps the answer for that place; the
    // same page observed again is asked again (unless an answer is still coming).
    void rememberPreference(const PinwellContext& place);
    // The pill expands over `place`: notes its kept answer and prepares the read of its address.
    void stage(const PinwellContext& place);
    // The staged note, when it was made for `place`; handed out once.
    std::optional<Staged> takeStaged(const PinwellContext& place);

    // The composer opened as `openingID` at `place`: the address is read (with the staged reader
    // when there is one) and kept for the link form, unless the link draft has been written.
    void start(const PinwellContext& place, const std::optional<LinkAutofillReader>& stagedReader,
               const QUuid& openingID);
    // The composer opens at a page that opens as a link: its address becomes the link draft
    // while the link draft is free; true when it did.
    bool writeAtOpening(const PinwellContext& place, const std::optional<Staged>& staged);
    // The link form shows: a confirmed address waiting for it becomes the link draft.
    void applyCandidate();
    // The link draft was cleared: the next address may fill it again.
    void forget();
    // Whether the address of the page in front is being read for the open composer, to be
    // written into the free link draft once confirmed.
    bool isReading() const { return m_reading; }
    // Whether the link draft is the address this autofill wrote, untouched since.
    bool holdsAddress() const;

signals:
    void isReadingChanged();

private:
    QCoro::Task<void> askPreference(PinwellContext place, quint64 generation);
    // The kept answer for the place; false while none is known.
    bool knownPreference(const PinwellContext& place) const;
    QCoro::Task<void> run(LinkAutofillReader reader, QUuid openingID,
                          std::optional<QString> expected, quint64 generation);
    void write(const QString& text);
    void cancel();
    void linkEdited();
    void setReading(bool reading);

    struct Preference {
        std::optional<QString> applicationId;
        std::optional<QString> url;
        bool prefers = false;
        bool asking = false;
    };

    ComposerDrafts& m_drafts;
    std::function<bool(const QUuid&)> m_isOpen;
    std::function<bool()> m_showsLinkForm;
    PlaceQueries* m_places = nullptr;

    std::optional<Preference> m_preference;
    quint64 m_preferenceGeneration = 0;
    std::optional<Staged> m_staged;
    quint64 m_generation = 0;
    std::optional<QString> m_candidate;
    std::optional<QString> m_suggestedValue;
    bool m_untouched = true;
    bool m_writing = false;
    bool m_reading = false;
};

} // namespace pinwell
