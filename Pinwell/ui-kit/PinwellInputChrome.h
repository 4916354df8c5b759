#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace pinwell {

// The frame around a text input: the content padded 10 pixels either side, 32 pixels high, on a
// grey085 fill with corners of radius 10 and a 0.75-pixel ring: grey500 while the caller says the
// input is focused, whiteAlpha16 while the pointer is over it, whiteAlpha10 otherwise (always
// whiteAlpha10 when disabled). Disabled, the frame and its content show at opacity 0.55.
class PinwellInputChrome : public QWidget {
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 10;
    static constexpr qreal disabledOpacity = 0.55;

    explicit PinwellInputChrome(QWidget* content = nullptr, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // Puts `content` in the frame (the frame takes it as a child); the earlier content is
    // removed and deleted.
    void setContent(QWidget* content);

    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool isHovering() const { return m_hovering; }

    // The ring's colour in the present state.
    QColor strokeColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshOpacity();

    QPointer<QWidget> m_content;
    bool m_focused = false;
    bool m_hovering = false;
};

} // namespace pinwell
