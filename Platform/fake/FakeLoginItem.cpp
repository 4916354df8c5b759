#include "Platform/fake/FakeLoginItem.h"

namespace pinwell::platform {

Status<LoginItemError> FakeLoginItem::setEnabled(bool enabled)
{
    if (m_failure)
        return fail(*m_failure);
    m_enabled = enabled;
    return ok();
}

} // namespace pinwell::platform
