#pragma once

#include "Pinwell/composer/FileFacts.h"
#include "Pinwell/model/FileAttachment.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <optional>

namespace pinwell {

class CueFileThumbnailCache;
class FileShelfStore;
class LanguageStore;

// The shelf's items as a list model, in the store's order, with what each tile learned about
// its file. A file's facts are read the first time its tile is drawn (so only tiles that come
// into view read anything) and kept while its reference stays the same. The pictures come from
// the program's shared thumbnail cache when one is given, else from the file reader itself.
class FileShelfItems : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { unavailableRole = Qt::UserRole + 1, idRole };

    struct Facts {
        bool checked = false;
        bool unavailable = false;
        std::optional<QImage> image;
    };

    FileShelfItems(FileShelfStore& store, FileFacts& facts, LanguageStore& language,
                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QList<FileAttachment>& items() const { return m_items; }
    const FileAttachment& item(int row) const { return m_items.at(row); }
    int rowOf(const QUuid& id) const;
    Facts facts(int row) const;
    // Where the pictures of verified files come from from now on (owned by the caller).
    void setThumbnails(CueFileThumbnailCache* thumbnails) { m_thumbnails = thumbnails; }
    // Starts reading the row's facts unless they are known or being read.
    void requestFacts(int row);
    // Forgets what is known of the row's file and reads it again.
    void refresh(int row);

    // The tile's texts: the name, with ", File unavailable" for assistive technology and
    // " · File unavailable" in the tooltip while the file cannot be reached.
    QString label(int row) const;
    QString toolTip(int row) const;

private:
    void reload();
    QCoro::Task<void> read(QString key, ContinuationPayload payload);
    bool isShelved(const QString& key) const;
    static QString keyOf(const FileAttachment& item);

    FileShelfStore& m_store;
    FileFacts& m_facts;
    LanguageStore& m_language;
    CueFileThumbnailCache* m_thumbnails = nullptr;
    QList<FileAttachment> m_items;
    QHash<QString, Facts> m_known;
    QSet<QString> m_reading;
};

} // namespace pinwell
