#include "Pinwell/context/AccessibilityTrustState.h"

namespace pinwell {

AccessibilityTrustState::AccessibilityTrustState(std::function<bool()> readTrust, QObject* parent)
    : QObject(parent), m_readTrust(std::move(readTrust)), m_isTrusted(m_readTrust())
{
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
