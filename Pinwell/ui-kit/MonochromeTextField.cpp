#include "Pinwell/ui-kit/MonochromeTextField.h"

#include "Pinwell/ui-kit/PinwellLanguageEnvironment.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace pinwell {

namespace {
constexpr int fontPixels = 13;
}

MonochromeTextField::MonochromeTextField(const LanguageStore& store, QWidget* parent)
    : QLineEdit(parent), m_store(store)
{
    setFrame(false);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(fontPixels);
    setFont(font);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyEditorLook(this);
}

void MonochromeTextField::applyEditorLook(QWidget* field)
{
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, Qt::white);
        palette.setColor(group, QPalette::WindowText, Qt::white);
        palette.setColor(group, QPalette::Highlight, PinwellPalette::grey(0.35));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::PlaceholderText, PinwellPalette::grey(0.6));
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
    }
    field->setPalette(palette);
}

QSize MonochromeTextField::minimumSizeHint() const
{
    return {0, QLineEdit::minimumSizeHint().height()};
}

void MonochromeTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    applyEditorLook(this);
    QPointer<MonochromeTextField> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->hasFocus())
                return;
            applyEditorLook(self);
            if (self->onEditorFocused)
                self->onEditorFocused();
        },
        Qt::QueuedConnection);
}

void MonochromeTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (onReturn)
            onReturn();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MonochromeTextField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    applyPinwellMenuStyle(menu, m_store);
    applyLanguageLayoutDirection(menu, m_store);
    menu->popup(event->globalPos());
    event->accept();
}

} // namespace pinwell
