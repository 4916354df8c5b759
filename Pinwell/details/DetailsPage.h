#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace pinwell {

// A view's page, built anew whenever what it shows changes: the widget and its column.
struct DetailsPage {
    QWidget* widget = nullptr;
    QVBoxLayout* column = nullptr;
};

// Takes the old page out of `layout` and deletes it, and makes an empty page for `owner` whose
// column has no margins and no spacing. The caller fills it and adds it to `layout`.
inline DetailsPage replacePage(QVBoxLayout* layout, QPointer<QWidget>& old, QWidget* owner)
{
    if (old) {
        layout->removeWidget(old);
        delete old;
    }
    auto* widget = new QWidget(owner);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return {widget, column};
}

} // namespace pinwell
