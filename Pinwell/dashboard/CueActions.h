#pragma once

#include <QUuid>
#include <functional>

class QMenu;
class QWidget;

namespace pinwell {

class LanguageStore;

// What choosing and deleting a cue do; set by the dashboard.
struct CueActions {
    std::function<void(const QUuid&)> select;
    std::function<void(const QUuid&)> remove;
};

// The menu of a card or a row: open ("Details", or "Preview" for a deleted cue) and delete
// ("Delete Cue", or "Delete permanently").
QMenu* cueActionsMenu(QWidget* parent, const LanguageStore& language, bool deleted,
                      const QUuid& cueID, const CueActions& actions);

} // namespace pinwell
