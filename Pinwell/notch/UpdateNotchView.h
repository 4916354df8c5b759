#pragma once

#include "Pinwell/notch/NotchNoticeView.h"

namespace pinwell {

// The notice that a new version is ready: "Later" (also Escape) or "Update Now". The version is
// shown as the updater gives it, in every language.
class UpdateNotchView : public NotchNoticeView {
    Q_OBJECT
public:
    UpdateNotchView(const LanguageStore& language, const QString& version,
                    std::function<void()> later, std::function<void()> updateNow,
                    QWidget* parent = nullptr);
};

} // namespace pinwell
