#pragma once

#include <QPalette>

class QWidget;

namespace pinwell {

class LanguageStore;

// The dark palette of the program's pop-ups and dialogs: every role a toolkit control paints
// with (window, fields, buttons, highlight, bevels) taken from the program's greys.
QPalette pinwellDarkControlPalette(const QPalette& base);

// Gives a dialog the program opens over its dark windows (a question, a file chooser) their look
// and the chosen language's locale and layout direction: a dialog is a window of its own and takes
// neither from the window it opens over.
void applyPinwellDialogLook(QWidget* dialog, const LanguageStore& language);

} // namespace pinwell
