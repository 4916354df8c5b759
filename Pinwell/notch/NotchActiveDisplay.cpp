/*
 * Stores the active display's id and announces real changes.
 */
#include "Pinwell/notch/NotchActiveDisplay.h"

namespace pinwell {

void NotchActiveDisplay::setActiveID(const std::optional<QString>& id)
{
    if (id == m_activeID)
        return;
    // Stored before the signal, since slots read `activeID()` straight away.
    m_activeID = id;
    emit activeIDChanged();
}

} // namespace pinwell
