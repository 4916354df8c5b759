#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/Hugeicon.h"

#include <QAbstractButton>
#include <functional>
#include <optional>

namespace pinwell {

class LanguageStore;
class SpringMotion;
namespace platform {
class Clock;
}

// One row of the dashboard's sidebar: glyph, title (looked up) and count (in the language's
// digits). Library rows show their selection with a fill and read as selected; type rows show
// theirs with a check and read as checked.
class SidebarRow : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    enum class Kind { library, type };

    SidebarRow(Kind kind, const QString& title, Hugeicon icon, const LanguageStore& language,
               QWidget* parent = nullptr);

    // The hover fill fades in and out over 0.12 s with an ease-out on `clock`, at once while
    // `reduced` answers true; without this it changes at once.
    void setHoverMotion(platform::Clock& clock, std::function<bool()> reduced);
    // How far the hover fill has come in (0 to 1).
    double hoverProgress() const;

    void setCount(std::optional<int> count);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    Kind kind() const { return m_kind; }
    // Texts follow the chosen language.
    void relabel();

    QSize sizeHint() const override { return {240, 32}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    std::optional<bool> accessibleSelected() const override;
    std::optional<bool> accessibleChecked() const override;
    void accessiblePress() override { click(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    Kind m_kind;
    QString m_title;
    Hugeicon m_icon;
    const LanguageStore& m_language;
    std::optional<int> m_count;
    bool m_selected = false;
    bool m_hovering = false;
    SpringMotion* m_hover = nullptr;
    std::function<bool()> m_reduced;
    // The focus ring shows only for focus that came from the keyboard.
    bool m_focusFromKeyboard = false;
};

} // namespace pinwell
