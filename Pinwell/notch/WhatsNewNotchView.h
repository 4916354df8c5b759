#pragma once

#include "Pinwell/notch/NotchNoticeView.h"

namespace pinwell {

// The one-time notice about what is new, dismissed with "Got it" (or Escape).
class WhatsNewNotchView : public NotchNoticeView {
    Q_OBJECT
public:
    WhatsNewNotchView(const LanguageStore& language, std::function<void()> dismiss,
                      QWidget* parent = nullptr);
};

} // namespace pinwell
