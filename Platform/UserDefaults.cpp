#include "UserDefaults.h"
#include "Platform/JsonDocumentText.h"

#include "Platform/ThreadHandOff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace pinwell::platform {

namespace {

constexpr qint64 maxFileBytes = 16 * 1024 * 1024;
constexpr int fileVersion = 1;

// Each value is stored as an object with one key that names its type: {"bool": true}.
QJsonObject encodeValue(const UserDefaults::Value& value)
{
    return std::visit(
        [](const auto& v) -> QJsonObject {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return {{"bool", v}};
            else if constexpr (std::is_same_v<T, qint64>)
                return {{"int", QString::number(v)}}; // text keeps all 64 bits
            else if constexpr (std::is_same_v<T, double>)
                return {{"double", v}};
            else if constexpr (std::is_same_v<T, QString>)
                return {{"string", v}};
            else if constexpr (std::is_same_v<T, QByteArray>)
                return {{"data", QString::fromLatin1(v.toBase64())}};
            else if constexpr (std::is_same_v<T, QJsonArray>)
                return {{"list", v}};
            else
                return {{"dictionary", v}};
        },
        value);
}

std::optional<UserDefaults::Value> decodeValue(const QJsonValue& json)
{
    if (!json.isObject() || json.toObject().size() != 1)
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QString type = object.begin().key();
    const QJsonValue v = object.begin().value();
    if (type == "bool" && v.isBool())
        return v.toBool();
    if (type == "int" && v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? std::optional<UserDefaults::Value>(n) : std::nullopt;
    }
    if (type == "double" && v.isDouble() && std::isfinite(v.toDouble()))
        return v.toDouble();
    if (type == "string" && v.isString())
        return v.toString();
    if (type == "data" && v.isString()) {
        auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional<UserDefaults::Value>(*decoded) : std::nullopt;
    }
    if (type == "list" && v.isArray())
        return v.toArray();
    if (type == "dictionary" && v.isObject())
        return v.toObject();
    return std::nullopt;
}

} // namespace

UserDefaults::UserDefaults(QString filePath) : m_filePath(std::move(filePath))
{
}

std::unique_ptr<UserDefaults> UserDefaults::openFile(const QString& filePath)
{
    std::unique_ptr<UserDefaults> store(new UserDefaults(filePath));
    store->load();
    return store;
}

std::unique_ptr<UserDefaults> UserDefaults::inMemory()
{
    return std::unique_ptr<UserDefaults>(new UserDefaults(QString()));
}

QByteArray UserDefaults::encode(const std::map<QString, Value>& values)
{
    QJsonObject all;
    for (const auto& [key, value] : values)
        all.insert(key, encodeValue(value));
    const QJsonObject root{{"version", fileVersion}, {"values", all}};
    return jsonDocumentText(QJsonDocument(root), QJsonDocument::Indented);
}

std::optional<std::map<QString, UserDefaults::Value>> UserDefaults::decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    if (root.value("version").toInt(-1) != fileVersion || !root.value("values").isObject())
        return std::nullopt;
    std::map<QString, Value> values;
    const QJsonObject all = root.value("values").toObject();
    for (auto it = all.begin(); it != all.end(); ++it) {
        // One bad entry does not cost the others.
        if (auto value = decodeValue(it.value()))
            values.emplace(it.key(), std::move(*value));
    }
    return values;
}

void UserDefaults::load()
{
    auto bytes = readFileLimited(m_filePath, maxFileBytes);
    if (!bytes) {
        m_loadFailed = bytes.error() != FileReadError::missing;
    } else if (auto values = decode(bytes.value())) {
        m_values = std::move(*values);
    } else {
        m_loadFailed = true;
    }
    m_loadFailedAtLoad = m_loadFailed;
    if (m_loadFailed)
        keepUnreadableCopyLocked();
}

void UserDefaults::keepUnreadableCopyLocked()
{
    if (const auto kept = keepUnreadableCopy(m_filePath)) {
        m_keptCopy = *kept;
        m_loadFailed = false;
    }
}

std::optional<std::pair<QByteArray, quint64>> UserDefaults::snapshotLocked()
{
    const QFileInfo info(m_filePath);
    ensurePrivateFolder(info.absolutePath());
    // What could not be read is replaced only once a copy of it is kept.
    if (m_loadFailed)
        keepUnreadableCopyLocked();
    if (m_loadFailed)
        return std::nullopt;
    return std::pair(encode(m_values), ++m_generation);
}

std::optional<std::optional<FileWriteError>> UserDefaults::writeSnapshot(const QByteArray& bytes,
                                                                         quint64 generation)
{
    QMutexLocker lock(&m_fileMutex);
    if (generation < m_writtenGeneration)
        return std::nullopt; // a later snapshot is on disk already
    auto written = writeFileAtomically(m_filePath, bytes);
    m_writtenGeneration = generation;
    return written ? std::nullopt : std::optional(written.error());
}

bool UserDefaults::recordWriteLocked(const std::optional<FileWriteError>& error, quint64 generation)
{
    if (generation < m_errorGeneration)
        return false;
    const bool wasFailing = m_lastWriteError.has_value();
    m_lastWriteError = error;
    m_errorGeneration = generation;
    return error && !wasFailing;
}

