/*
 * Turns a pressed shortcut into an edit of the text field that has the focus. The field is looked
 * up first, then the table is searched for a row with the same key and flags, and that row's slot
 * is called by name on the widget.
 */
#include "Pinwell/app/EditCommand.h"

#include "Pinwell/model/CueShortcut.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace pinwell {

namespace {

constexpr quint64 countedModifiers =
    CueShortcut::shift | CueShortcut::control | CueShortcut::alt | CueShortcut::super;

} // namespace

// The flags are compared as a whole, which keeps Undo and Redo apart: a stored Z with control and
// shift becomes "z" and equals the Redo row, not the Undo row.
bool EditCommand::matches(const CueShortcut& shortcut) const
{
    return key == shortcut.key.toLower() && modifiers == (shortcut.modifiers & countedModifiers);
}

const QList<EditCommand>& editCommandTable()
{
    static const QList<EditCommand> table{
        {QStringLiteral("Undo"), "undo", QStringLiteral("z"), CueShortcut::control},
        {QStringLiteral("Redo"), "redo", QStringLiteral("z"),
         CueShortcut::control | CueShortcut::shift},
        {QStringLiteral("Cut"), "cut", QStringLiteral("x"), CueShortcut::control},
        {QStringLiteral("Copy"), "copy", QStringLiteral("c"), CueShortcut::control},
        {QStringLiteral("Paste"), "paste", QStringLiteral("v"), CueShortcut::control},
        {QStringLiteral("Select All"), "selectAll", QStringLiteral("a"), CueShortcut::control},
    };
    return table;
}

QWidget* focusedEditableText()
{
    // A hot key can be pressed while another application is in front; no text here may change
    // then.
    if (!QApplication::activeWindow())
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return line->isReadOnly() ? nullptr : line;
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return text->isReadOnly() ? nullptr : text;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return plain->isReadOnly() ? nullptr : plain;
    return nullptr;
}

bool forwardEditCommand(const CueShortcut& shortcut)
{
    QWidget* text = focusedEditableText();
    if (!text)
        return false;
    for (const EditCommand& command : editCommandTable()) {
        // True means that the slot was found and called, even if it changed nothing, such as an
        // undo with an empty history.
        if (command.matches(shortcut))
            return QMetaObject::invokeMethod(text, command.action.constData());
    }
    return false;
}

} // namespace pinwell
