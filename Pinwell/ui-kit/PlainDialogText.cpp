/*
 * Sets the informative text first, which creates its label, then finds that label by its text and
 * switches it to plain text without external links.
 */
#include "Pinwell/ui-kit/PlainDialogText.h"

#include <QLabel>
#include <QMessageBox>

namespace pinwell {

void setPlainInformativeText(QMessageBox& box, const QString& text)
{
    box.setInformativeText(text);
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == text) {
            label->setTextFormat(Qt::PlainText);
            label->setOpenExternalLinks(false);
        }
}

} // namespace pinwell
