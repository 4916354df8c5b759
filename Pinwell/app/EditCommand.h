#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QWidget;

namespace pinwell {

struct CueShortcut;

// One of the six standard edit commands of text fields. The key and modifiers are written in
// the bits a stored shortcut uses (CueShortcut), with Ctrl where the system's own edit keys
// are: Ctrl+Z, Shift+Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A. Text fields take these keys
// through the toolkit's own shortcuts; the table serves the global hot keys, which hand a
// matching key to the focused text field instead of firing their action.
struct EditCommand {
    QString title;     // English
    QByteArray action; // the text field's slot: "undo", "redo", "cut", "copy", "paste", "selectAll"
    QString key;       // lower case
    quint64 modifiers = 0;

    // Whether `shortcut` is this command's key: the same key (ignoring case) with exactly the
    // same shift, control, alt and super flags.
    bool matches(const CueShortcut& shortcut) const;
};

// Undo, Redo, Cut, Copy, Paste and Select All, in that order.
const QList<EditCommand>& editCommandTable();

// The focused widget of the active window when it is editable text (a line edit, a text edit or
// a plain text edit that is not read-only); null otherwise.
QWidget* focusedEditableText();

// Performs the command of `editCommandTable()` that matches `shortcut` on the focused editable
// text; false when there is no such text or no command matches.
bool forwardEditCommand(const CueShortcut& shortcut);

} // namespace pinwell
