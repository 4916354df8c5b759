#pragma once

#include "Pinwell/dashboard/CueInspectorSlot.h"
#include "Pinwell/dashboard/LinkPreviewImageCache.h"

#include <QPointer>
#include <QWidget>

namespace pinwell {

struct Continuation;
struct CueViewContext;

// The grid's enlarged view of one cue, in place of the grid: a note or checklist in the cue
// inspector, a link or file as its picture or its icon and text. A click beside it returns to
// the grid.
class GridCuePreview : public QWidget {
    Q_OBJECT
public:
    GridCuePreview(const CueViewContext& context, CueInspectorFactory makeInspector,
                   std::function<void()> close, QWidget* parent = nullptr);

    void showCue(const std::optional<CueInspectorRequest>& request);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHero(const Continuation& cue);
    // A link's picture, from the cache when it was decoded before for the same snapshot.
    std::optional<QImage> heroPicture(const std::optional<LinkPreviewSnapshot>& preview);
    void place();

    const CueViewContext& m_context;
    CueInspectorFactory m_makeInspector;
    std::function<void()> m_close;
    QPointer<QWidget> m_content;
    std::optional<QUuid> m_shown;
    LinkPreviewImageCache m_pictures;
};

} // namespace pinwell
