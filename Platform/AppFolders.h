#pragma once

#include <QString>

namespace pinwell::platform::folders {

// XDG base folders; a relative or empty variable falls back to the default under $HOME.
QString dataHome();   // $XDG_DATA_HOME or ~/.local/share
QString configHome(); // $XDG_CONFIG_HOME or ~/.config
QString cacheHome();  // $XDG_CACHE_HOME or ~/.cache

// The program's own data folder ($XDG_DATA_HOME/Pinwell), created with mode 0700 on first use.
// Empty when it cannot be created.
QString applicationSupport();

// Where the typed user defaults live: $XDG_CONFIG_HOME/Pinwell/defaults.json.
QString defaultsFile();

// The XDG autostart folder ($XDG_CONFIG_HOME/autostart).
QString autostartFolder();

} // namespace pinwell::platform::folders
