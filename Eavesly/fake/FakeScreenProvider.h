#pragma once

#include "Eavesly/ScreenProvider.h"

namespace eavesly {

// Displays set by a test. The desktop space follows the main display (or the first one).
class FakeScreenProvider final : public ScreenProvider {
    Q_OBJECT
public:
    explicit FakeScreenProvider(ScreenList list = {});

    ScreenList screenList() const override { return m_list; }
    DesktopSpace desktopSpace() const override;

    // Replaces the displays and tells observers.
    void setScreens(ScreenList list);

    // A display without a camera housing, with a top panel of `topPanelHeight`.
    static Screen plainScreen(Rect frame, const QString& name = "Display",
                              double topPanelHeight = 24);
    // A built-in display with a camera housing: 1512 x 982, menu bar 33, housing 32 high and
    // 192 wide between two auxiliary areas of 660, at a backing scale of 2.
    static Screen notchedScreen(Rect frame = {0, 0, 1512, 982},
                                const QString& name = "Built-in Display");

private:
    ScreenList m_list;
};

} // namespace eavesly
