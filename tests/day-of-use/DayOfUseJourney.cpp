// A day of use as one journey: a person leaves cues at the windows they work in, switches away
// and back, finishes one from its card, quits and starts the program again, and finds everything
// as it was. Each chapter keeps a real capture of the screen for docs/.
#include "DayChapters.h"

using namespace pinwell::e2e::day;

TEST(DayOfUseJourney, aDayFromTheFirstCueToStartingAgain)
{
    Day day;
    for (const auto& chapter : {
             firstStart,
             openPlaces,
             leaveCues,
             switchAwayAndBack,
             allowPagesAndNotifications,
             leaveChecklistAtWebsite,
             leaveLinkFromComposer,
             leaveFileAtFolder,
             backToTheWebsite,
             backToTheFolder,
             leaveReminders,
             reminderArrives,
             useTheDashboard,
             changeSettings,
             pauseAndResume,
             backUpDeleteAllAndRestore,
             exportMarkdown,
             quitAndStartAgain,
             killDuringASave,
         }) {
        chapter(day);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
