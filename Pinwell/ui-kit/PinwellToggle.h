#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"

#include <QPointer>

class QGraphicsOpacityEffect;
class QLabel;
class QSpacerItem;

namespace pinwell {

// How a toggle dims when disabled: as a whole (0.42), or, with `readableDisabledLabel`, its label
// at 0.85 and only its switch at 0.42.
struct PinwellToggleStyle {
    bool readableDisabledLabel = false;
    bool operator==(const PinwellToggleStyle&) const = default;
};

// An on/off setting: its label, a flexible gap of at least 16 pixels, and a 34 x 20 switch
// (capsule grey880 with a black knob on the trailing end when on, grey125 with a grey600 knob on
// the leading end when off). The whole row toggles on a click, Space or Return; assistive
// technology hears the looked-up "On" or "Off" as its value.
class PinwellToggle : public PinwellButtonBase, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr QSize switchSize{34, 20};

    // A toggle labelled with English text, shown looked up in the chosen language.
    PinwellToggle(const LanguageStore& store, const QString& label, PinwellToggleStyle style = {},
                  QWidget* parent = nullptr);
    // A toggle whose label is any widget (a title with a description under it, say). The widget
    // becomes the toggle's child and lets clicks through to it.
    PinwellToggle(const LanguageStore& store, QWidget* label, PinwellToggleStyle style = {},
                  QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }

    PinwellToggleStyle toggleStyle() const { return m_style; }
    void setToggleStyle(PinwellToggleStyle style);

    QWidget* labelWidget() const { return m_label; }
    // Where the switch is drawn, in the toggle's coordinates.
    QRect switchRect() const;
    // The opacity of the label and of the switch in the present state.
    qreal labelOpacity() const;
    qreal switchOpacity() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    const LanguageStore* accessibleLanguage() const override { return &store(); }
    std::optional<bool> accessibleChecked() const override { return isChecked(); }
    void accessiblePress() override { click(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;
    void languageChanged() override;

private:
    void build(QWidget* label);
    void refreshOpacity();

    QString m_english;
    PinwellToggleStyle m_style;
    QPointer<QWidget> m_label;
    QLabel* m_textLabel = nullptr;
    QSpacerItem* m_switchItem = nullptr;
    QGraphicsOpacityEffect* m_labelOpacity = nullptr;
};

} // namespace pinwell
