#pragma once

#include <QString>

class QMessageBox;

namespace pinwell {

// Sets an alert's informative text to show `text` exactly. The alert reads that text as markup
// when it looks like markup (its own text format covers only the main text): a file name such as
// "<b>x</b>.txt" would be drawn bold, and a link in it opened.
void setPlainInformativeText(QMessageBox& box, const QString& text);

} // namespace pinwell
