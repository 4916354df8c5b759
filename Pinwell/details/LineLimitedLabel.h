#pragma once

#include <QLabel>

namespace pinwell {

// A plain-text label that wraps and shows at most `maxLines` lines (0: as many as the text
// needs): a longer text is cut with an ellipsis at its end or in its middle. Words too long for
// a line (an address, a path) break anywhere. Screen readers read the whole text.
class LineLimitedLabel : public QLabel {
    Q_OBJECT
public:
    LineLimitedLabel(const QString& text, int maxLines, Qt::TextElideMode mode,
                     QWidget* parent = nullptr);

    const QString& fullText() const { return m_text; }
    // The lines `text` takes in `width` with `font`, cut to `maxLines` as the label cuts them.
    static QStringList limitedLines(const QString& text, const QFont& font, int width, int maxLines,
                                    Qt::TextElideMode mode);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    QString m_text;
    int m_maxLines;
    Qt::TextElideMode m_mode;
};

} // namespace pinwell
