/*
 * Builds a small horizontal row that shows a cue's status: a grey icon, then the status title
 * looked up in the language store.
 */
#include "Pinwell/details/CueStatusLabel.h"

#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>

namespace pinwell {

QWidget* cueStatusLabel(const CueStatus& status, const LanguageStore& language, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("cueStatusLabel"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* glyph = new HugeiconView(status.icon, HugeiconSize::navigation, 12, row);
    glyph->setColor(PinwellPalette::grey600());
    layout->addWidget(glyph);
    // The title arrives in English and is the lookup key; the translated word serves both the
    // visible label and the accessible name, so they agree.
    const QString title = language.lookup(status.title);
    layout->addWidget(
        detailsLabel(title, PinwellTextStyle::metadata, PinwellPalette::grey600(), row, language));
    layout->addStretch(1);
    row->setAccessibleName(title);
    return row;
}

} // namespace pinwell
