#pragma once

#include "Pinwell/languages/LocalizedMessage.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QLabel>
#include <optional>

namespace pinwell {

// A plain-text label of the settings window in one text role and grey. English text is looked up
// again whenever the language changes; verbatim text (names, numbers) is shown as given. Long
// text wraps onto as many lines as it needs. The text runs and aligns in the widget's layout
// direction: in a right-to-left window a heading of Latin letters ("Pinwell") stands on the right
// like every other, and a sentence that begins with a Latin name still reads right to left.
// Japanese and Chinese lines break between phrases, never inside a word or before its ending.
class SettingsText : public QLabel {
    Q_OBJECT
public:
    enum class Lookup { localized, verbatim };

    SettingsText(const LanguageStore& language, const QString& text, PinwellTextStyle style,
                 const QColor& color, Lookup lookup = Lookup::localized, QWidget* parent = nullptr);

    // The text as given (English when looked up).
    QString sourceText() const { return m_source; }
    void setSourceText(const QString& text);
    // Shows a message kept as catalog keys, in the language shown; its English is the source.
    void setMessage(const LocalizedMessage& message);
    // Shows the looked-up template `english` with "{0}" replaced by `value`, shown as given.
    void setTemplate(const QString& english, const QString& value);
    // The same with "{0}", "{1}", … replaced by the values in order; values that are English
    // words ("Unavailable") are looked up too when `valueLookup` says so.
    void setTemplate(const QString& english, const QStringList& values,
                     Lookup valueLookup = Lookup::verbatim);
    // Keeps the text on one line in a box of `width` and one line's height, so that a text that
    // changes many times a second (a slider's value) repaints itself without laying out the page.
    void fixToOneLine(int width);

    // The text as it is laid out: in Japanese and Chinese its phrases are kept whole on a line.
    QString shownText() const;
    // The lines the text is shown on at the present width.
    QStringList shownLines() const;

    int heightForWidth(int width) const override;

protected:
    // The store the text is looked up in.
    const LanguageStore& store() const { return m_language; }
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relabel();
    // The width the text is laid out in, for the widget's `width`.
    int textWidth(int width) const;

    const LanguageStore& m_language;
    QString m_source;
    Lookup m_lookup;
    std::optional<QStringList> m_filling;
    std::optional<LocalizedMessage> m_message;
    Lookup m_fillingLookup = Lookup::verbatim;
    std::optional<int> m_oneLineWidth;
};

} // namespace pinwell
