#pragma once

#include <QAccessible>
#include <QString>
#include <optional>

namespace pinwell {

// What a control of the kit tells assistive technology, for the controls whose description the
// toolkit cannot work out itself. A widget that also derives from this class is described by it.
class AccessibleControl {
public:
    virtual ~AccessibleControl() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    // Hidden views (glyphs, dividers, icons) are left out: the control around them speaks.
    virtual bool accessibleHidden() const { return false; }
    // The name, used when the widget has no accessible name of its own.
    virtual QString accessibleLabel() const { return {}; }
    virtual QString accessibleValue() const { return {}; }
    // On or off, for controls that have such a state.
    virtual std::optional<bool> accessibleChecked() const { return std::nullopt; }
    // Chosen or not, for controls that are one choice among several (a row of a list of places
    // to go, a segment of a picker).
    virtual std::optional<bool> accessibleSelected() const { return std::nullopt; }
    // Whether the control offers its press action now.
    virtual bool accessiblePressable() const { return true; }
    // The press action; controls without one do nothing.
    virtual void accessiblePress() {}
};

// Registers the description of the kit's controls with the accessibility framework; safe to
// call any number of times. Every control calls it when it is made.
void installControlAccessibility();

// Tells assistive technology that `control`'s checked or selected state changed.
void announceSelectionChange(QObject* control);

} // namespace pinwell
