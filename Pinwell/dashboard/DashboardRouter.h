#pragma once

#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/model/Continuation.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <optional>

namespace pinwell {

// How the grid's enlarged preview sizes an attachment image.
enum class PreviewSizing { fit, fill, actual };

template <> struct EnumTexts<PreviewSizing> {
    static constexpr std::array<std::u16string_view, 3> texts{u"fit", u"fill", u"actual"};
};

// The one shared object through which the rest of the program talks to the dashboard window,
// and through which the dashboard's views share what more than one of them needs. Requests that
// must be acted on even when their value has not changed replace a request id with a fresh one.
// It holds no cue data: operations that need the cues receive them. Main thread only.
class DashboardRouter : public QObject {
    Q_OBJECT
public:
    // The cue whose details sheet is open.
    struct DetailSelection {
        QUuid id;
        bool operator==(const DetailSelection&) const = default;
    };

    // Choices made once, where the router is made, and kept for its life.
    struct Experiments {
        PreviewSizing previewSizing = PreviewSizing::fit;
        // Every dashboard animation behaves as when the desktop asks for less motion.
        bool reducedMotion = false;
    };

    explicit DashboardRouter(QObject* parent = nullptr);
    explicit DashboardRouter(Experiments experiments, QObject* parent = nullptr);

    const std::optional<QUuid>& selectedContinuationID() const { return m_selectedContinuationID; }
    void setSelectedContinuationID(const std::optional<QUuid>& value);
    const std::optional<DetailSelection>& presentedDetails() const { return m_presentedDetails; }
    void setPresentedDetails(const std::optional<DetailSelection>& value);
    const QUuid& searchRequestID() const { return m_searchRequestID; }
    void setSearchRequestID(const QUuid& value);
    const QUuid& revealRequestID() const { return m_revealRequestID; }
    void setRevealRequestID(const QUuid& value);
    bool searchFocused() const { return m_searchFocused; }
    void setSearchFocused(bool value);
    const std::optional<AttachmentType>& requestedLibraryType() const
    {
        return m_requestedLibraryType;
    }
    void setRequestedLibraryType(const std::optional<AttachmentType>& value);
    bool isSidebarVisible() const { return m_isSidebarVisible; }
    void setIsSidebarVisible(bool value);
    PreviewSizing experimentalPreviewSizing() const { return m_experiments.previewSizing; }
    bool experimentalReducedMotion() const { return m_experiments.reducedMotion; }

    // Shows every checklist: clears the selection, the details and the search focus, then asks
    // for the checklist library.
    void openChecklistLibrary();
    // Selects the cue when `cues` holds it and asks for it to be shown; otherwise clears the
    // selection and the details and answers false.
    bool reveal(const QUuid& cueID, const QList<Continuation>& cues);
    // Forgets a selection or open details whose cue is no longer among `cues`.
    void reconcile(const QList<Continuation>& cues);

signals:
    void selectedContinuationIDChanged();
    void presentedDetailsChanged();
    void searchRequestIDChanged();
    void revealRequestIDChanged();
    void searchFocusedChanged();
    void requestedLibraryTypeChanged();
    void isSidebarVisibleChanged();

private:
    std::optional<QUuid> m_selectedContinuationID;
    std::optional<DetailSelection> m_presentedDetails;
    QUuid m_searchRequestID = QUuid::createUuid();
    QUuid m_revealRequestID = QUuid::createUuid();
    bool m_searchFocused = false;
    std::optional<AttachmentType> m_requestedLibraryType;
    bool m_isSidebarVisible = true;
    Experiments m_experiments;
};

} // namespace pinwell
