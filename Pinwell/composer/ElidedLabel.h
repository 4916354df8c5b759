#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QWidget>

namespace pinwell {

// One line of plain text, cut with an ellipsis at the end when it does not fit; read out as a
// label holding the whole text.
class ElidedLabel : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The text as drawn at the present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return m_text; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace pinwell
