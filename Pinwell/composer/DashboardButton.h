#pragma once

#include "Pinwell/ui-kit/PinwellButtonBase.h"

#include <functional>

namespace pinwell {

// The square button beside the cue types that opens the dashboard: the dashboard glyph on the
// card surface.
class DashboardButton : public PinwellButtonBase {
    Q_OBJECT
public:
    DashboardButton(const LanguageStore& store, std::function<void()> action,
                    QWidget* parent = nullptr);

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void languageChanged() override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pinwell
