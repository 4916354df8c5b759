#pragma once

#include "Pinwell/model/ContinuationPayload.h"
#include "Pinwell/model/FileAttachment.h"
#include "Pinwell/storage/DataFolders.h"
#include "Pinwell/storage/FileError.h"
#include "Platform/Result.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell {

// The file shelf: references to files waiting to be attached to a cue, kept in
// "file-shelf.json" in the Application Support folder. Only references are kept; the files are
// never copied, moved or opened here.
//
// A shelf file that exists but cannot be read locks the store for its lifetime: the shelf stays
// empty and every change is refused, so the damaged file is never overwritten. Main thread only.
class FileShelfStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<pinwell::FileAttachment> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(std::optional<QString> error READ error WRITE setError NOTIFY errorChanged)
public:
    // Makes the bookmark data of a new item, or fails with a sentence for the user.
    using BookmarkMaker = std::function<platform::Result<QByteArray, QString>(const QUrl&)>;

    static constexpr int maxItems = 100;
    static constexpr qint64 maxFileBytes = 8'000'000;

    // Builds the store on `filePath` and loads the file at once; never fails.
    FileShelfStore(QString filePath, BookmarkMaker bookmark, QObject* parent = nullptr);
    // A new store on the file in the program's data folder, as resolved at start.
    static std::unique_ptr<FileShelfStore> makeDefault(const DataFolders& folders,
                                                       BookmarkMaker bookmark);

    const QList<FileAttachment>& items() const { return m_items; }
    // Why the last change was refused, in English.
    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& error);
    const QString& filePath() const { return m_filePath; }
    bool loadFailed() const { return m_loadFailed; }

    // Adds the files at `urls` (each once); all or nothing.
    bool add(const QList<QUrl>& urls);
    void remove(const QSet<QUuid>& ids);
    // Replaces the item `id` with `replacement` when the item still is what the caller saw.
    bool relink(const QUuid& id, const ContinuationPayload& expected,
                const FileAttachment& replacement);
    // Writes `items` as the new shelf, or fails and changes nothing.
    platform::Status<FileError> save(const QList<FileAttachment>& items);

    // The file's form, and its reading with every rule of the shelf.
    static QByteArray encode(const QList<FileAttachment>& items);
    static platform::Result<QList<FileAttachment>, FileError> decode(const QByteArray& bytes);

signals:
    void itemsChanged();
    void errorChanged();

private:
    void load();
    void setItems(const QList<FileAttachment>& items);

    QList<FileAttachment> m_items;
    std::optional<QString> m_error;
    QString m_filePath;
    bool m_loadFailed = false;
    BookmarkMaker m_bookmark;
};

} // namespace pinwell
