/*
 * Makes a picture for a file payload without blocking the calling thread. generate() hands the
 * examination to a worker, waits for it up to the time limit and turns the answer into a thumbnail
 * or an icon. The standard examination proves the payload with a lease, checks what kind of item
 * is at the path, and tries the desktop's cached thumbnail before decoding the file itself. Its
 * failures come back as a default Examined, which means the type icon. A shared counter limits how
 * many workers run at once.
 */
#include "Pinwell/details/FileThumbnailGenerator.h"

#include "Pinwell/details/FileTypeIcon.h"
#include "Pinwell/services/BoundedWork.h"
#include "Pinwell/services/VerifiedPreviewLease.h"

#include <QCryptographicHash>
#include <QImageReader>
#include <QStandardPaths>
#include <filesystem>
#include <sys/stat.h>

namespace pinwell {

namespace {

using Examined = FileThumbnailGenerator::Examined;
using Picture = FileThumbnailGenerator::Picture;

// Shrinks but never enlarges. In a 640 x 256 box, 4000 x 3000 becomes 341 x 256; 10000 x 10 would
// come out as 640 x 0, so each side is raised to at least 1.
QSize fitted(const QSize& size, const QSize& box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Reads an image scaled while decoding; a null image when it cannot or would need too much memory.
QImage readScaled(QImageReader& reader, const FileThumbnailGenerator::Options& options)
{
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // An image that cannot tell its size before decoding is refused, as its memory need could not
    // be checked.
    if (!size.isValid() || size.isEmpty())
        return {};
    // A format that scales while decoding needs a buffer of the target size only, others one of
    // the full size. At 6000 x 4000 the latter takes 96,000,000 bytes, over the default limit of
    // 67,108,864. The 64-bit product keeps large dimensions from overflowing.
    const bool decodesScaled = reader.supportsOption(QImageIOHandler::ScaledSize);
    const QSize target = fitted(size, options.size);
    const QSize decoded = decodesScaled ? target : size;
    if (qint64(decoded.width()) * decoded.height() * 4 > options.allocationLimitBytes)
        return {};
    reader.setScaledSize(target);
    return reader.read();
}

// The text chunks of a PNG before its image data. The toolkit's reader cannot give keys that hold
// "::", which is how the thumbnail specification names them.
QHash<QByteArray, QByteArray> pngTexts(const QString& file)
{
    QHash<QByteArray, QByteArray> texts;
    QFile png(file);
    if (!png.open(QIODevice::ReadOnly) || png.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return texts;
    // The length field comes from the file and could claim gigabytes; longer texts are skipped
    // unread.
    constexpr quint32 largestText = 64 * 1024;
    for (;;) {
        const QByteArray header = png.read(8);
        if (header.size() != 8)
            break;
        // The length is big-endian: bytes 00 00 01 2C give 300. Going through quint8 keeps bytes
        // above 7F from being sign-extended.
        const quint32 length = (quint32(quint8(header[0])) << 24) |
                               (quint32(quint8(header[1])) << 16) |
                               (quint32(quint8(header[2])) << 8) | quint32(quint8(header[3]));
        const QByteArray type = header.mid(4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "tEXt" && length <= largestText) {
            const QByteArray body = png.read(length);
            // The key ends at the first zero byte and the rest is the value. A truncated body or a
            // missing separator ends the scan, keeping the texts found so far.
            const qsizetype separator = body.indexOf('\0');
            if (body.size() != qsizetype(length) || separator < 0)
                break;
            texts.insert(body.left(separator), body.mid(separator + 1));
            // Steps over the chunk's four-byte checksum, which is not verified; other chunks are
            // skipped together with theirs.
            png.skip(4);
        } else if (!png.skip(qint64(length) + 4)) {
            break;
        }
    }
    return texts;
}

// The thumbnail the desktop already made, when it belongs to this very file as it is now.
QImage cachedThumbnail(const QString& path, qint64 modifiedSeconds,
                       const FileThumbnailGenerator::Options& options)
{
    if (options.thumbnailFolder.isEmpty())
        return {};
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
    // Largest first, since a thumbnail is only ever scaled down.
    for (const char* folder : {"xx-large", "x-large", "large", "normal"}) {
        const QString file = options.thumbnailFolder + QLatin1Char('/') + QLatin1String(folder) +
                             QLatin1Char('/') + name;
        // Checked before opening, because a FIFO under this name would block the reader.
        struct stat info {};
        if (::stat(QFile::encodeName(file).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const auto texts = pngTexts(file);
        // The URI ties the thumbnail to this path, and the time, in whole seconds, rejects one
        // made before the file last changed.
        if (texts.value("Thumb::URI") != uri ||
            texts.value("Thumb::MTime") != QByteArray::number(modifiedSeconds))
            continue;
        QImageReader reader(file, "png");
        const QImage image = readScaled(reader, options);
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace

// `files` is captured by reference and used on workers that can run past the time limit, so it
// must outlive them too.
FileThumbnailGenerator::FileThumbnailGenerator(const platform::FileBookmarks& files,
                                               platform::Clock& clock, Options options)
    : FileThumbnailGenerator(
          [&files, options](const ContinuationPayload& payload) {
              return examine(payload, files, options);
          },
          clock, options)
{
}

FileThumbnailGenerator::FileThumbnailGenerator(Examine examine, platform::Clock& clock,
                                               Options options)
    : m_examine(std::move(examine)), m_clock(clock), m_options(std::move(options))
{
}

QString defaultThumbnailFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/thumbnails");
}

FileThumbnailGenerator::Examined
FileThumbnailGenerator::examine(const ContinuationPayload& payload,
                                const platform::FileBookmarks& files, const Options& options)
{
    auto lease = VerifiedPreviewLease::make(payload, files);
    if (lease.isError())
        return {};
    // From here on the path is the one the lease proved, not the one in the payload. stat()
    // follows links, so a link to a folder counts as a folder.
    const QString path = lease.value()->reference().url.toLocalFile();
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (S_ISDIR(info.st_mode))
        return {Picture::folder, {}};
    // A FIFO, a socket or a device would block or never end when read.
    if (!S_ISREG(info.st_mode))
        return {};
    QImage image = cachedThumbnail(path, qint64(info.st_mtime), options);
    if (image.isNull()) {
        QImageReader reader(path);
        image = readScaled(reader, options);
    }
    if (image.isNull())
        return {};
    return {Picture::thumbnail, std::move(image)};
}

QCoro::Task<ThumbnailResult> FileThumbnailGenerator::generate(ContinuationPayload payload)
{
    // Stays empty when no worker was started or the time ran out; both end as the type icon.
    std::optional<Examined> answered;
    // Workers stuck on a hung mount stay behind; past a few of them no new one starts and files
    // get their icon at once.
    if (m_workersRunning->load() < maximumWorkers) {
        // No suspension lies between the check and this increment, and workers only lower the
        // count, so calls from the one main thread cannot exceed the maximum.
        ++*m_workersRunning;
        // The worker holds copies and shares the counter, not `this`, so it can finish after the
        // generator is gone. A worker past its time limit keeps its place in the count until the
        // examination returns.
        auto work = [examine = m_examine, payload, running = m_workersRunning] {
            Examined examined = examine(payload);
            --*running;
            return examined;
        };
        auto pending = runWithin(std::move(work), m_clock, m_options.timeLimit);
        answered = co_await pending;
    }
    const Examined examined = answered.value_or(Examined{});
    switch (examined.picture) {
    case Picture::thumbnail:
        co_return ThumbnailResult{examined.image, true};
    case Picture::folder:
        co_return ThumbnailResult{iconImage(folderIcon()), false};
    case Picture::typeIcon:
        break;
    }
    co_return ThumbnailResult{iconImage(fileTypeIcon(payload)), false};
}

} // namespace pinwell
