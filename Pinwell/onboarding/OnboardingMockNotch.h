#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace pinwell {

class LanguageStore;

// The small notch of the teaching demo: a black column 144 wide with rounded bottom corners,
// holding a black bar and, below it, the peeking cue, which shows only once the example came
// back. Without the illustration the column holds only the bar. Assistive technology hears it
// only while the cue shows.
class OnboardingMockNotch : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr int columnWidth = 144;
    static constexpr int barHeight = 22;
    static constexpr int imageSide = 76;

    OnboardingMockNotch(const LanguageStore& language, std::optional<QImage> image,
                        QWidget* parent = nullptr);

    void setCueShown(bool shown);
    bool isCueShown() const { return m_cueShown; }

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    bool accessibleHidden() const override { return !m_cueShown || !m_image; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LanguageStore& m_language;
    std::optional<QImage> m_image;
    bool m_cueShown = false;
};

} // namespace pinwell
