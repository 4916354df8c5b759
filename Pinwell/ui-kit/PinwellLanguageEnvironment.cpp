#include "Pinwell/ui-kit/PinwellLanguageEnvironment.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace pinwell {

namespace {

void setMenuDirection(QMenu* menu, Qt::LayoutDirection direction)
{
    menu->setLayoutDirection(direction);
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (QMenu* submenu = action->menu())
            setMenuDirection(submenu, direction);
    }
}

} // namespace

PinwellLanguageEnvironment* PinwellLanguageEnvironment::apply(QWidget* root,
                                                              const LanguageStore& store)
{
    return new PinwellLanguageEnvironment(root, store);
}

PinwellLanguageEnvironment::PinwellLanguageEnvironment(QWidget* root, const LanguageStore& store)
    : QObject(root), m_root(root), m_store(store)
{
    connect(&store, &LanguageStore::selectionChanged, this, &PinwellLanguageEnvironment::refresh);
    refresh();
}

void PinwellLanguageEnvironment::refresh()
{
    if (!m_root)
        return;
    m_root->setLocale(m_store.locale());
    m_root->setLayoutDirection(m_store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

void applyLanguageLayoutDirection(QMenu* menu, const LanguageStore& store)
{
    if (menu)
        setMenuDirection(menu, store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace pinwell
