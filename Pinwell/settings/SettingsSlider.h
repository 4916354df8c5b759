#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QSlider>

namespace pinwell {

class LanguageStore;

// A continuous slider of the settings window over [minimum, maximum]: a thin track whose part
// before the thumb is tinted, a round thumb, and, while it has focus from the keyboard, a
// 1-pixel grey outline of radius 6 of its own in place of the platform's ring. `moved` reports
// every value the person sets (drag, click, keys) in steps of a hundredth; showing a value
// from the setting reports nothing.
class SettingsSlider : public QSlider, public AccessibleControl {
    Q_OBJECT
public:
    SettingsSlider(const LanguageStore& language, double minimum, double maximum,
                   const QColor& tint, QWidget* parent = nullptr);

    double minimumValue() const { return m_minimum; }
    double maximumValue() const { return m_maximum; }
    double doubleValue() const;
    // Shows `value` (clamped into the range); reports nothing.
    void showValue(double value);
    // Sets `value` as the person would: shown and reported through `moved`.
    void moveTo(double value);

    // True while the own focus outline is drawn.
    bool focusOutlineShown() const { return m_keyboardFocus; }

    // The English name is looked up; the value is a ready text.
    void setAccessibleTexts(const QString& englishLabel, const QString& value);

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override { return m_accessibleValue; }
    const LanguageStore* accessibleLanguage() const override { return &m_language; }
    std::optional<Range> accessibleRange() const override;
    void setAccessibleCurrent(double value) override { moveTo(value); }

signals:
    void moved(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int stepOf(double value) const;
    // The track's span between the thumb's two end positions, and the step under `x`.
    QRectF inner() const;
    int stepAt(qreal x) const;

    const LanguageStore& m_language;
    double m_minimum;
    double m_maximum;
    // A hundredth of the unit per step: the precision the values are shown with.
    int m_steps;
    QColor m_tint;
    bool m_showing = false;
    bool m_keyboardFocus = false;
    QString m_accessibleLabel;
    QString m_accessibleValue;
};

} // namespace pinwell
