#pragma once

#include <QLineEdit>
#include <functional>

namespace pinwell {

class LanguageStore;

// The line edit inside PinwellNativeTextField: white text and caret, selection white on grey
// 0.35, placeholder grey 0.6, no frame or background (the frame around it is the caller's), the
// system font at 13 pixels. Return is reported, never inserted or passed on. Its menu of Undo,
// Copy, Paste and the rest is the program's dark menu, read from the right in a right-to-left
// language.
class MonochromeTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit MonochromeTextField(const LanguageStore& store, QWidget* parent = nullptr);

    // Called on the next turn of the event loop after the field has taken focus, while it still
    // has it.
    std::function<void()> onEditorFocused;
    // Called when Return or Enter is pressed.
    std::function<void()> onReturn;

    // Gives way to its neighbours: it can be squeezed down to nothing.
    QSize minimumSizeHint() const override;

    // Sets the colours of the field's text, caret, selection and placeholder.
    static void applyEditorLook(QWidget* field);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const LanguageStore& m_store;
};

} // namespace pinwell
