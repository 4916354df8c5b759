#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The small values the preferences keep: excluded applications, the notch's display choice and
// sizes, the appearance derived from two settings and the dashboard's sort order.
namespace pinwell {

// One application excluded from cues; identified by `applicationId`.
struct IgnoredApplication {
    QString applicationId;
    QString name;
    QString path;

    bool operator==(const IgnoredApplication&) const = default;
};

QJsonObject toJson(const IgnoredApplication& application);
// All three keys required as text.
std::optional<IgnoredApplication> ignoredApplicationFromJson(const QJsonValue& value);
QByteArray encodeIgnoredApplications(const QList<IgnoredApplication>& list);
// Nothing when any entry fails: the whole list is then unreadable.
std::optional<QList<IgnoredApplication>> decodeIgnoredApplications(const QByteArray& data);

enum class NotchDisplayMode { main, external, all };
enum class NotchSize { compact, standard, spacious, extraWide };
enum class IdleNotchSize { compact, standard };
enum class PinwellAppearance { visible, autoHide, trayOnly };
enum class DashboardSortOrder { newest, oldest };

QString rawValue(NotchDisplayMode mode);
QString rawValue(NotchSize size);
QString rawValue(IdleNotchSize size);
// The English label, which is also the raw value.
QString rawValue(PinwellAppearance appearance);
QString rawValue(DashboardSortOrder order);

// Exact readings of raw values: letter case counts, anything else gives nothing.
std::optional<NotchDisplayMode> notchDisplayModeFromRawValue(const QString& raw);
std::optional<NotchSize> notchSizeFromRawValue(const QString& raw);
std::optional<IdleNotchSize> idleNotchSizeFromRawValue(const QString& raw);
std::optional<PinwellAppearance> pinwellAppearanceFromRawValue(const QString& raw);
std::optional<DashboardSortOrder> dashboardSortOrderFromRawValue(const QString& raw);

// The notch sizes of one display other than the built-in one.
struct ExternalNotchSizing {
    IdleNotchSize idle = IdleNotchSize::compact;
    NotchSize composer = NotchSize::compact;

    bool operator==(const ExternalNotchSizing&) const = default;
};

// Display identifier to sizes.
using ExternalNotchSizingMap = QMap<QString, ExternalNotchSizing>;

QJsonObject toJson(const ExternalNotchSizing& sizing);
std::optional<ExternalNotchSizing> externalNotchSizingFromJson(const QJsonValue& value);
QByteArray encodeExternalNotchSizing(const ExternalNotchSizingMap& map);
// Nothing when the data is not a JSON object or any entry fails.
std::optional<ExternalNotchSizingMap> decodeExternalNotchSizing(const QByteArray& data);

} // namespace pinwell
