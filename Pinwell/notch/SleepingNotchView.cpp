/*
 * An empty, see-through widget whose only output is its accessible description. The text is looked
 * up at construction and again on every change of the language selection, so the hint follows the
 * language.
 */
#include "Pinwell/notch/SleepingNotchView.h"

#include "Pinwell/languages/LanguageStore.h"

namespace pinwell {

SleepingNotchView::SleepingNotchView(LanguageStore& language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("sleeping"));
    connect(&language, &LanguageStore::selectionChanged, this, &SleepingNotchView::retranslate);
    retranslate();
}

void SleepingNotchView::retranslate()
{
    setAccessibleDescription(m_language.lookup(QStringLiteral("Hover briefly to open Pinwell")));
}

} // namespace pinwell
