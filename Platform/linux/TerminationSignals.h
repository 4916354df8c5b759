#pragma once

namespace pinwell::platform {

// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(), so that the
// application's shut-down runs when the session ends or the user presses Ctrl-C.
// Call once, after the application object exists.
void quitApplicationOnTerminationSignals();

} // namespace pinwell::platform
