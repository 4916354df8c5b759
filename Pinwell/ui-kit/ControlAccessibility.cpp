#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace pinwell {

namespace {

class ControlInterface final : public QAccessibleWidget {
public:
    ControlInterface(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole()), m_control(control)
    {
    }

    QAccessible::Role role() const override { return m_control->accessibleRole(); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (m_control->accessibleHidden())
            state.invisible = true;
        if (const std::optional<bool> checked = m_control->accessibleChecked()) {
            state.checkable = true;
            state.checked = *checked;
        }
        if (const std::optional<bool> selected = m_control->accessibleSelected()) {
            state.selectable = true;
            state.selected = *selected;
        }
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (m_control->accessibleHidden())
            return {};
        switch (kind) {
        case QAccessible::Name:
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            return m_control->accessibleLabel();
        case QAccessible::Value:
            return m_control->accessibleValue();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QStringList actionNames() const override
    {
        if (m_control->accessibleHidden())
            return {};
        if (!m_control->accessiblePressable())
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction() && widget()->isEnabled() && m_control->accessiblePressable())
            m_control->accessiblePress();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    AccessibleControl* m_control;
};

QAccessibleInterface* controlFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* control = dynamic_cast<AccessibleControl*>(object);
    if (!widget || !control)
        return nullptr;
    return new ControlInterface(widget, control);
}

} // namespace

void installControlAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    (void)installed;
}

void announceSelectionChange(QObject* control)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace pinwell
