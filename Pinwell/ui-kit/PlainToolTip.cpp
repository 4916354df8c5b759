/*
 * Sets the tooltip in its escaped markup form and the accessible description as unescaped words.
 */
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QWidget>

namespace pinwell {

void setPlainToolTip(QWidget* widget, const QString& text)
{
    widget->setToolTip(plainToolTip(text));
    widget->setAccessibleDescription(text);
}

} // namespace pinwell
