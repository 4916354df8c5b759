#include "Pinwell/ui-kit/MenuItemDescription.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStyle>

namespace pinwell {

namespace {

constexpr const char* descriptionProperty = "pinwellMenuItemDescription";
constexpr const char* keysProperty = "pinwellMenuItemKeys";

// The marks that set a run's direction: they order the words on screen and say nothing.
bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

// A menu item as the toolkit describes it, with its description added.
class DescribedMenuItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit DescribedMenuItem(QAction* action) : m_action(action) {}

    bool isValid() const override { return m_action && menu(); }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(menu());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!m_action)
            return {};
        switch (kind) {
        case QAccessible::Name: {
            QString name = m_action->text();
            // A doubled "&" is an ampersand; a single one marks the mnemonic.
            name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            name.remove(QLatin1Char('&'));
            name.removeIf(isDirectionMark);
            return name.replace(QChar(1), QLatin1Char('&'));
        }
        case QAccessible::Description:
            return m_action->property(descriptionProperty).toString();
        case QAccessible::Accelerator: {
            const QVariant keys = m_action->property(keysProperty);
            return keys.isValid() ? keys.toString() : m_action->shortcut().toString();
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        QMenu* owner = menu();
        if (!owner || !m_action)
            return {};
        return owner->actionGeometry(m_action).translated(owner->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        QMenu* owner = menu();
        if (!m_action || !owner)
            return state;
        if (!owner->isVisible() || !m_action->isVisible())
            state.invisible = true;
        if (owner->activeAction() == m_action)
            state.focused = true;
        if (owner->style()->styleHint(QStyle::SH_Menu_MouseTracking))
            state.hotTracked = true;
        if (m_action->isSeparator() || !m_action->isEnabled())
            state.disabled = true;
        if (m_action->isCheckable())
            state.checkable = true;
        if (m_action->isChecked())
            state.checked = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_action || m_action->isSeparator())
            return {};
        return {pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (m_action && m_action->isEnabled() && name == pressAction())
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* menu() const
    {
        if (!m_action)
            return nullptr;
        for (QObject* owner : m_action->associatedObjects())
            if (auto* shown = qobject_cast<QMenu*>(owner))
                return shown;
        return nullptr;
    }

    QPointer<QAction> m_action;
};

QAccessibleInterface* describedMenuItemFactory(const QString& className, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (className != QStringLiteral("QAction") || !action ||
        (!action->property(descriptionProperty).isValid() &&
         !action->property(keysProperty).isValid()))
        return nullptr;
    return new DescribedMenuItem(action);
}

void installDescribedMenuItems()
{
    static const bool installed = [] {
        QAccessible::installFactory(describedMenuItemFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

void setMenuItemDescription(QAction* action, const QString& description)
{
    installDescribedMenuItems();
    action->setProperty(descriptionProperty, description);
}

void setMenuItemKeysText(QAction* action, const QString& keys)
{
    installDescribedMenuItems();
    action->setProperty(keysProperty, keys);
}

} // namespace pinwell
