/*
 * Keeps decoded pictures in a cache keyed by their encoded bytes. A miss records the bytes as
 * pending and starts a coroutine, which decodes them off the thread, stores the result and
 * signals. The pending set covers the time between, so repeated paints start one decoding.
 */
#include "Pinwell/dashboard/DecodedImages.h"

#include "Pinwell/integrations/OffThread.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

namespace pinwell {

DecodedImages::DecodedImages(qsizetype maximumBytes, int maximumSide, int capacity, Prepare prepare,
                             QObject* parent)
    : QObject(parent), m_maximumBytes(maximumBytes), m_maximumSide(maximumSide), m_prepare(prepare),
      m_images(capacity)
{
}

std::optional<QImage> DecodedImages::image(const QByteArray& data)
{
    if (const QImage* found = m_images.object(data))
        return *found;
    if (!m_pending.contains(data)) {
        m_pending.insert(data);
        start(data);
    }
    return std::nullopt;
}

QImage DecodedImages::decode(const QByteArray& data, qsizetype maximumBytes, int maximumSide)
{
    if (data.isEmpty() || data.size() > maximumBytes)
        return QImage();
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // The size is read from the header first, so a small file cannot ask for a huge picture.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maximumSide || size.height() > maximumSide)
        return QImage();
    QImage image = reader.read();
    // Measured again, because the header's size is only a claim about the picture.
    if (image.width() > maximumSide || image.height() > maximumSide)
        return QImage();
    return image;
}

QCoro::Task<void> DecodedImages::start(QByteArray data)
{
    // The object may be destroyed while the worker runs, so the job holds copies of the limits
    // instead of `this`.
    const QPointer<DecodedImages> self(this);
    auto decoding =
        runOffThread([data, bytes = m_maximumBytes, side = m_maximumSide, prepare = m_prepare] {
            QImage image = decode(data, bytes, side);
            return prepare && !image.isNull() ? prepare(image) : image;
        });
    QImage image = co_await std::move(decoding);
    if (!self)
        co_return;
    m_pending.remove(data);
    // A null image is stored too, so failed data is not decoded again while it stays cached.
    m_images.insert(data, new QImage(std::move(image)));
    emit decoded();
}

} // namespace pinwell
