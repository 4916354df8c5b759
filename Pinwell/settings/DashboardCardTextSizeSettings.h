#pragma once

#include <QWidget>

namespace pinwell {

class LanguageStore;

class PinwellPreferences;
class SettingsSlider;
class SettingsSliderRow;
class SettingsText;
class SettingsWriteThrottle;

// The point size of the text inside the dashboard's cards, 9 to 28 in whole points (13 by
// default), set with a slider the dashboard follows while it is dragged, and a footnote.
class DashboardCardTextSizeSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr double lowest = 9;
    static constexpr double highest = 28;

    DashboardCardTextSizeSettings(const LanguageStore& language, PinwellPreferences& preferences,
                                  SettingsWriteThrottle& throttle, QWidget* parent = nullptr);

    // The size a slider value stands for: whole points (halves away from zero) within 9 to 28;
    // 13 for a value that is no finite number.
    static double points(double sliderValue);
    // "13 pt" in the chosen language's digits.
    static QString sizeText(double points, const LanguageStore& language);

    SettingsSlider& slider() const { return *m_slider; }
    SettingsSliderRow& row() const { return *m_row; }
    QString shownSize() const;

private:
    void showSize();

    const LanguageStore& m_language;
    PinwellPreferences& m_preferences;
    SettingsSlider* m_slider;
    SettingsText* m_size;
    SettingsSliderRow* m_row;
};

} // namespace pinwell
