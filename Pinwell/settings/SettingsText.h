#pragma once

#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QLabel>
#include <functional>

namespace pinwell {

// A plain-text label of the settings window in one text role and grey. English text is looked up
// again whenever the language changes; verbatim text (names, numbers) is shown as given. Long
// text wraps onto as many lines as it needs.
class SettingsText : public QLabel {
    Q_OBJECT
public:
    enum class Lookup { localized, verbatim };

    SettingsText(const QString& text, PinwellTextStyle style, const QColor& color,
                 Lookup lookup = Lookup::localized, QWidget* parent = nullptr);

    // The text as given (English when looked up).
    QString sourceText() const { return m_source; }
    void setSourceText(const QString& text);
    // Fills a looked-up template's placeholders; the text is filled again after every change of
    // language. `fill` receives the template in the chosen language.
    void setSourceTemplate(const QString& text, std::function<QString(const QString&)> fill);

private:
    void relabel();

    QString m_source;
    Lookup m_lookup;
    std::function<QString(const QString&)> m_fill;
};

} // namespace pinwell
