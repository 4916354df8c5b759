// Pictures made from real files in a temporary folder: images, the desktop's thumbnail cache,
// folders, FIFOs, missing files and files that never answer.
#include "Pinwell/details/FileThumbnailGenerator.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pinwell;

namespace {

// Each test gets its own temporary folder, and generate() builds a new generator from the current
// options, so a test can change an option right up to that call. dir has to stand before options,
// whose initializer reads it.
struct Generator : ::testing::Test {
    QTemporaryDir dir;
    platform::LinuxFileBookmarks files;
    platform::SystemClock clock;
    FileThumbnailGenerator::Options options = [this] {
        FileThumbnailGenerator::Options o;
        o.thumbnailFolder = dir.filePath("thumbnails");
        return o;
    }();

    QString writeImage(const QString& name, QSize size, Qt::GlobalColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    ContinuationPayload payloadFor(const QString& path)
    {
        auto bookmark = FileBookmarkService::makeBookmark(QUrl::fromLocalFile(path), files);
        EXPECT_TRUE(bookmark.isOk());
        return ContinuationPayload::file(QFileInfo(path).fileName(), path,
                                         bookmark.isOk() ? std::optional(bookmark.value())
                                                         : std::nullopt);
    }
    ThumbnailResult generate(const ContinuationPayload& payload)
    {
        FileThumbnailGenerator generator(files, clock, options);
        return test::await(generator.generate(payload));
    }
    // Writes a thumbnail the way a desktop's thumbnailer does, for `path` at `mtime`.
    void writeDesktopThumbnail(const QString& path, qint64 mtime, Qt::GlobalColor color)
    {
        // The same encoded bytes name the file, through their MD5, and fill Thumb::URI; a space in
        // the path is %20 in both.
        const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
        const QString folder = options.thumbnailFolder + "/large";
        QDir().mkpath(folder);
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(color);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "png"));
        // Qt's writer cannot write keys that hold "::", so the text chunks go in by hand, after
        // the header chunk (8 bytes of signature, then 25 of IHDR).
        png.insert(33, textChunk("Thumb::URI", uri) +
                           textChunk("Thumb::MTime", QByteArray::number(mtime)));
        QFile file(folder + "/" + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() +
                   ".png");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(png);
    }
    // Lays out one PNG chunk: big-endian length, type, key, a zero byte, value, and a CRC-32 over
    // everything but the length.
    static QByteArray textChunk(const QByteArray& key, const QByteArray& value)
    {
        const QByteArray body = "tEXt" + key + '\0' + value;
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : body) {
            crc ^= quint8(byte);
            // Taking 0 minus the low bit gives a mask of all ones or all zeros, so the polynomial
            // is mixed in only when a 1 is shifted out.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        QByteArray chunk;
        QDataStream out(&chunk, QIODevice::WriteOnly);
        // The length leaves out the four type bytes: Thumb::MTime with a ten-digit time has a body
        // of 4 + 12 + 1 + 10 = 27 bytes and a length of 23.
        out << quint32(body.size() - 4);
        chunk += body;
        // The first stream still stands at byte 4 and would write over the body; a second one,
        // opened for appending, puts the checksum at the end.
        QDataStream tail(&chunk, QIODevice::Append);
        tail << crc;
        return chunk;
    }
    static qint64 mtimeOf(const QString& path)
    {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_mtime;
    }
};

QColor centre(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// The width is the tighter side: 640 / 2000 = 0.32, and 500 x 0.32 = 160.
TEST_F(Generator, anImageIsDecodedScaledToFitTheBox)
{
    const auto payload = payloadFor(writeImage("wide.png", {2000, 500}, Qt::red));
    const ThumbnailResult result = generate(payload);
    EXPECT_TRUE(result.isThumbnail);
    EXPECT_EQ(result.image.size(), QSize(640, 160));
    EXPECT_EQ(centre(result.image), QColor(Qt::red));
}

// The colours tell the sources apart: blue can only come from the cache, red only from the file. A
// recorded time 10 seconds off the file's own is enough to turn the cached picture down.
TEST_F(Generator, theDesktopsThumbnailIsUsedOnlyWhileItMatchesTheFile)
{
    const QString path = writeImage("photo.png", {300, 300}, Qt::red);
    writeDesktopThumbnail(path, mtimeOf(path), Qt::blue);
    EXPECT_EQ(centre(generate(payloadFor(path)).image), QColor(Qt::blue));

    writeDesktopThumbnail(path, mtimeOf(path) - 10, Qt::blue);
    const ThumbnailResult stale = generate(payloadFor(path));
    EXPECT_TRUE(stale.isThumbnail);
    EXPECT_EQ(centre(stale.image), QColor(Qt::red)) << "a thumbnail of an older file is ignored";
}

TEST_F(Generator, foldersFifosMissingAndUnreadableFilesGiveIcons)
{
    QDir(dir.path()).mkdir("folder");
    // The .png name makes the FIFO look like an image, and a plain open for reading would block,
    // as nothing holds it open for writing.
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();

    struct Case {
        const char* what;
        ContinuationPayload payload;
    };
    const Case cases[] = {
        {"folder", payloadFor(dir.filePath("folder"))},
        {"fifo", payloadFor(fifo)},
        {"text", payloadFor(dir.filePath("notes.txt"))},
        {"missing", ContinuationPayload::file("gone.pdf", dir.filePath("gone.pdf"))},
        {"note", ContinuationPayload::note("n")},
    };
    for (const Case& c : cases) {
        const ThumbnailResult result = generate(c.payload);
        EXPECT_FALSE(result.isThumbnail) << c.what;
    }
}

// The limit is 40,000 bytes, while 400 x 400 pixels at 4 bytes each need 640,000.
TEST_F(Generator, anImageTooLargeToDecodeGivesTheIcon)
{
    options.allocationLimitBytes = 100 * 100 * 4;
    const auto payload = payloadFor(writeImage("big.png", {400, 400}, Qt::red));
    EXPECT_FALSE(generate(payload).isThumbnail);
}

TEST(GeneratorTimeLimit, aFileThatNeverAnswersGivesItsIconAfterTheTimeLimit)
{
    platform::FakeClock clock;
    auto release = std::make_shared<QSemaphore>();
    FileThumbnailGenerator::Options options;
    options.timeLimit = std::chrono::seconds(4);
    FileThumbnailGenerator generator(
        [release](const ContinuationPayload&) {
            // Blocks the thread that runs it until the test's last line, so the picture below
            // cannot arrive before the time limit. Had it won, isThumbnail would be true.
            release->acquire();
            return FileThumbnailGenerator::Examined{FileThumbnailGenerator::Picture::thumbnail,
                                                    QImage(2, 2, QImage::Format_RGB32)};
        },
        clock, options);
    std::optional<ThumbnailResult> result;
    // The coroutine reaches its captures through this closure, so the closure has a name and
    // outlives the task.
    auto run = [&]() -> QCoro::Task<void> {
        result =
            co_await generator.generate(ContinuationPayload::file("slow.png", "/net/slow.png"));
    };
    auto task = run();
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
    clock.advance(std::chrono::seconds(4));
    ASSERT_TRUE(test::spinUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->isThumbnail);
    release->release();
}
