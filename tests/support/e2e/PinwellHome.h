#pragma once

#include <QByteArray>
#include <QString>

namespace pinwell::e2e {

// The private home folder of a test's desktop and where the program keeps its files in it.
class PinwellHome {
public:
    explicit PinwellHome(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    QString dataHome() const { return m_path + "/.local/share"; } // XDG_DATA_HOME
    QString configHome() const { return m_path + "/.config"; }    // XDG_CONFIG_HOME
    QString cacheHome() const { return m_path + "/.cache"; }      // XDG_CACHE_HOME

    QString dataFolder() const { return dataHome() + "/Pinwell"; }
    QString cueFile() const { return dataFolder() + "/continuations-v1.json"; }
    QString integrationSnapshot() const { return dataFolder() + "/Integrations/cues-v1.json"; }
    QString placeTrail() const { return dataFolder() + "/Integrations/trail-v1.json"; }
    QString settingsFile() const { return configHome() + "/Pinwell/defaults.json"; }

    // A file's bytes; empty when it does not exist.
    static QByteArray read(const QString& file);
    // Writes a fixture before the program starts (folders are made as needed).
    static bool write(const QString& file, const QByteArray& bytes);

private:
    QString m_path;
};

} // namespace pinwell::e2e
