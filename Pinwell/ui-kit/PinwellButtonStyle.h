#pragma once

#include <QColor>
#include <variant>

namespace pinwell {

// The state a button is drawn in.
struct ButtonState {
    bool enabled = true;
    bool pressed = false;
    bool hovering = false;
};

// The white call-to-action button: black label, white fill (grey 0.82 while pressed), no hover
// look; 16 pixels of padding either side.
struct PinwellPrimaryButtonStyle {
    static constexpr int horizontalPadding = 16;
    QColor fill(const ButtonState& state) const;
    QColor labelColor() const;
    bool operator==(const PinwellPrimaryButtonStyle&) const = default;
};

// The grey button: white label on controlFill, controlFillPressed while pressed and, when
// `usesHoverFill`, controlFillHover while the pointer is over the enabled button; 12 pixels of
// padding either side.
struct PinwellSecondaryButtonStyle {
    static constexpr int horizontalPadding = 12;
    bool usesHoverFill = true;
    QColor fill(const ButtonState& state) const;
    QColor labelColor() const;
    bool operator==(const PinwellSecondaryButtonStyle&) const = default;
};

using PinwellButtonStyle = std::variant<PinwellPrimaryButtonStyle, PinwellSecondaryButtonStyle>;

} // namespace pinwell
