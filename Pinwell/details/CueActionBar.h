#pragma once

#include "Pinwell/details/DetailsServices.h"
#include "Pinwell/model/Continuation.h"

class QMenu;
class QWidget;

namespace pinwell {

// The everyday actions at the foot of a cue: "Done" (a button, or the word for a done cue), the
// "Do Later" menu with its four return times, the date the cue is set aside until while that
// lies ahead, and a progress indicator labelled "Updating cue" while the cue is busy. Built anew
// from the controller's state; every action goes through the controller.
QWidget* cueActionBar(const Continuation& cue, const DetailsServices& services,
                      const QTimeZone& timeZone);

// The four return times ("In 10 Minutes", "In 30 Minutes", "In 1 Hour", "Tomorrow Morning"),
// each setting the cue aside until then.
QMenu* doLaterMenu(QWidget* parent, const QUuid& cueID, const DetailsServices& services,
                   const QTimeZone& timeZone);

// A small spinning indicator with an accessible label.
QWidget* busyIndicator(const QString& label, QWidget* parent);

} // namespace pinwell
