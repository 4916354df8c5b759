#pragma once

#include "Platform/AtomicFile.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace pinwell::platform {

// A typed key-value store for preferences and small feature state.
//
// Each value keeps its type (Bool, integer, double, text, data, list, dictionary); reading a key
// as another type gives nothing, except that an integer reads as a double. A file-backed store
// rewrites its file atomically on every change. A file that cannot be read leaves the store empty
// and is left in place; a copy of it is kept beside it at once as "<name>.unreadable" (or
// "<name>.unreadable.1" and on, so that no earlier copy is lost), and no change replaces the file
// unless that copy exists.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    using Value = std::variant<bool, qint64, double, QString, QByteArray, QJsonArray, QJsonObject>;

    // A store kept in `filePath` (loaded now; a missing file is an empty store).
    static std::unique_ptr<UserDefaults> openFile(const QString& filePath);
    // A store that lives in memory only (tests and previews).
    static std::unique_ptr<UserDefaults> inMemory();
    ~UserDefaults() override;

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> intValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QJsonArray> listValue(const QString& key) const;
    std::optional<QStringList> stringListValue(const QString& key) const; // a list of texts only
    std::optional<QJsonObject> dictionaryValue(const QString& key) const;
    std::optional<Value> value(const QString& key) const;
    bool contains(const QString& key) const;

    void setBool(const QString& key, bool value) { set(key, value); }
    void setInt(const QString& key, qint64 value) { set(key, value); }
    void setDouble(const QString& key, double value) { set(key, value); }
    void setString(const QString& key, const QString& value) { set(key, value); }
    void setData(const QString& key, const QByteArray& value) { set(key, value); }
    void setList(const QString& key, const QJsonArray& value) { set(key, value); }
    void setStringList(const QString& key, const QStringList& value);
    void setDictionary(const QString& key, const QJsonObject& value) { set(key, value); }
    void set(const QString& key, const Value& value);
    void remove(const QString& key);

    QString filePath() const { return m_filePath; }
    // True when the file existed at load but could not be read.
    bool loadFailed() const { return m_loadFailedAtLoad; }
    // Where the copy of a file that could not be read is kept; none while there is no copy.
    std::optional<QString> keptUnreadableCopy() const;
    // The error of the most recent write, if it failed.
    std::optional<FileWriteError> lastWriteError() const;

    // Holds back the file writes of later changes (the values themselves change at once) until
    // every hold is released; the file is then written once if anything changed. A store
    // destroyed while held writes what it holds. For settings that change many times a second.
    void holdWrites();
    void releaseWrites();
    // The same, with the file written on a thread of the store's own, so that a caller on the
    // main thread never waits for the disk; later writes never land before it. The store waits
    // for it when it ends.
    void releaseWritesInBackground();
    bool writesHeld() const;

    // The JSON form of the file, and its reading; public for tests and tools.
    static QByteArray encode(const std::map<QString, Value>& values);
    static std::optional<std::map<QString, Value>> decode(const QByteArray& bytes);

signals:
    void changed(const QString& key);
    // A change could not be written after the writes before it succeeded (or after the start).
    // Emitted on the thread of the write; the values stay changed in memory.
    void writeFailed();

private:
    explicit UserDefaults(QString filePath);
    void load();
    // True when the write failed where the one before it had not.
    bool persistLocked();
    bool persistOrHoldLocked();
    bool recordWriteLocked(const std::optional<FileWriteError>& error, quint64 generation);
    // The file's bytes as the values stand, numbered; the folder made and an unreadable file
    // kept first.
    std::optional<std::pair<QByteArray, quint64>> snapshotLocked();
    void keepUnreadableCopyLocked();
    // Writes a snapshot unless a later one was written already.
    std::optional<std::optional<FileWriteError>> writeSnapshot(const QByteArray& bytes,
                                                               quint64 generation);
    bool releaseLocked();
    template <typename T> std::optional<T> get(const QString& key) const;

    mutable QMutex m_mutex;
    QString m_filePath;
    std::map<QString, Value> m_values;
    bool m_loadFailed = false; // and the copy of the file is not kept yet
    bool m_loadFailedAtLoad = false;
    std::optional<QString> m_keptCopy;
    std::optional<FileWriteError> m_lastWriteError;
    int m_holds = 0;
    bool m_heldChanges = false;
    quint64 m_generation = 0;      // the last snapshot taken
    quint64 m_errorGeneration = 0; // the snapshot whose write set m_lastWriteError
    QMutex m_fileMutex; // one write of the file at a time; taken after m_mutex, never before
    quint64 m_writtenGeneration = 0; // under m_fileMutex
    std::unique_ptr<QThreadPool> m_writer;
};

} // namespace pinwell::platform
