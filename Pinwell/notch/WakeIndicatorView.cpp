/*
 * Builds a row with a glyph and the product name once, then rewrites only the texts when the
 * language changes. The widgets themselves stay as the constructor left them.
 */
#include "Pinwell/notch/WakeIndicatorView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pinwell {

WakeIndicatorView::WakeIndicatorView(const LanguageStore& language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 18, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* glyph = new HugeiconView(Hugeicon::notch, HugeiconSize::navigation);
    glyph->setColor(QColor::fromRgbF(0.6, 0.6, 0.6));
    m_name = new QLabel(this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, language));
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.95, 0.95, 0.95));
    m_name->setPalette(palette);
    // This stretch and its twin after the name share the spare width equally, which centres the
    // pair. The stretch below the row takes the spare height and holds the row at the top margin.
    row->addStretch();
    row->addWidget(glyph);
    row->addWidget(m_name);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    connect(&language, &LanguageStore::selectionChanged, this, &WakeIndicatorView::retranslate);
    // The label has no text until this first call; the signal reports later changes only.
    retranslate();
}

QString WakeIndicatorView::shownName() const
{
    return m_name->text();
}

void WakeIndicatorView::retranslate()
{
    setAccessibleName(m_language.lookup(QStringLiteral("Pinwell is opening")));
    m_name->setText(m_language.lookup(QStringLiteral("Pinwell")));
}

} // namespace pinwell
