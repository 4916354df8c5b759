#pragma once

#include "Pinwell/details/DeferredRebuild.h"
#include "Pinwell/details/DetailsServices.h"
#include "Pinwell/details/FollowedCue.h"
#include "Pinwell/details/LinkCopyFeedback.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"

#include <QImage>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class QVBoxLayout;

namespace pinwell {

class PinwellButton;

// One saved cue in full, as the dashboard presents it in a sheet: a header with the kind and the
// place (or a link's status) and a close button (Escape); the note, the checklist steps, the link
// with its preview, facts and Open and Copy, or the file with Preview, Open File and Show in
// Folder; the action bar; and the controller's error with Retry. It keeps no copy of the cue and
// follows every change the controller publishes; a cue that goes away turns it into "This cue is
// no longer available.". 520 x 420, or 620 x 480 for a link.
class ContinuationDetailsView : public QWidget {
    Q_OBJECT
public:
    // How long Copy Link's label takes to change.
    static constexpr double copyChangeSeconds = 0.12;

    ContinuationDetailsView(DetailsServices services, const QUuid& cueID,
                            QWidget* parent = nullptr);
    ~ContinuationDetailsView() override;

    // Ends the sheet (the close button and Escape).
    std::function<void()> onClose;

    std::optional<Continuation> continuation() const;
    LinkCopyFeedback& linkCopyFeedback() { return m_copyFeedback; }
    // Opens the cue's link or file, or shows its file in the file manager, through the
    // controller's chain.
    void openContent(bool reveal);
    void dismissOperationError();
    void rebuild();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRebuild();
    bool isBusy() const;
    QString tr_(const QString& english) const;
    QWidget* buildHeader(const std::optional<Continuation>& cue);
    QWidget* buildRows(const Continuation& cue);
    QWidget* buildLinkContent(const Continuation& cue);
    QWidget* buildFileRows(const Continuation& cue);
    // Copy Link's label: "Copied" with its glyph for a moment after a copy.
    void showCopyState(PinwellButton* copy) const;
    void followCopyFeedback();
    void loadLinkImages(const std::optional<LinkPreviewSnapshot>& preview);

    DetailsServices m_services;
    FollowedCue m_cue;
    LinkCopyFeedback m_copyFeedback;
    DeferredRebuild m_deferredRebuild;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_page;
    QPointer<PinwellButton> m_copyButton;
    std::optional<std::optional<LinkPreviewSnapshot>> m_imagesFor;
    QImage m_hero;
    QImage m_favicon;
    quint64 m_imageGeneration = 0;
};

} // namespace pinwell
