#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace eavesly {
class NotchPresenter;
}
namespace pinwell::platform {
class Clock;
}

namespace demo {

// The idle face: a dot and activity bars (pulsing, or still; announced by `barsLabel`, hidden
// without one) on both sides of the cutout, and a line of text that shows while the surface peeks.
QWidget* makeCollapsedFace(eavesly::NotchPresenter* presenter, pinwell::platform::Clock& clock,
                           bool pulsing = true,
                           const std::optional<QString>& barsLabel = std::nullopt);

// The expanded surface: a heading, a text field and a row of choices, as a composer might look.
QWidget* makeExpandedFace(eavesly::NotchPresenter* presenter, pinwell::platform::Clock& clock);

} // namespace demo
