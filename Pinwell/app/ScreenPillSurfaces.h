#pragma once

#include "Pinwell/app/PillSurfaces.h"

namespace pinwell::platform {
class Clock;
class FileBookmarks;
class KeyboardHold;
class SystemEvents;
class Workspace;
} // namespace pinwell::platform

namespace pinwell {

class LanguageStore;

// The factory of the pill the program shows: one pill per chosen display, following the
// desktop's screens, wake and application switches, timed by `clock`. `files` (read off the main
// thread for the files the pill lists) and `keyboardHold` (the keys typed while a pill waits for
// the keyboard) must outlive the factory.
std::unique_ptr<PillSurfacesFactory>
makeScreenPillSurfacesFactory(LanguageStore& language, platform::Workspace& workspace,
                              platform::SystemEvents& systemEvents, platform::Clock& clock,
                              const platform::FileBookmarks& files,
                              platform::KeyboardHold& keyboardHold);

} // namespace pinwell
