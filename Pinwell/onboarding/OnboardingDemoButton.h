#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"

#include <optional>

namespace pinwell {

// A button of the teaching demo, in one of two shapes. A chip (a kind of cue to pick): a glyph
// and a looked-up title, 30 high, on grey 0.125 while selected, white when selected and grey 0.6
// otherwise. A row (a scope to leave the cue at): a looked-up title at the leading edge and a
// detail shown as given at the trailing edge, 38 high, always on grey 0.125. The accessible name
// is set by the owner.
class OnboardingDemoButton : public PinwellButtonBase, public AccessibleControl {
    Q_OBJECT
public:
    enum class Shape { chip, row };

    OnboardingDemoButton(const LanguageStore& language, Shape shape, const QString& title,
                         QWidget* parent = nullptr);

    void setGlyph(std::optional<Hugeicon> glyph);
    void setDetail(const QString& detail);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    std::optional<bool> accessibleChecked() const override;
    void accessiblePress() override { click(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownTitle() const;
    QFont titleFont() const;

    Shape m_shape;
    QString m_title;
    QString m_detail;
    std::optional<Hugeicon> m_glyph;
    bool m_selected = false;
};

} // namespace pinwell
