#pragma once

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace pinwell {

class LanguageStore;

class PinwellButton;

// A setting set with a slider: a header with the title (and, when a reset is given, a "Default"
// button at the trailing end) over the content the caller places, 8 pixels apart.
class SettingsSliderRow : public QWidget {
    Q_OBJECT
public:
    SettingsSliderRow(const LanguageStore& language, const QString& title,
                      std::function<void()> reset, bool resetDisabled, QWidget* content,
                      QWidget* parent = nullptr);

    // The "Default" button; none without a reset.
    PinwellButton* resetButton() const { return m_reset; }
    void setResetDisabled(bool disabled);

private:
    PinwellButton* m_reset = nullptr;
};

} // namespace pinwell
