#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// Pictures decoded from image data (site icons, link pictures) on a worker thread, so that
// painting never decodes. Asking for data not yet decoded starts its decoding and answers none;
// `decoded` then tells the views to paint again. Data over the byte limit, data that does not
// decode and pictures over the side limit give a null image. A decoded picture is made ready
// for showing (`prepare`, run on the worker too) before it is kept. Main thread only.
class DecodedImages : public QObject {
    Q_OBJECT
public:
    using Prepare = QImage (*)(const QImage&);

    DecodedImages(qsizetype maximumBytes, int maximumSide, int capacity = 64,
                  Prepare prepare = nullptr, QObject* parent = nullptr);

    std::optional<QImage> image(const QByteArray& data);

    // The decoding itself, as the worker runs it.
    static QImage decode(const QByteArray& data, qsizetype maximumBytes, int maximumSide);

signals:
    void decoded();

private:
    QCoro::Task<void> start(QByteArray data);

    qsizetype m_maximumBytes;
    int m_maximumSide;
    Prepare m_prepare;
    QCache<QByteArray, QImage> m_images;
    QSet<QByteArray> m_pending;
};

} // namespace pinwell
