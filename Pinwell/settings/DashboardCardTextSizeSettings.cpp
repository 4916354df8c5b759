/*
 * Shows a slider for the card text size, the size in words beside it and a way to reset it. The
 * size lives in the preferences, not here: moving the slider or resetting writes there, and their
 * change signal leads to showSize(), which brings the slider, text and reset button into line
 * whoever made the change. A new language takes the same path, as the text has localized digits.
 */
#include "Pinwell/settings/DashboardCardTextSizeSettings.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsSlider.h"
#include "Pinwell/settings/SettingsSliderRow.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/SettingsWriteThrottle.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace pinwell {

DashboardCardTextSizeSettings::DashboardCardTextSizeSettings(const LanguageStore& language,
                                                             PinwellPreferences& preferences,
                                                             SettingsWriteThrottle& throttle,
                                                             QWidget* parent)
    : QWidget(parent), m_language(language), m_preferences(preferences),
      m_slider(new SettingsSlider(m_language, lowest, highest, PinwellPalette::grey880())),
      m_size(new SettingsText(m_language, {}, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                              SettingsText::Lookup::verbatim))
{
    setObjectName(QStringLiteral("DashboardCardTextSizeSettings"));
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    m_slider->setSingleStep(100); // an arrow key moves one point
    line->addWidget(m_slider, 1);
    m_size->fixToOneLine(40);
    m_size->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    line->addWidget(m_size);
    m_row = new SettingsSliderRow(
        m_language, QStringLiteral("Card text size"),
        [&preferences] {
            preferences.setDashboardCardTextSize({DashboardCardTextSize::standardPoints});
        },
        true, content);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_row);
    column->addWidget(new SettingsFootnote(
        m_language, QStringLiteral("Changes text inside Dashboard cards. Card labels, "
                                   "icons and the composer stay the same.")));

    connect(m_slider, &SettingsSlider::moved, this, [&preferences, &throttle](double value) {
        // willChange() announces a write that has not happened yet, so it has to stay ahead of the
        // setter.
        throttle.willChange();
        preferences.setDashboardCardTextSize({points(value)});
    });
    connect(&preferences, &PinwellPreferences::dashboardCardTextSizeChanged, this,
            &DashboardCardTextSizeSettings::showSize);
    connect(&m_language, &LanguageStore::selectionChanged, this,
            &DashboardCardTextSizeSettings::showSize);
    showSize();
}

double DashboardCardTextSizeSettings::points(double sliderValue)
{
    // This test must come before the clamp: std::clamp compares, and every comparison with NaN is
    // false, so NaN would pass through. Infinity also gives the standard size, not the nearest
    // end. Within the range, 13.4 becomes 13 and 13.5 becomes 14.
    if (!std::isfinite(sliderValue))
        return DashboardCardTextSize::standardPoints;
    return std::clamp(std::round(sliderValue), lowest, highest);
}

// The marker is replaced after the lookup, so a translation can put the unit on either side. The
// cast drops any fraction: 14.0 reads "14 pt" in English.
QString DashboardCardTextSizeSettings::sizeText(double points, const LanguageStore& language)
{
    return language.lookup(QStringLiteral("{0} pt"))
        .replace(QStringLiteral("{0}"), localizedDigits(qint64(points), 1, language));
}

QString DashboardCardTextSizeSettings::shownSize() const
{
    return m_size->text();
}

void DashboardCardTextSizeSettings::showSize()
{
    const double current = m_preferences.dashboardCardTextSize().points;
    // During a drag, each write comes back here through the change signal. Showing the rounded
    // size then would pull the handle from under the pointer: held at 14.3, it would jump to 14.
    // The text still follows.
    if (!m_slider->isSliderDown())
        m_slider->showValue(current);
    const QString text = sizeText(current, m_language);
    m_size->setSourceText(text);
    m_slider->setAccessibleTexts(QStringLiteral("Card text size"), text);
    // The comparison is exact, which suits the whole numbers that points() makes from slider
    // positions.
    m_row->setResetDisabled(current == DashboardCardTextSize::standardPoints);
}

} // namespace pinwell
