#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QWidget>

namespace pinwell {

// A one-pixel horizontal separator in whiteAlpha08, as wide as its place; hidden from assistive
// technology.
class PinwellDivider : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit PinwellDivider(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {1, 1}; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Separator; }
    bool accessibleHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pinwell
