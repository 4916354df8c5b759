/*
 * Swaps one child widget in and out as the requested cue changes: showCue retires the old child,
 * finds the cue in the list and builds an inspector or a GridHero, and place lays it out again on
 * each resize. The link pictures are cached in a member, so they outlive the single heroes, and a
 * cue opened again can show its picture at once. The context is held by reference and must outlive
 * the widget.
 */
#include "Pinwell/dashboard/GridCuePreview.h"

#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/dashboard/GridHero.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace pinwell {

GridCuePreview::GridCuePreview(const CueViewContext& context, CueInspectorFactory makeInspector,
                               std::function<void()> close, CueFileThumbnailCache* thumbnails,
                               QWidget* parent)
    : QWidget(parent), m_context(context), m_makeInspector(std::move(makeInspector)),
      m_close(std::move(close)), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("GridCuePreview"));
    const auto name = [this] {
        setAccessibleName(m_context.language.lookup(QStringLiteral("Cue preview")));
    };
    name();
    connect(&context.language, &LanguageStore::selectionChanged, this, name);
    setFocusPolicy(Qt::StrongFocus);
}

void GridCuePreview::showCue(const std::optional<CueInspectorRequest>& request)
{
    // A repeated request for the cue on show keeps its widget and the state in it. If no widget
    // was made last time, the same id is looked up again.
    const std::optional<QUuid> id = request ? std::optional(request->cueID) : std::nullopt;
    if (m_content && id == m_shown)
        return;
    // The shown inspector may be closing from its own menu: it goes once that has returned.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_shown = id;
    if (!request)
        return;
    const QList<Continuation>& cues = m_context.list.sourceCues();
    const auto found = std::find_if(cues.begin(), cues.end(), [&](const Continuation& cue) {
        return cue.id == request->cueID;
    });
    if (found == cues.end())
        return;
    const bool textual = found->payload.as<ContinuationPayload::Note>() ||
                         found->payload.as<ContinuationPayload::Checklist>();
    // A note or checklist also falls back to a GridHero when there is no factory or the factory
    // returns null.
    QWidget* content = textual && m_makeInspector ? m_makeInspector(*request, this) : nullptr;
    m_content = content ? content
                        : new GridHero(*found, m_context.previews.linkPreview(*found),
                                       m_context.language, m_pictures, m_thumbnails, this);
    m_content->show();
    place();
}

void GridCuePreview::place()
{
    if (!m_content)
        return;
    const QRect area = rect().adjusted(32, 32, -32, -32);
    // A widget of 1000 by 700 leaves an area of 936 by 636, so the content gets its full 680 by
    // 520 with its corner at (159, 89); a smaller area shrinks it.
    const QSize size(std::min(area.width(), 680), std::min(area.height(), 520));
    m_content->setGeometry(QRect(
        QPoint(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2), size));
}

void GridCuePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void GridCuePreview::mousePressEvent(QMouseEvent* event)
{
    // Without content every point counts as beside it, so the preview can still be closed.
    if (!m_content || !m_content->geometry().contains(event->position().toPoint()))
        m_close();
    QWidget::mousePressEvent(event);
}

} // namespace pinwell
