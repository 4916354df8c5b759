#include "Pinwell/ui-kit/PinwellDialogLook.h"

#include "Pinwell/ui-kit/PinwellLanguageEnvironment.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QWidget>

namespace pinwell {

QPalette pinwellDarkControlPalette(const QPalette& base)
{
    QPalette palette = base;
    const QColor fill = PinwellPalette::grey(0.13);
    const QColor text = PinwellPalette::grey950();
    const QColor dimmed = PinwellPalette::grey(0.42);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, fill);
    palette.setColor(QPalette::AlternateBase, PinwellPalette::grey(0.16));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, dimmed);
    }
    palette.setColor(QPalette::PlaceholderText, dimmed);
    palette.setColor(QPalette::Highlight, PinwellPalette::grey(0.26));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, PinwellPalette::grey(0.3));
    palette.setColor(QPalette::Midlight, PinwellPalette::grey(0.24));
    palette.setColor(QPalette::Mid, PinwellPalette::grey(0.2));
    palette.setColor(QPalette::Dark, PinwellPalette::grey(0.08));
    palette.setColor(QPalette::Shadow, Qt::black);
    return palette;
}

void applyPinwellDialogLook(QWidget* dialog, const LanguageStore& language)
{
    dialog->setPalette(pinwellDarkControlPalette(dialog->palette()));
    PinwellLanguageEnvironment::apply(dialog, language);
}

} // namespace pinwell
