/*
 * Lays out one delay as a title, a slider and a number, with the value itself kept outside and
 * reached through a pair of functions. A move of the slider is clamped and written, then refresh()
 * reads the value back and updates slider, label and spoken text together. A language change runs
 * the same refresh, as the number format and unit depend on it.
 */
#include "Pinwell/settings/NotchDelaySlider.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/settings/SettingsSlider.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <cmath>

namespace pinwell {
namespace {

// The value beside the slider, left out for assistive technology: the slider speaks it.
class ValueText : public SettingsText, public AccessibleControl {
public:
    // Verbatim, because the text set here is already translated and formatted and must not be
    // looked up as a phrase.
    explicit ValueText(const LanguageStore& language)
        : SettingsText(language, {}, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                       SettingsText::Lookup::verbatim)
    {
        adoptControlAccessibility(this);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    bool accessibleHidden() const override { return true; }
};

} // namespace

NotchDelaySlider::NotchDelaySlider(const LanguageStore& language, NotchDelayControl control,
                                   Binding value, QWidget* parent)
    : QWidget(parent), m_language(language), m_control(control), m_value(std::move(value)),
      m_slider(new SettingsSlider(m_language, 0, maximum(control), PinwellPalette::grey880())),
      m_label(new ValueText(language))
{
    setMinimumHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* heading = new SettingsText(m_language, title(control), PinwellTextStyle::navigationMedium,
                                     PinwellPalette::grey880());
    heading->setWordWrap(false);
    row->addWidget(heading);
    row->addStretch(1);
    m_slider->setFixedWidth(170);
    row->addWidget(m_slider);
    m_label->fixToOneLine(48);
    m_label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->addWidget(m_label);
    // Reading back afterwards makes the row show what the setting kept, not what the slider asked
    // for. With no write function, the slider returns to the stored value.
    connect(m_slider, &SettingsSlider::moved, this, [this](double seconds) {
        if (m_value.write)
            m_value.write(std::clamp(seconds, 0.0, maximum(m_control)));
        refresh();
    });
    connect(&m_language, &LanguageStore::selectionChanged, this, &NotchDelaySlider::refresh);
    refresh();
}

QString NotchDelaySlider::title(NotchDelayControl control)
{
    return control == NotchDelayControl::opening ? QStringLiteral("Opening delay")
                                                 : QStringLiteral("Closing delay");
}

double NotchDelaySlider::maximum(NotchDelayControl control)
{
    return control == NotchDelayControl::opening ? 1.0 : 2.0;
}

QString NotchDelaySlider::secondsNumber(double seconds, const LanguageStore& language)
{
    QLocale locale = language.locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(seconds, 'f', 2);
}

QString NotchDelaySlider::valueText() const
{
    return m_label->text();
}

void NotchDelaySlider::refresh()
{
    const double stored = m_value.read ? m_value.read() : 0;
    // An opening delay stored as 3 puts the slider at its end, 1.0, while the label reads 3.00;
    // the stored value is not altered. A value that is not finite puts the slider at 0.
    m_slider->showValue(std::isfinite(stored) ? std::clamp(stored, 0.0, maximum(m_control)) : 0);
    const QString number = secondsNumber(stored, m_language);
    // The pattern is translated before the number goes in, so a language can place the unit where
    // it needs it.
    m_label->setSourceText(m_language.lookup(QStringLiteral("{0}s")).replace("{0}", number));
    // Read aloud: the unit in full words that agree with the number ("1.00 seconds").
    const CountNumber seconds{std::isfinite(stored) ? stored : 0.0, 2};
    m_slider->setAccessibleTexts(
        title(m_control), localizedCount(seconds, QStringLiteral("{0} seconds"), m_language));
}

} // namespace pinwell
