// The first start of the day.
#include "DayChapters.h"

namespace pinwell::e2e::day {

// The desktop, and the program after a finished getting started.
void firstStart(Day& day)
{
    ASSERT_TRUE(day.desktop.start({.compositor = Compositor::xcompmgr}));
    writeFinishedOnboarding(day.home());
    paintDesktop(day.desktop.x());
    ASSERT_TRUE(day.startProgram());
}

} // namespace pinwell::e2e::day