bool UserDefaults::persistLocked()
{
    if (m_filePath.isEmpty())
        return false;
    const auto snapshot = snapshotLocked();
    if (!snapshot)
        return recordWriteLocked(FileWriteError::cannotCreate, m_generation);
    const auto& [bytes, generation] = *snapshot;
    if (const auto result = writeSnapshot(bytes, generation))
        return recordWriteLocked(*result, generation);
    return false;
}

bool UserDefaults::persistOrHoldLocked()
{
    if (m_holds > 0) {
        m_heldChanges = true;
        return false;
    }
    return persistLocked();
}

void UserDefaults::holdWrites()
{
    QMutexLocker lock(&m_mutex);
    ++m_holds;
}

bool UserDefaults::releaseLocked()
{
    if (m_holds == 0 || --m_holds > 0 || !m_heldChanges)
        return false;
    m_heldChanges = false;
    return true;
}

void UserDefaults::releaseWrites()
{
    bool failed = false;
    {
        QMutexLocker lock(&m_mutex);
        if (releaseLocked())
            failed = persistLocked();
    }
    if (failed)
        emit writeFailed();
}

void UserDefaults::releaseWritesInBackground()
{
    bool failed = false;
    {
        QMutexLocker lock(&m_mutex);
        if (!releaseLocked() || m_filePath.isEmpty())
            return;
        std::optional<std::pair<QByteArray, quint64>> snapshot = snapshotLocked();
        if (!snapshot) {
            failed = recordWriteLocked(FileWriteError::cannotCreate, m_generation);
        } else {
            const quint64 generation = snapshot->second;
            if (!m_writer) {
                m_writer = std::make_unique<QThreadPool>();
                m_writer->setMaxThreadCount(1);
            }
            startOn(*m_writer, [this, bytes = std::move(snapshot->first), generation] {
                const auto result = writeSnapshot(bytes, generation);
                if (!result)
                    return;
                bool firstFailure = false;
                {
                    QMutexLocker lock(&m_mutex);
                    firstFailure = recordWriteLocked(*result, generation);
                }
                if (firstFailure)
                    emit writeFailed();
            });
        }
    }
    if (failed)
        emit writeFailed();
}

bool UserDefaults::writesHeld() const
{
    QMutexLocker lock(&m_mutex);
    return m_holds > 0;
}

UserDefaults::~UserDefaults()
{
    if (m_writer)
        waitForJobs(*m_writer);
    QMutexLocker lock(&m_mutex);
    if (m_heldChanges)
        persistLocked(); // nobody is left to be told of a failure
}

template <typename T> std::optional<T> UserDefaults::get(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second))
        return *v;
    return std::nullopt;
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    return get<bool>(key);
}
std::optional<qint64> UserDefaults::intValue(const QString& key) const
{
    return get<qint64>(key);
}
std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    return get<QString>(key);
}
std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    return get<QByteArray>(key);
}
std::optional<QJsonArray> UserDefaults::listValue(const QString& key) const
{
    return get<QJsonArray>(key);
}
std::optional<QJsonObject> UserDefaults::dictionaryValue(const QString& key) const
{
    return get<QJsonObject>(key);
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    if (auto d = get<double>(key))
        return d;
    if (auto i = get<qint64>(key))
        return double(*i);
    return std::nullopt;
}

std::optional<QStringList> UserDefaults::stringListValue(const QString& key) const
{
    auto list = listValue(key);
    if (!list)
        return std::nullopt;
    QStringList texts;
    for (const auto& item : *list) {
        if (!item.isString())
            return std::nullopt;
        texts.append(item.toString());
    }
    return texts;
}

std::optional<UserDefaults::Value> UserDefaults::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_values.find(key);
    return it == m_values.end() ? std::nullopt : std::optional<Value>(it->second);
}

bool UserDefaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.count(key) > 0;
}

void UserDefaults::setStringList(const QString& key, const QStringList& value)
{
    set(key, QJsonArray::fromStringList(value));
}

void UserDefaults::set(const QString& key, const Value& value)
{
    if (const double* d = std::get_if<double>(&value); d && !std::isfinite(*d))
        return; // JSON cannot hold it, and no caller means it
    bool failed = false;
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_values.find(key);
        if (it != m_values.end() && it->second == value)
            return;
        m_values[key] = value;
        failed = persistOrHoldLocked();
    }
    emit changed(key);
    if (failed)
        emit writeFailed();
}

void UserDefaults::remove(const QString& key)
{
    bool failed = false;
    {
        QMutexLocker lock(&m_mutex);
        if (m_values.erase(key) == 0)
            return;
        failed = persistOrHoldLocked();
    }
    emit changed(key);
    if (failed)
        emit writeFailed();
}

std::optional<QString> UserDefaults::keptUnreadableCopy() const
{
    QMutexLocker lock(&m_mutex);
    return m_keptCopy;
}

std::optional<FileWriteError> UserDefaults::lastWriteError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastWriteError;
}

} // namespace pinwell::platform
