#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"

#include <QImage>
#include <QUuid>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;

namespace pinwell {

class CueFileThumbnailCache;
class LanguageStore;
class LineLimitedLabel;
class LinkPreviewImageCache;

// The body of the grid's enlarged preview of a link or file cue: its picture fitted into the
// space, or, until there is one, its icon and text. A file's picture is its thumbnail; a link's
// is its preview's image, prepared on a worker thread and kept in the shared cache, so that it
// shows at once the next time.
class GridHero : public QWidget {
    Q_OBJECT
public:
    GridHero(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview,
             const LanguageStore& language, LinkPreviewImageCache& pictures,
             CueFileThumbnailCache* thumbnails, QWidget* parent = nullptr);
    ~GridHero() override;

    const std::optional<QImage>& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setPicture(const std::optional<QImage>& picture);
    QCoro::Task<void> prepareLinkPicture(std::optional<LinkPreviewSnapshot> preview);

    LinkPreviewImageCache& m_pictures;
    CueFileThumbnailCache* m_thumbnails;
    QUuid m_thumbnailRequest;
    std::optional<QImage> m_picture;
    QLabel* m_icon = nullptr;
    LineLimitedLabel* m_summary = nullptr;
};

} // namespace pinwell
