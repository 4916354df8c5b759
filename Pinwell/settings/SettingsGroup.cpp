/*
 * Puts a title and then the added rows in one column, in the order of the addRow() calls, and
 * paints a rounded card behind them.
 */
#include "Pinwell/settings/SettingsGroup.h"

#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace pinwell {

SettingsGroup::SettingsGroup(const LanguageStore& language, const QString& title, QWidget* parent)
    : QWidget(parent), m_store(language), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(14);
    m_layout->addWidget(
        new SettingsText(language, title, PinwellTextStyle::strong, PinwellPalette::grey950()));
}

void SettingsGroup::addRow(QWidget* row)
{
    m_layout->addWidget(row);
}

// A widget paints before its children, so the card lies under the rows; the corners outside the
// path stay unpainted.
void SettingsGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(card, PinwellPalette::grey071());
}

} // namespace pinwell
