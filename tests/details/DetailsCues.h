/*
 * Builds checklist items for tests in one call; a step given no skipped value leaves it unset,
 * which differs from false.
 */
#pragma once

#include "Pinwell/model/ChecklistItem.h"

#include <optional>

namespace pinwell::test::details {

// A step of a checklist.
inline ChecklistItem step(const QString& text, bool complete = false,
                          std::optional<bool> skipped = {})
{
    ChecklistItem item;
    item.text = text;
    item.isComplete = complete;
    item.skipped = skipped;
    return item;
}

} // namespace pinwell::test::details
