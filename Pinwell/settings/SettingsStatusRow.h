#pragma once

#include "Pinwell/ui-kit/Hugeicon.h"

#include <QWidget>

namespace pinwell {

class HugeiconView;
class LanguageStore;
class LocalizedMessage;
class SettingsText;

// A status line: a glyph and a text, 8 pixels apart, in grey880 when emphasised and grey600
// otherwise. `text` is English unless `verbatim` (an error from the system, say). Assistive
// technology meets it as one label that reads the text; the glyph is left out.
class SettingsStatusRow : public QWidget {
    Q_OBJECT
public:
    SettingsStatusRow(const LanguageStore& language, Hugeicon icon, const QString& text,
                      bool isEmphasized, bool verbatim = false, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setMessage(const LocalizedMessage& message);
    void setIcon(Hugeicon icon);
    bool isEmphasized() const { return m_emphasized; }
    void setEmphasized(bool emphasized);

private:
    void nameForAccessibility();

    const LanguageStore& m_language;
    HugeiconView* m_glyph;
    SettingsText* m_text;
    bool m_emphasized = false;
};

} // namespace pinwell
