#include "Pinwell/ui-kit/AccessibilityHiding.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace pinwell {

namespace {

constexpr char hiddenProperty[] = "pinwellHiddenFromAccessibility";

// What a screen reader is told of a hidden widget: that it is there, invisible and empty.
class HiddenAccessibleWidget : public QAccessibleWidget {
public:
    explicit HiddenAccessibleWidget(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* hiddenWidgetFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property(hiddenProperty).toBool())
        return new HiddenAccessibleWidget(widget);
    return nullptr;
}

} // namespace

void setHiddenFromAccessibility(QWidget* widget, bool hidden)
{
    static const bool installed = [] {
        QAccessible::installFactory(hiddenWidgetFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (isHiddenFromAccessibility(widget) == hidden)
        return;
    // The interface made for the widget's old state is dropped, so the next question gets one
    // made for the new state.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    widget->setProperty(hiddenProperty, hidden);
    QAccessibleEvent reorder(widget->parentWidget() ? widget->parentWidget() : widget,
                             QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

bool isHiddenFromAccessibility(const QWidget* widget)
{
    return widget->property(hiddenProperty).toBool();
}

} // namespace pinwell
