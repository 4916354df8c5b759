#include "Pinwell/ui-kit/DarkScrollBar.h"

#include <QScrollBar>

namespace pinwell {

QString darkScrollBarSheet()
{
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 64); border-radius: 3px;"
        " min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}

void applyDarkScrollBar(QScrollBar* bar)
{
    bar->setStyleSheet(darkScrollBarSheet());
}

} // namespace pinwell
