#include "Pinwell/languages/PinwellLanguageEnvironment.h"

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
                                                              SandboxLanguageStore& store)
{
    return new PinwellLanguageEnvironment(root, store);
}

PinwellLanguageEnvironment::PinwellLanguageEnvironment(QWidget* root, SandboxLanguageStore& store)
    : QObject(root), m_root(root), m_store(store)
{
    connect(&store, &SandboxLanguageStore::selectionChanged, this,
            &PinwellLanguageEnvironment::refresh);
    refresh();
}

void PinwellLanguageEnvironment::refresh()
{
    if (!m_root)
        return;
    m_root->setLocale(m_store.locale());
    m_root->setLayoutDirection(m_store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

void applyLanguageLayoutDirection(QMenu* menu, const SandboxLanguageStore& store)
{
    if (menu)
        setMenuDirection(menu, store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace pinwell
