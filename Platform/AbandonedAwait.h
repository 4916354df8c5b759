#pragma once

namespace pinwell::platform {

// Thrown out of a co_await whose result can never arrive, because the object that was to deliver
// it is gone. It unwinds the coroutines waiting on that result one after another, each freeing
// its frame as it ends, and is then dropped by the outermost task, which nobody awaits. Nothing
// resumes after such an await; only code that holds waiters of its own catches it, to let them go
// the same way.
struct AbandonedAwait {};

} // namespace pinwell::platform
