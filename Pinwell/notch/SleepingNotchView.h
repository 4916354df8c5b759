#pragma once

#include <QWidget>

namespace pinwell {

class LanguageStore;

// What the expanded pill holds while it rests: nothing to see, only the hint that tells a
// screen reader how the pill opens.
class SleepingNotchView : public QWidget {
    Q_OBJECT
public:
    explicit SleepingNotchView(LanguageStore& language, QWidget* parent = nullptr);

private:
    void retranslate();

    LanguageStore& m_language;
};

} // namespace pinwell
