#include "Pinwell/ui-kit/ControlAccessibility.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cmath>

namespace pinwell {

namespace {

constexpr char popupProperty[] = "pinwellAccessiblePopup";
constexpr char openerProperty[] = "pinwellAccessibleOpener";

QWidget* widgetProperty(const QWidget* widget, const char* name)
{
    return qobject_cast<QWidget*>(widget->property(name).value<QObject*>());
}

// The pop-up a control opened, while it is shown.
QWidget* shownPopup(const QWidget* opener)
{
    QWidget* popup = widgetProperty(opener, popupProperty);
    return popup && popup->isVisible() ? popup : nullptr;
}

// A pop-up window read as the child of the control that opened it.
class OpenedPopupInterface final : public QAccessibleWidget {
public:
    explicit OpenedPopupInterface(QWidget* popup) : QAccessibleWidget(popup, QAccessible::Window) {}

    QAccessibleInterface* parent() const override
    {
        if (QWidget* opener = widgetProperty(widget(), openerProperty))
            return QAccessible::queryAccessibleInterface(opener);
        return QAccessibleWidget::parent();
    }
};

// Tells assistive technology that the opener's children changed as its pop-up shows or hides.
class PopupWatch final : public QObject {
public:
    PopupWatch(QWidget* opener, QWidget* popup) : QObject(popup), m_opener(opener)
    {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && m_opener &&
            QAccessible::isActive()) {
            QAccessibleEvent reorder(m_opener, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
        }
        return false;
    }

private:
    QPointer<QWidget> m_opener;
};

// The value text of a control and its own description, in that order, without saying either
// twice, joined as `language` joins a name and its detail. The value goes here because the
// session's accessibility bus carries a widget's description but not its value text.
QString describedValue(const QString& value, const QString& description,
                       const LanguageStore* language)
{
    if (value.isEmpty() || value == description)
        return description;
    if (description.isEmpty())
        return value;
    if (!language)
        return value + QStringLiteral(", ") + description;
    return language->lookupFilled(QStringLiteral("{0}, {1}"), {value, description});
}

class ControlInterface final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ControlInterface(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole()), m_control(control)
    {
    }

    QAccessible::Role role() const override { return m_control->accessibleRole(); }

    // The pop-up the control opened follows its own children.
    int childCount() const override
    {
        return QAccessibleWidget::childCount() + (shownPopup(widget()) ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override
    {
        QWidget* popup = shownPopup(widget());
        if (popup && index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(popup);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QWidget* popup = shownPopup(widget());
        if (popup && child && child->object() == popup)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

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
        case QAccessible::Description:
            return describedValue(m_control->accessibleValue(), ownDescription(),
                                  m_control->accessibleLanguage());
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

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && range())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override
    {
        return rangeField(&AccessibleControl::Range::current);
    }
    QVariant minimumValue() const override
    {
        return rangeField(&AccessibleControl::Range::minimum);
    }
    QVariant maximumValue() const override
    {
        return rangeField(&AccessibleControl::Range::maximum);
    }
    QVariant minimumStepSize() const override
    {
        return rangeField(&AccessibleControl::Range::step);
    }

    void setCurrentValue(const QVariant& value) override
    {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (isNumber && std::isfinite(number) && widget()->isEnabled() && range())
            m_control->setAccessibleCurrent(number);
    }

private:
    // The toolkit takes the tooltip for the description when there is none; a tooltip that only
    // repeats the name would have the name said twice.
    QString ownDescription() const
    {
        const QString description = QAccessibleWidget::text(QAccessible::Description);
        return description == text(QAccessible::Name) ? QString() : description;
    }

    std::optional<AccessibleControl::Range> range() const
    {
        if (m_control->accessibleHidden())
            return std::nullopt;
        return m_control->accessibleRange();
    }

    QVariant rangeField(double AccessibleControl::Range::*field) const
    {
        const std::optional<AccessibleControl::Range> range = this->range();
        return range ? QVariant((*range).*field) : QVariant();
    }

    AccessibleControl* m_control;
};

QAccessibleInterface* controlFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widgetProperty(widget, openerProperty))
        return new OpenedPopupInterface(widget);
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

void adoptControlAccessibility(QWidget* control)
{
    installControlAccessibility();
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(control);
    if (described && !dynamic_cast<ControlInterface*>(described))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
}

void setAccessiblePopup(QWidget* opener, QWidget* popup)
{
    installControlAccessibility();
    opener->setProperty(popupProperty, QVariant::fromValue<QObject*>(popup));
    popup->setProperty(openerProperty, QVariant::fromValue<QObject*>(opener));
    // Whichever goes first takes the link with it.
    QObject::connect(popup, &QObject::destroyed, opener,
                     [opener] { opener->setProperty(popupProperty, QVariant()); });
    QObject::connect(opener, &QObject::destroyed, popup,
                     [popup] { popup->setProperty(openerProperty, QVariant()); });
    new PopupWatch(opener, popup);
    // Described as a pop-up from now on, not as the toolkit's window.
    if (QAccessibleInterface* described = QAccessible::queryAccessibleInterface(popup);
        described && !dynamic_cast<OpenedPopupInterface*>(described))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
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
