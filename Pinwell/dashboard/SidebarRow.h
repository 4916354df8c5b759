#pragma once

#include "Pinwell/ui-kit/Hugeicon.h"

#include <QAbstractButton>
#include <optional>

namespace pinwell {

class LanguageStore;

// One row of the dashboard's sidebar: glyph, title (looked up) and count (in the language's
// digits). Library rows show their selection with a fill; type rows show theirs with a check.
class SidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { library, type };

    SidebarRow(Kind kind, const QString& title, Hugeicon icon, const LanguageStore& language,
               QWidget* parent = nullptr);

    void setCount(std::optional<int> count);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Texts follow the chosen language.
    void relabel();

    QSize sizeHint() const override { return {240, 32}; }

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
    // The focus ring shows only for focus that came from the keyboard.
    bool m_focusFromKeyboard = false;
};

} // namespace pinwell
