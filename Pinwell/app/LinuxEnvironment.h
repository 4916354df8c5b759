#pragma once

#include "Pinwell/app/AppEnvironment.h"

#include <memory>

namespace pinwell {

// The program's services on a Linux desktop: the X11 workspace, hot keys and window activation,
// AT-SPI accessibility, the freedesktop notification server and file manager, logind and the
// time-date service, XDG desktop entries and the system clock, with the user defaults and the
// language store main made over them. Made once in main, before the coordinator, and kept until
// the program ends; `defaults` and `language` must outlive it.
class LinuxEnvironment {
public:
    LinuxEnvironment(platform::UserDefaults& defaults, LanguageStore& language);
    ~LinuxEnvironment();
    LinuxEnvironment(const LinuxEnvironment&) = delete;
    LinuxEnvironment& operator=(const LinuxEnvironment&) = delete;

    AppEnvironment environment();

private:
    struct Backends;
    std::unique_ptr<Backends> d;
};

} // namespace pinwell
