#pragma once

#include <QWidget>

class QLabel;

namespace pinwell {

class LanguageStore;

// What the expanded pill shows while it wakes: the pill glyph and the product name, 18 pixels
// below the top. No buttons, no actions.
class WakeIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit WakeIndicatorView(const LanguageStore& language, QWidget* parent = nullptr);

    QString shownName() const;

private:
    void retranslate();

    const LanguageStore& m_language;
    QLabel* m_name;
};

} // namespace pinwell
