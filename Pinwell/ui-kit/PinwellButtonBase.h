#pragma once

#include <QAbstractButton>

namespace pinwell {

class LanguageStore;

// What the kit's clickable controls share: a hover flag set directly by the pointer (kept while
// disabled; each control decides whether it counts then), keyboard focus from Tab with Space and
// Return activation, and a redraw whenever the chosen language changes.
class PinwellButtonBase : public QAbstractButton {
    Q_OBJECT
public:
    explicit PinwellButtonBase(const LanguageStore& store, QWidget* parent = nullptr);

    // True while the pointer is over the control.
    bool isHovering() const { return m_hovering; }
    // True while the control has focus that came from the keyboard.
    bool hasKeyboardFocus() const;

protected:
    // Called after a change of language, before the redraw; the default does nothing.
    virtual void languageChanged() {}
    // Called when the pointer enters or leaves; the default redraws.
    virtual void hoverChanged(bool hovering);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The store the control's texts are looked up in.
    const LanguageStore& store() const { return m_store; }

private:
    void setHovering(bool hovering);

    const LanguageStore& m_store;
    bool m_hovering = false;
    bool m_focusFromKeyboard = false;
};

} // namespace pinwell
