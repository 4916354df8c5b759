#pragma once

namespace eavesly {

// The three phases of a surface.
enum class NotchPhase {
    collapsed, // the idle strip around the cutout (or the idle pill)
    expanded,  // the full surface with the client's content
    peeking,   // a slightly taller strip that shows something briefly
};

// Why a surface expanded. `click` makes the panel take keyboard focus; the others only raise it.
enum class NotchExpandReason { click, hover, programmatic, launch };

} // namespace eavesly
