#pragma once

#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QColor>
#include <QLabel>

namespace pinwell {

// A label of the details views: plain text always (outside text is never read as markup), in a
// window text style and colour, optionally wrapping and selectable.
struct DetailsLabelOptions {
    bool wraps = false;
    bool selectable = false;
    // Addresses and paths read left to right in every language.
    bool leftToRight = false;
};
QLabel* detailsLabel(const QString& text, PinwellTextStyle style, const QColor& color,
                     QWidget* parent, const LanguageStore& language,
                     DetailsLabelOptions options = {});
// A label that wraps or can be selected lays its text out in the text's own direction: an English
// cue in an Arabic window would start at the left while every other line starts at the right.
// This holds `label` to the leading edge of its layout direction, now and whenever it changes.
void keepToLeadingEdge(QLabel* label);

// A style sheet that gives a plain push button (one made by another part of the program) the
// look of the kit's secondary button.
QString secondaryButtonSheet();

// Text elided to fit `width` in the label's font; the whole text stays its tooltip.
void elideInto(QLabel* label, const QString& text, Qt::TextElideMode mode, int width);

} // namespace pinwell

namespace pinwell {

// A one-line plain-text label that gives way to its column: narrower than its text, it shows the
// text cut with an ellipsis (at the end, or in the middle) and keeps the whole as its tooltip.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    ElidingLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    const QString& fullText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Qt::TextElideMode m_mode;
};

// An eliding label in a window text style and colour.
ElidingLabel* elidingLabel(const QString& text, PinwellTextStyle style, const QColor& color,
                           QWidget* parent, const LanguageStore& language,
                           Qt::TextElideMode mode = Qt::ElideRight);

} // namespace pinwell
