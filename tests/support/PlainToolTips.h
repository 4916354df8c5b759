#pragma once

#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace pinwell::test {

// The widgets under `root` (itself included) whose tooltip is not set the kit's one way: shown as
// written, and read by assistive technology as plain words, never as markup. Each is named with
// its tooltip and what a screen reader would be given.
inline QStringList toolTipsNotPlain(QWidget& root)
{
    const QString opening = plainToolTip(QStringLiteral("x")).section(QLatin1Char('x'), 0, 0);
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    QStringList found;
    for (QWidget* widget : widgets) {
        const QString tip = widget->toolTip();
        if (tip.isEmpty())
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        const QString description = node ? node->text(QAccessible::Description) : QString();
        if (!tip.startsWith(opening) || description.contains(opening))
            found.append(widget->metaObject()->className() + QStringLiteral(" ") +
                         widget->objectName() + QStringLiteral(": ") + tip +
                         QStringLiteral(" / read as: ") + description);
    }
    return found;
}

} // namespace pinwell::test
