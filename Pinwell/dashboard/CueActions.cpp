/*
 * Builds a popup menu of two actions for one cue, worded by whether the cue is deleted, and sends
 * the choice to the caller's callbacks.
 */
#include "Pinwell/dashboard/CueActions.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"

#include <QMenu>

namespace pinwell {

QMenu* cueActionsMenu(QWidget* parent, const LanguageStore& language, bool deleted,
                      const QUuid& cueID, const CueActions& actions)
{
    auto* menu = new QMenu(parent);
    applyPinwellMenuStyle(menu, language);
    // The menu deletes itself on closing, so a caller must not use the pointer after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto lookup = [&](const char* english) {
        return language.lookup(QString::fromUtf8(english));
    };
    QObject::connect(menu->addAction(lookup(deleted ? "Preview" : "Details")), &QAction::triggered,
                     menu, [actions, cueID, deleted] {
                         // Only details may be left empty; select and remove are called unchecked,
                         // and an empty std::function throws.
                         if (!deleted && actions.details)
                             actions.details(cueID);
                         else
                             actions.select(cueID);
                     });
    menu->addSeparator();
    QObject::connect(menu->addAction(lookup(deleted ? "Delete permanently" : "Delete Cue")),
                     &QAction::triggered, menu, [actions, cueID] { actions.remove(cueID); });
    return menu;
}

} // namespace pinwell
