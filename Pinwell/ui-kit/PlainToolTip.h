#pragma once

#include <QString>

class QWidget;

namespace pinwell {

// A tooltip that shows `text` exactly: markup in it (a file name such as "<b>x</b>.txt") is
// escaped and the whole is wrapped so that the tooltip reads it as the escaped form.
inline QString plainToolTip(const QString& text)
{
    return text.isEmpty() ? QString()
                          : QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() +
                                QStringLiteral("</p>");
}

// Gives `widget` a tooltip that shows `text` exactly and the same words, as plain text, for
// assistive technology: a widget without a description of its own is described by its tooltip,
// and the tooltip's form above is markup. A widget whose description says something else sets
// that after this.
void setPlainToolTip(QWidget* widget, const QString& text);

// A menu item's words that show `text` exactly: an "&" in it is a character, not the mark of a
// keyboard mnemonic ("Tom & Jerry" must not read "Tom _Jerry").
inline QString plainMenuText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace pinwell
