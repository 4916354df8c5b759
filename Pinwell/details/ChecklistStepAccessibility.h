#pragma once

class QListView;

namespace pinwell {

class ChecklistStepList;

// Assistive technology reaches each step of `steps` as a check box named after the step's text,
// checked while the step is complete, described by its state ("Not needed this time", "Complete"
// or "Not complete") and the list's hint; its toggle action ticks or unticks the step as a click
// does. The description follows the list's changes for as long as it lives.
void describeChecklistSteps(ChecklistStepList* steps);

} // namespace pinwell
