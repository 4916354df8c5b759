#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace pinwell {

class LanguageStore;
class PinwellIconButton;

namespace platform {
class Clock;
}

// The close button of a cue's header (the details window, the inspector). It runs `onClose` as
// it stands when pressed, so the view may set it after building; `label` is the English name.
PinwellIconButton* detailsCloseButton(const LanguageStore& language, const QString& label,
                                      const std::function<void()>& onClose, QWidget* parent,
                                      platform::Clock& clock);

} // namespace pinwell
