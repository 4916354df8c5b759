#include "Pinwell/context/AccessibilityTrustState.h"

#include "Platform/linux/AtspiAccessibility.h"

namespace pinwell {

AccessibilityTrustState::AccessibilityTrustState(std::function<bool()> readTrust, QObject* parent)
    : QObject(parent), m_readTrust(std::move(readTrust)), m_isTrusted(m_readTrust())
{
}

AccessibilityTrustState& AccessibilityTrustState::shared()
{
    // Both live for the whole run of the program.
    static auto* accessibility = new platform::AtspiAccessibility();
    static auto* state = new AccessibilityTrustState([] { return accessibility->isTrusted(); });
    return *state;
}

bool AccessibilityTrustState::refresh()
{
    const bool trusted = m_readTrust();
    if (trusted != m_isTrusted) {
        m_isTrusted = trusted;
        emit isTrustedChanged(trusted);
    }
    return trusted;
}

} // namespace pinwell
