/*
 * Draws a file's picture, or its type icon while there is none. Setting a payload or showing the
 * widget starts a request to the cache, whose callback stores the picture and repaints. The id in
 * m_request marks a request as pending; withdrawing clears it.
 */
#include "Pinwell/details/InspectorFileThumbnail.h"

#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace pinwell {

InspectorFileThumbnail::InspectorFileThumbnail(CueFileThumbnailCache& cache,
                                               LanguageStore& language, QWidget* parent)
    : QWidget(parent), m_cache(cache), m_language(language)
{
    const auto relabel = [this] { setAccessibleName(m_language.lookup("File preview")); };
    relabel();
    connect(&m_language, &LanguageStore::selectionChanged, this, relabel);
}

InspectorFileThumbnail::~InspectorFileThumbnail()
{
    // The pending callback captures this, so it must not outlive the widget.
    withdraw();
}

void InspectorFileThumbnail::setPayload(const ContinuationPayload& payload)
{
    if (payload == m_payload)
        return;
    // The old request goes before the payload and result are replaced, so a late answer cannot put
    // the previous file's picture on the new one.
    withdraw();
    m_payload = payload;
    m_result.reset();
    m_icon = CueFileThumbnailCache::nativeIcon(payload);
    if (isVisible())
        load();
    update();
}

void InspectorFileThumbnail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A picture survives hiding, so showing the widget again asks only if there is neither a
    // picture nor a pending request.
    if (!m_result && m_request.isNull())
        load();
}

void InspectorFileThumbnail::hideEvent(QHideEvent* event)
{
    withdraw();
    QWidget::hideEvent(event);
}

void InspectorFileThumbnail::load()
{
    const QUuid request = m_cache.request(m_payload, [this](std::optional<ThumbnailResult> result) {
        m_request = QUuid();
        if (result)
            m_result = std::move(result);
        update();
    });
    // If the callback has already delivered a picture when request() returns, keeping the id would
    // mark a finished request as pending.
    if (!m_result)
        m_request = request;
}

void InspectorFileThumbnail::withdraw()
{
    if (m_request.isNull())
        return;
    // Cleared before the cache is called, so a nested withdraw finds nothing to do.
    const QUuid request = std::exchange(m_request, QUuid());
    // The withdrawn callback answers none, which leaves the icon in place.
    m_cache.withdraw(request);
}

void InspectorFileThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(plate, PinwellPalette::grey071());
    const QRect area = rect().adjusted(inset(), inset(), -inset(), -inset());
    if (area.isEmpty())
        return;
    if (m_result) {
        const QImage& image = m_result->image;
        // In a 100 by 100 widget the area is 84 by 84, and a 400 by 200 picture is drawn 84 by 42,
        // centred.
        const QSize fitted = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), fitted);
        target.moveCenter(area.center());
        painter.drawImage(target, image);
        return;
    }
    m_icon.paint(&painter, area, Qt::AlignCenter);
}

} // namespace pinwell
