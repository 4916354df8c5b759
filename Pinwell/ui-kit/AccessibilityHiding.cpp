#include "Pinwell/ui-kit/AccessibilityHiding.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace pinwell {

namespace {

constexpr char hiddenProperty[] = "pinwellHiddenFromAccessibility";
constexpr char combinedProperty[] = "pinwellCombinedForAccessibility";
constexpr char combinedRoleProperty[] = "pinwellCombinedRole";

// A widget without children of its own for a screen reader.
class ChildlessAccessibleWidget : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// What a screen reader is told of a hidden widget: that it is there, invisible and empty.
class HiddenAccessibleWidget : public ChildlessAccessibleWidget {
public:
    explicit HiddenAccessibleWidget(QWidget* widget) : ChildlessAccessibleWidget(widget) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface* hiddenWidgetFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(hiddenProperty).toBool())
        return new HiddenAccessibleWidget(widget);
    if (widget->property(combinedProperty).toBool()) {
        const QVariant role = widget->property(combinedRoleProperty);
        return role.isValid()
                   ? new ChildlessAccessibleWidget(widget, QAccessible::Role(role.toInt()))
                   : new ChildlessAccessibleWidget(widget);
    }
    return nullptr;
}

void installHidingFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(hiddenWidgetFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Drops the interface made for the widget's old state, so the next question gets one made for
// the new state, and tells assistive technology that the tree changed there.
void redescribe(QWidget* widget)
{
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleEvent reorder(widget->parentWidget() ? widget->parentWidget() : widget,
                             QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

} // namespace

void setHiddenFromAccessibility(QWidget* widget, bool hidden)
{
    installHidingFactory();
    if (isHiddenFromAccessibility(widget) == hidden)
        return;
    widget->setProperty(hiddenProperty, hidden);
    redescribe(widget);
}

bool isHiddenFromAccessibility(const QWidget* widget)
{
    return widget->property(hiddenProperty).toBool();
}

void combineForAccessibility(QWidget* widget, std::optional<QAccessible::Role> role)
{
    installHidingFactory();
    const QVariant shownRole = role ? QVariant(int(*role)) : QVariant();
    if (widget->property(combinedProperty).toBool() &&
        widget->property(combinedRoleProperty) == shownRole)
        return;
    widget->setProperty(combinedProperty, true);
    widget->setProperty(combinedRoleProperty, shownRole);
    redescribe(widget);
}

} // namespace pinwell
