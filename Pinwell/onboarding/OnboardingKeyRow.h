#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QStringList>
#include <QWidget>
#include <optional>

namespace pinwell {

class LanguageStore;

// A row of key caps, always read from left to right. Each cap is at least 56 x 58 and wide
// enough for its label; a pressed cap shows a white face moved down onto its body (unless motion
// is reduced). Assistive technology hears the row as one element: "Open composer", with the
// shortcut's text as its value.
class OnboardingKeyRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr int capHeight = 58;
    static constexpr int minimumCapWidth = 56;
    static constexpr int spacing = 10;

    explicit OnboardingKeyRow(const LanguageStore& language, QWidget* parent = nullptr);

    void setLabels(const QStringList& labels, const QString& spokenValue);
    QStringList labels() const { return m_labels; }
    void setPressedKey(std::optional<QString> key);
    std::optional<QString> pressedKey() const { return m_pressed; }
    void setReduceMotion(bool reduceMotion);
    // Where each cap is drawn, in order.
    QList<QRect> capRects() const;

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override { return m_spokenValue; }
    const LanguageStore* accessibleLanguage() const override { return &m_language; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont capFont() const;
    int capWidth(const QString& label) const;

    const LanguageStore& m_language;
    QStringList m_labels;
    QString m_spokenValue;
    std::optional<QString> m_pressed;
    bool m_reduceMotion = false;
};

} // namespace pinwell
