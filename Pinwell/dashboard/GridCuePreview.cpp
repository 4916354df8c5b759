#include "Pinwell/dashboard/GridCuePreview.h"

#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/details/FileTypeIcon.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace pinwell {

GridCuePreview::GridCuePreview(const CueViewContext& context, CueInspectorFactory makeInspector,
                               std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_context(context), m_makeInspector(std::move(makeInspector)),
      m_close(std::move(close))
{
    setObjectName(QStringLiteral("GridCuePreview"));
    setAccessibleName(context.language.lookup(QStringLiteral("Cue preview")));
    setFocusPolicy(Qt::StrongFocus);
}

void GridCuePreview::showCue(const std::optional<CueInspectorRequest>& request)
{
    const std::optional<QUuid> id = request ? std::optional(request->cueID) : std::nullopt;
    if (m_content && id == m_shown)
        return;
    delete m_content;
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
    QWidget* content = textual && m_makeInspector ? m_makeInspector(*request, this) : nullptr;
    m_content = content ? content : makeHero(*found);
    m_content->show();
    place();
}

std::optional<QImage> GridCuePreview::heroPicture(const std::optional<LinkPreviewSnapshot>& preview)
{
    if (const std::optional<QImage> cached = m_pictures.image(preview))
        return cached;
    if (!preview || !preview->image || preview->image->size() > 512 * 1024)
        return std::nullopt;
    QImage decoded;
    std::optional<QImage> picture;
    if (decoded.loadFromData(*preview->image))
        picture = decoded;
    m_pictures.store(picture, preview);
    return picture;
}

QWidget* GridCuePreview::makeHero(const Continuation& cue)
{
    auto* hero = new QWidget(this);
    hero->setAccessibleName(m_context.language.lookup(QStringLiteral("Attachment preview")));
    auto* column = new QVBoxLayout(hero);
    column->setSpacing(12);
    column->addStretch(1);
    auto* icon = new QLabel(hero);
    icon->setAlignment(Qt::AlignCenter);
    const std::optional<QImage> picture = cue.payload.as<ContinuationPayload::Link>()
                                              ? heroPicture(m_context.model.linkPreview(cue))
                                              : std::nullopt;
    if (picture) {
        icon->setPixmap(QPixmap::fromImage(picture->scaled(
            QSize(680 - 64, 520 - 64), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        column->addWidget(icon, 1);
        return hero;
    }
    QIcon glyph;
    if (cue.payload.as<ContinuationPayload::File>())
        glyph = fileTypeIcon(cue.payload);
    else if (const auto link = image(kindIcon(cue.type())))
        glyph = link->icon(PinwellPalette::grey880());
    icon->setPixmap(glyph.pixmap(QSize(64, 64), devicePixelRatioF()));
    column->addWidget(icon);
    auto* summary = new QLabel(hero);
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    summary->setAlignment(Qt::AlignCenter);
    const auto* link = cue.payload.as<ContinuationPayload::Link>();
    summary->setText(link ? linkCueTitle(m_context.model.linkPreview(cue), link->url)
                          : cue.payload.summary());
    pinwellWindowText(summary, PinwellTextStyle::body, PinwellPalette::grey880());
    column->addWidget(summary);
    column->addStretch(1);
    return hero;
}

void GridCuePreview::place()
{
    if (!m_content)
        return;
    const QRect area = rect().adjusted(32, 32, -32, -32);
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
    if (!m_content || !m_content->geometry().contains(event->position().toPoint()))
        m_close();
    QWidget::mousePressEvent(event);
}

} // namespace pinwell
