#pragma once

#include <QWidget>
#include <functional>

namespace pinwell {

class LanguageStore;

class SettingsSlider;
class SettingsText;

// Which delay a slider edits.
enum class NotchDelayControl { opening, closing };

// One delay as a row: the title, a 170-pixel slider from 0 to the control's maximum, and the
// stored value as "0.18s" in the chosen language's number format. The slider shows the stored
// value clamped into its range; the label shows the value as stored.
class NotchDelaySlider : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<double()> read;
        std::function<void(double)> write;
    };

    NotchDelaySlider(const LanguageStore& language, NotchDelayControl control, Binding value,
                     QWidget* parent = nullptr);

    static QString title(NotchDelayControl control);
    static double maximum(NotchDelayControl control);
    // The seconds in the chosen language's locale with two fraction digits.
    static QString secondsNumber(double seconds, const LanguageStore& language);

    SettingsSlider& slider() const { return *m_slider; }
    QString valueText() const;
    // Shows the value the setting holds now.
    void refresh();

private:
    const LanguageStore& m_language;
    NotchDelayControl m_control;
    Binding m_value;
    SettingsSlider* m_slider;
    SettingsText* m_label;
};

} // namespace pinwell
