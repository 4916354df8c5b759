#pragma once

#include <QAbstractButton>

namespace pinwell {

// A button that is only its text, drawn in the surrounding text colour (dimmed while pressed or
// disabled), with the pointing-hand pointer. The text is shown as given, never as markup.
class PlainTextButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PlainTextButton(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pinwell
