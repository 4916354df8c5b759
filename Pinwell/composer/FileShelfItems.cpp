/*
 * Mirrors the shelf store's list as a Qt list model and learns, file by file, whether each one can
 * be reached and which picture stands for it. A store change runs reload(), which swaps the list
 * and forgets facts that no longer belong to an item. requestFacts() starts the coroutine read(),
 * whose answer lands in m_known and goes out as dataChanged. Facts are filed under a key made from
 * the item's id and reference rather than under its row, so a late answer still finds its tile, or
 * is dropped when the item has gone.
 */
#include "Pinwell/composer/FileShelfItems.h"

#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QCryptographicHash>
#include <QIcon>
#include <QMimeDatabase>

namespace pinwell {
namespace {

constexpr int shelfIconSide = 48;

// The file type's icon from the icon theme, for files that have no picture of their own.
std::optional<QImage> typeIcon(const QString& contentType)
{
    if (contentType.isEmpty())
        return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForName(contentType);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        return std::nullopt;
    return icon.pixmap(shelfIconSide, shelfIconSide).toImage();
}

} // namespace

FileShelfItems::FileShelfItems(FileShelfStore& store, FileFacts& facts, LanguageStore& language,
                               QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_facts(facts), m_language(language),
      m_items(store.items())
{
    connect(&store, &FileShelfStore::itemsChanged, this, &FileShelfItems::reload);
    connect(&language, &LanguageStore::selectionChanged, this, [this] {
        if (!m_items.isEmpty())
            emit dataChanged(index(0), index(int(m_items.size()) - 1));
    });
}

// A zero byte stands between the hashed parts, so name "ab" with path "c" and name "a" with path
// "bc" get different keys. When the reference changes the key changes too, and the item counts as
// unread again.
QString FileShelfItems::keyOf(const FileAttachment& item)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(item.displayName.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(item.originalPath.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(item.bookmarkData.value_or(QByteArray()));
    return item.id.toString() + QString::fromLatin1(hash.result().toHex());
}

// An equal list returns early, so views see no needless reset. On a real change beginResetModel()
// must come while m_items still holds the old rows, since the shelf view takes pictures of the
// leaving tiles on that signal.
void FileShelfItems::reload()
{
    const QList<FileAttachment>& next = m_store.items();
    if (next == m_items)
        return;
    beginResetModel();
    m_items = next;
    QSet<QString> keys;
    for (const FileAttachment& item : std::as_const(m_items))
        keys.insert(keyOf(item));
    // m_reading is left as it is: a running read() takes its own key out when it ends.
    m_known.removeIf([&](auto entry) { return !keys.contains(entry.key()); });
    endResetModel();
}

int FileShelfItems::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int FileShelfItems::rowOf(const QUuid& id) const
{
    for (int row = 0; row < m_items.size(); ++row)
        if (m_items[row].id == id)
            return row;
    return -1;
}

// A file not yet read gives the default facts: unchecked, not unavailable, no picture.
FileShelfItems::Facts FileShelfItems::facts(int row) const
{
    return m_known.value(keyOf(m_items.at(row)));
}

void FileShelfItems::requestFacts(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    const FileAttachment& item = m_items[row];
    const QString key = keyOf(item);
    // Covers a finished read and one still under way, so repeated requests for a tile do not start
    // a second read.
    if (m_known.value(key).checked || m_reading.contains(key))
        return;
    m_reading.insert(key);
    read(key, ContinuationPayload::file(item.displayName, item.originalPath, item.bookmarkData));
}

// If a read is already running no second one starts, and its answer fills in what was forgotten
// here.
void FileShelfItems::refresh(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_known.remove(keyOf(m_items[row]));
    requestFacts(row);
}

bool FileShelfItems::isShelved(const QString& key) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const FileAttachment& item) { return keyOf(item) == key; });
}

// The arguments come by value because the caller's own are gone after the first wait. The cache
// pointer is taken once, so the reader is asked for a picture exactly when no cache was set at the
// start.
QCoro::Task<void> FileShelfItems::read(QString key, ContinuationPayload payload)
{
    QPointer<FileShelfItems> self(this);
    CueFileThumbnailCache* thumbnails = m_thumbnails;
    const ShelfFileFacts read = co_await m_facts.shelfFile(payload, !thumbnails);
    if (!self)
        co_return;
    std::optional<QImage> image;
    if (read.available)
        image = read.thumbnail ? read.thumbnail : typeIcon(read.contentType);
    // The file verified: its picture is the one every view of the program shares.
    if (read.available && thumbnails && isShelved(key)) {
        const std::optional<ThumbnailResult> picture = co_await thumbnails->representation(payload);
        if (!self)
            co_return;
        if (picture && !picture->image.isNull())
            image = picture->image;
    }
    // Cleared before the check below, so that an item which left and comes back can be read again.
    m_reading.remove(key);
    if (!isShelved(key))
        co_return;
    Facts& facts = m_known[key];
    facts.checked = true;
    facts.unavailable = !read.available;
    // A file that no longer verifies keeps the picture it had.
    if (read.available)
        facts.image = image;
    // Rows are searched afresh, as the list may have changed during the waits.
    for (int row = 0; row < m_items.size(); ++row)
        if (keyOf(m_items[row]) == key)
            emit dataChanged(index(row), index(row));
}

QString FileShelfItems::label(int row) const
{
    const QString& name = m_items.at(row).displayName;
    if (!facts(row).unavailable)
        return name;
    return m_language.lookupFilled(QStringLiteral("{0}, {1}"),
                                   {name, m_language.lookup(QStringLiteral("File unavailable"))});
}

QString FileShelfItems::toolTip(int row) const
{
    const QString& name = m_items.at(row).displayName;
    if (!facts(row).unavailable)
        return name;
    // The name is set apart so that in Arabic the line reads right to left around a Latin name.
    return isolatedRun(name) + QStringLiteral(" · ") +
           m_language.lookup(QStringLiteral("File unavailable"));
}

QVariant FileShelfItems::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return m_items[row].displayName;
    case Qt::AccessibleTextRole:
        return label(row);
    case Qt::ToolTipRole:
        return plainToolTip(toolTip(row));
    case unavailableRole:
        return facts(row).unavailable;
    case idRole:
        return m_items[row].id;
    default:
        return {};
    }
}

} // namespace pinwell
