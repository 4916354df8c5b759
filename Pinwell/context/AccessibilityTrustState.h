#pragma once

#include <QObject>
#include <functional>

namespace pinwell {

// Whether the program may read other applications through accessibility, as an observable value.
// Nothing pushes changes: the value changes only when someone calls `refresh`.
class AccessibilityTrustState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTrusted READ isTrusted NOTIFY isTrustedChanged)
public:
    // Reads trust now, to start `isTrusted`.
    explicit AccessibilityTrustState(std::function<bool()> readTrust, QObject* parent = nullptr);

    bool isTrusted() const { return m_isTrusted; }
    // Reads trust; publishes it when it changed. Answers the value read.
    bool refresh();

signals:
    void isTrustedChanged(bool isTrusted);

private:
    std::function<bool()> m_readTrust;
    bool m_isTrusted = false;
};

} // namespace pinwell
