#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

namespace pinwell {

class LanguageStore;
class MonochromeTextField;
class PinwellEditorDirectionBridge;

// Single-line text entry: a MonochromeTextField kept in step with its owner's state. `text` is
// written on every change but the owner's own (textChanged: typed, pasted, or set by assistive
// technology through the accessibility bus) and replaced from outside only when it differs, so
// typing is never disturbed; `focused` turns true when editing begins and false when it ends, and
// the owner sets it to ask for keyboard focus. Return calls onSubmit once. The placeholder and
// accessible name are English, shown looked up, and follow every change of language. A field
// that accepts focus requests also follows the language's writing direction (right-aligned and
// right to left in Arabic), and so does a field of addresses, written left to right; others keep
// the toolkit's own. The frame is the caller's (see
// PinwellInputChrome).
class PinwellNativeTextField : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
public:
    PinwellNativeTextField(const LanguageStore& store, const QString& placeholder,
                           const QString& accessibilityLabel, bool acceptsFocusRequest,
                           std::function<void()> onSubmit = {}, QWidget* parent = nullptr);
    ~PinwellNativeTextField() override;

    QString text() const;
    void setText(const QString& text);

    bool focused() const { return m_focused; }
    // True asks for keyboard focus (for a field that accepts focus requests); the field takes
    // it on the next turn of the event loop when it is still enabled, shown and not editing.
    void setFocused(bool focused);

    // A new identifier repeats a focus request while `focused` is already true.
    std::optional<QUuid> focusRequestID() const { return m_focusRequestID; }
    void setFocusRequestID(std::optional<QUuid> id);

    bool acceptsFocusRequest() const { return m_acceptsFocusRequest; }
    bool isEditing() const { return m_editing; }
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder);

    void setOnSubmit(std::function<void()> onSubmit) { m_onSubmit = std::move(onSubmit); }

    // Marks a field that holds an address (a website, a link): whether or not it accepts focus
    // requests it follows the language's alignment (right in Arabic) but always writes left to
    // right, so that "example.com/" never reads "/example.com".
    void setLeftToRightContent(bool leftToRight);
    bool leftToRightContent() const { return m_leftToRightContent; }

    MonochromeTextField* field() const { return m_field; }

signals:
    void textChanged(const QString& text);
    void focusedChanged(bool focused);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void relabel();
    void requestFocusIfAsked();
    void beginEditing();
    void endEditing();
    void setFocusedState(bool focused);

    const LanguageStore& m_store;
    MonochromeTextField* m_field;
    PinwellEditorDirectionBridge* m_bridge = nullptr;
    QString m_placeholder;
    QString m_accessibilityLabel;
    bool m_acceptsFocusRequest;
    bool m_leftToRightContent = false;
    std::function<void()> m_onSubmit;
    std::optional<QUuid> m_focusRequestID;
    bool m_focused = false;
    bool m_editing = false;
    bool m_showingOwnersText = false;
};

} // namespace pinwell
