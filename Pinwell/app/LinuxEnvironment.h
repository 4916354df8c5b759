#pragma once

#include "Pinwell/app/AppEnvironment.h"

#include <memory>

namespace pinwell {

// The program's services on a Linux desktop: the X11 workspace, hot keys and window activation,
// AT-SPI accessibility, the freedesktop notification server and file manager, logind and the
// time-date service, XDG desktop entries, the standard user defaults and the system clock.
// Made once in main, before the coordinator, and kept until the program ends.
class LinuxEnvironment {
public:
    LinuxEnvironment();
    ~LinuxEnvironment();
    LinuxEnvironment(const LinuxEnvironment&) = delete;
    LinuxEnvironment& operator=(const LinuxEnvironment&) = delete;

    AppEnvironment environment();

private:
    struct Backends;
    std::unique_ptr<Backends> d;
};

} // namespace pinwell
