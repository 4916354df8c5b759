#pragma once

#include "Platform/Actor.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

class PlaceIconCaching {
public:
    virtual ~PlaceIconCaching() = default;
    virtual QCoro::Task<std::optional<QByteArray>> iconData(QString key) = 0;
    virtual QCoro::Task<void> storeIconData(QByteArray data, QString key) = 0;
};

// Site icons on disk, one file "<key>.icon" per host holding the icon bytes and nothing else.
// Reads and writes run one at a time on a worker thread; failures are silent.
class PlaceIconCache final : public PlaceIconCaching {
public:
    static constexpr qsizetype maxIconBytes = 32'768;

    // The folder "PlaceIcons" in the program's data folder; not created until the first store.
    PlaceIconCache();
    explicit PlaceIconCache(QString directory);

    const QString& directory() const { return m_directory; }

    // Nothing when the key is not usable as a file name (or there is no data folder).
    std::optional<QString> fileURL(const QString& key) const;

    QCoro::Task<std::optional<QByteArray>> iconData(QString key) override;
    QCoro::Task<void> storeIconData(QByteArray data, QString key) override;

    static bool isUsableKey(const QString& key);

private:
    QString m_directory;
    platform::Actor m_actor;
};

} // namespace pinwell
