#pragma once

#include <QUuid>
#include <functional>

class QMenu;
class QWidget;

namespace pinwell {

class LanguageStore;

// What choosing, opening in full and deleting a cue do; set by the dashboard.
struct CueActions {
    std::function<void(const QUuid&)> select;
    std::function<void(const QUuid&)> remove;
    // The cue's details over the dashboard; none: "Details" chooses the cue as a click does.
    std::function<void(const QUuid&)> details;
};

// The menu of a card or a row: "Details", which shows the cue in full, or for a deleted cue
// "Preview", which chooses it; and delete ("Delete Cue", or "Delete permanently").
QMenu* cueActionsMenu(QWidget* parent, const LanguageStore& language, bool deleted,
                      const QUuid& cueID, const CueActions& actions);

} // namespace pinwell
