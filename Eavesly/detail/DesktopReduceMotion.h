#pragma once

#include "Eavesly/ReduceMotion.h"

#include <QDBusVariant>
#include <QObject>
#include <optional>

namespace eavesly::detail {

// Reads the desktop's "enable-animations" setting through the settings portal once and then
// follows its change signal, so every query answers the current setting without a round trip.
// Without a portal, motion is not reduced.
class DesktopReduceMotion final : public QObject, public ReduceMotionSource {
    Q_OBJECT
public:
    DesktopReduceMotion();
    bool shouldReduceMotion() const override;

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    bool m_reduce = false;
};

} // namespace eavesly::detail
