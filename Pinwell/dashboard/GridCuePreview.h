#pragma once

#include "Pinwell/dashboard/CueInspectorSlot.h"
#include "Pinwell/dashboard/LinkPreviewImageCache.h"

#include <QPointer>
#include <QWidget>

namespace pinwell {

class CueFileThumbnailCache;
struct Continuation;
struct CueViewContext;

// The grid's enlarged view of one cue, in place of the grid: a note or checklist in the cue
// inspector, a link or file as its picture (a file's from the thumbnails, when given) or its
// icon and text. A click beside it returns to
// the grid.
class GridCuePreview : public QWidget {
    Q_OBJECT
public:
    GridCuePreview(const CueViewContext& context, CueInspectorFactory makeInspector,
                   std::function<void()> close, CueFileThumbnailCache* thumbnails = nullptr,
                   QWidget* parent = nullptr);

    void showCue(const std::optional<CueInspectorRequest>& request);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    const CueViewContext& m_context;
    CueInspectorFactory m_makeInspector;
    std::function<void()> m_close;
    CueFileThumbnailCache* m_thumbnails;
    QPointer<QWidget> m_content;
    std::optional<QUuid> m_shown;
    LinkPreviewImageCache m_pictures;
};

} // namespace pinwell
