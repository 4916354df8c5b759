#pragma once

#include <QAccessible>
#include <QString>
#include <optional>

class QWidget;

namespace pinwell {

class LanguageStore;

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
    // What the control holds now, said after its name ("13 pt", "Playing"); assistive
    // technology receives it ahead of the control's description.
    virtual QString accessibleValue() const { return {}; }
    // The language the value is joined to the description in; without one they are joined the
    // English way.
    virtual const LanguageStore* accessibleLanguage() const { return nullptr; }
    // For a control that sets a number within a range (a slider): the number, its bounds and the
    // smallest step, in the unit the control shows.
    struct Range {
        double current = 0;
        double minimum = 0;
        double maximum = 0;
        double step = 0;
    };
    virtual std::optional<Range> accessibleRange() const { return std::nullopt; }
    // Sets the number as the person would; only called on controls with a range.
    virtual void setAccessibleCurrent(double) {}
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

// For a control whose base class is a widget of its own (a button, a label): drops what was made
// to describe `control` while only that base was built, so it is described as a control from now
// on. Called at the end of the control's constructor.
void adoptControlAccessibility(QWidget* control);

// Tells assistive technology that `control`'s checked or selected state changed.
void announceSelectionChange(QObject* control);

// Makes the pop-up window `popup` part of the program's tree for assistive technology: it is read
// as the child of the control that opened it (`opener`, a control of the kit) while it is shown,
// where the toolkit leaves every pop-up out of the tree. For as long as both exist.
void setAccessiblePopup(QWidget* opener, QWidget* popup);

} // namespace pinwell
