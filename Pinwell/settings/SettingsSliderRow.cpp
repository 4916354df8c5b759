/*
 * Stacks a header over the caller's content and wires an optional reset button to the caller's
 * function. Whether that button exists is settled once, in the constructor, and `setResetDisabled`
 * does nothing when there is none.
 */
#include "Pinwell/settings/SettingsSliderRow.h"

#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pinwell {

SettingsSliderRow::SettingsSliderRow(const LanguageStore& language, const QString& title,
                                     std::function<void()> reset, bool resetDisabled,
                                     QWidget* content, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(new SettingsText(language, title, PinwellTextStyle::navigationMedium,
                                       PinwellPalette::grey880()));
    // An empty function leaves `m_reset` null; the stretch that pushes the button to the trailing
    // end is then left out too.
    if (reset) {
        header->addStretch();
        m_reset = new PinwellButton(language, QStringLiteral("Default"),
                                    PinwellSecondaryButtonStyle{true});
        // The closure owns the function, so it lives as long as the connection.
        connect(m_reset, &QAbstractButton::clicked, this, [reset = std::move(reset)] { reset(); });
        header->addWidget(m_reset);
        setResetDisabled(resetDisabled);
    }
    column->addLayout(header);
    if (content)
        column->addWidget(content);
}

void SettingsSliderRow::setResetDisabled(bool disabled)
{
    if (m_reset)
        m_reset->setEnabled(!disabled);
}

} // namespace pinwell
