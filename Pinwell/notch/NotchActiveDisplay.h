#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace pinwell {

// The display whose pill shows content. Views follow `activeIDChanged`, emitted only when the
// value changes (two absent values are equal).
class NotchActiveDisplay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString>& activeID() const { return m_activeID; }
    void setActiveID(const std::optional<QString>& id);

signals:
    void activeIDChanged();

private:
    std::optional<QString> m_activeID;
};

} // namespace pinwell
