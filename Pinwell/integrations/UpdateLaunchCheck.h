#pragma once

namespace pinwell {

// Once per launch: set when the launch start has run, never cleared.
struct UpdateLaunchCheck {
    bool started = false;
};

} // namespace pinwell
