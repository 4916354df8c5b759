#include "FileShelfStore.h"
#include "Platform/JsonDocumentText.h"

#include "Pinwell/model/PayloadIdentity.h"
#include "Pinwell/storage/StorageFiles.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace pinwell {

using platform::fail;
using platform::ok;

namespace {

constexpr int archiveVersion = 1;

FileError corrupt(const QString& path = {})
{
    return FileError::of(FileError::Code::readCorruptFile, path);
}

QString standardized(const QString& path)
{
    return PayloadIdentity::standardizedPath(path);
}

bool sameBookmark(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

FileShelfStore::FileShelfStore(QString filePath, BookmarkMaker bookmark, QObject* parent)
    : QObject(parent), m_filePath(std::move(filePath)), m_bookmark(std::move(bookmark))
{
    load();
}

std::unique_ptr<FileShelfStore> FileShelfStore::makeDefault(const DataFolders& folders,
                                                            BookmarkMaker bookmark)
{
    return std::make_unique<FileShelfStore>(folders.fileShelfFile(), std::move(bookmark));
}

void FileShelfStore::setError(const std::optional<QString>& error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void FileShelfStore::setItems(const QList<FileAttachment>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    emit itemsChanged();
}

QByteArray FileShelfStore::encode(const QList<FileAttachment>& items)
{
    QJsonObject archive;
    archive.insert("version", archiveVersion);
    archive.insert("items", json::listToJson(items, JsonOptions{}));
    return platform::jsonDocumentText(QJsonDocument(archive), QJsonDocument::Compact);
}

platform::Result<QList<FileAttachment>, FileError> FileShelfStore::decode(const QByteArray& bytes)
{
    if (bytes.size() > maxFileBytes)
        return fail(corrupt());
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return fail(corrupt());
    JsonReader reader(document.object(), JsonOptions{});
    int version = 0;
    QList<FileAttachment> items;
    reader.required("version", version);
    reader.requiredList("items", items);
    if (reader.failed() || version != archiveVersion || items.size() > maxItems)
        return fail(corrupt());
    QSet<QUuid> ids;
    for (const FileAttachment& item : items) {
        if (ids.contains(item.id) || !item.originalPath.startsWith('/') || !item.bookmarkData)
            return fail(corrupt());
        ids.insert(item.id);
    }
    return ok(std::move(items));
}

void FileShelfStore::load()
{
    auto fail = [this](const FileError& error) {
        m_loadFailed = true;
        m_error = error.message();
    };
    if (auto links = storage::ensureNoSymbolicLinks(m_filePath); !links)
        return fail(links.error());
    auto bytes = storage::readFile(m_filePath, maxFileBytes);
    if (!bytes && bytes.error().code == FileError::Code::noSuchFile)
        return;
    if (!bytes)
        return fail(bytes.error());
    auto items = decode(bytes.value());
    if (!items)
        return fail(items.error());
    m_items = std::move(items).value();
}

platform::Status<FileError> FileShelfStore::save(const QList<FileAttachment>& items)
{
    if (m_loadFailed)
        return fail(corrupt(m_filePath));
    if (auto links = storage::ensureNoSymbolicLinks(m_filePath); !links)
        return links;
    const QByteArray bytes = encode(items);
    if (bytes.size() > maxFileBytes)
        return fail(FileError::of(FileError::Code::writeOutOfSpace, m_filePath));
    if (auto folder = storage::createFolders(QFileInfo(m_filePath).absolutePath()); !folder)
        return folder;
    if (auto written = storage::writeFile(m_filePath, bytes); !written)
        return written;
    setItems(items);
    setError(std::nullopt);
    return ok();
}

bool FileShelfStore::add(const QList<QUrl>& urls)
{
    QList<FileAttachment> copy = m_items;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            setError(QStringLiteral(
                "This saved file reference could not be read. Choose the file again."));
            return false;
        }
        const QString path = standardized(url.toLocalFile());
        const bool present = std::any_of(copy.begin(), copy.end(), [&](const auto& item) {
            return standardized(item.originalPath) == path;
        });
        if (present)
            continue;
        if (copy.size() >= maxItems) {
            setError(FileError::of(FileError::Code::writeOutOfSpace, path).message());
            return false;
        }
        auto bookmark = m_bookmark(QUrl::fromLocalFile(path));
        if (!bookmark) {
            setError(bookmark.error());
            return false;
        }
        FileAttachment item;
        item.id = QUuid::createUuid();
        item.displayName = QFileInfo(path).fileName();
        item.originalPath = path;
        item.bookmarkData = bookmark.value();
        copy.append(item);
    }
    if (auto saved = save(copy); !saved) {
        setError(saved.error().message());
        return false;
    }
    return true;
}

void FileShelfStore::remove(const QSet<QUuid>& ids)
{
    QList<FileAttachment> kept;
    for (const FileAttachment& item : m_items) {
        if (!ids.contains(item.id))
            kept.append(item);
    }
    if (auto saved = save(kept); !saved)
        setError(saved.error().message());
}

bool FileShelfStore::relink(const QUuid& id, const ContinuationPayload& expected,
                            const FileAttachment& replacement)
{
    const auto index = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const auto& item) { return item.id == id; }) -
                       m_items.begin();
    const auto* file = expected.as<ContinuationPayload::File>();
    bool matches = index < m_items.size() && file;
    if (matches) {
        const FileAttachment& item = m_items[index];
        matches = item.displayName == file->displayName &&
                  item.originalPath == file->originalPath &&
                  sameBookmark(item.bookmarkData, file->bookmarkData) &&
                  replacement.originalPath.startsWith('/') && replacement.bookmarkData;
    }
    if (matches) {
        const QString path = standardized(replacement.originalPath);
        matches = std::none_of(m_items.begin(), m_items.end(), [&](const auto& item) {
            return item.id != id && standardized(item.originalPath) == path;
        });
    }
    if (!matches) {
        setError(QStringLiteral("The file reference changed. Try again."));
        return false;
    }
    QList<FileAttachment> copy = m_items;
    copy[index] = replacement;
    copy[index].id = id;
    if (auto saved = save(copy); !saved) {
        setError(saved.error().message());
        return false;
    }
    return true;
}

} // namespace pinwell
