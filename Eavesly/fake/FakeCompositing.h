#pragma once

#include "Eavesly/Compositing.h"

namespace eavesly {

// A compositing manager that a test starts and stops; running unless told otherwise.
class FakeCompositing final : public Compositing {
public:
    bool isActive() const override { return m_active; }
    void setActive(bool active)
    {
        m_active = active;
        emit activeChanged(active);
    }

private:
    bool m_active = true;
};

} // namespace eavesly
