// The chapters of the day, in the order a person lives them. Each leaves `Day` as the next expects.
#pragma once

#include "Day.h"

namespace pinwell::e2e::day {

void firstStart(Day& day);
void openPlaces(Day& day);
void leaveCues(Day& day);
void switchAwayAndBack(Day& day);
void allowPagesAndNotifications(Day& day);
void leaveChecklistAtWebsite(Day& day);
void leaveLinkFromComposer(Day& day);
void leaveFileAtFolder(Day& day);
void leaveReminders(Day& day);
void backToTheWebsite(Day& day);
void backToTheFolder(Day& day);
void reminderArrives(Day& day);
void changeSettings(Day& day);
void pauseAndResume(Day& day);
void backUpDeleteAllAndRestore(Day& day);
void exportMarkdown(Day& day);
void quitAndStartAgain(Day& day);
void killDuringASave(Day& day);

} // namespace pinwell::e2e::day
