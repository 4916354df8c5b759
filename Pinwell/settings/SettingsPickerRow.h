#pragma once

#include "Pinwell/ui-kit/PinwellSelectionMenu.h"

#include <QWidget>

namespace pinwell {

class LanguageStore;
class SettingsText;

// A setting chosen from a drop-down: the title, a flexible gap, and a 190-pixel menu showing the
// current choice, wider only where a choice would not fit in 190. A value shown verbatim keeps its
// left-to-right order in a right-to-left language; a looked-up value follows the window's
// direction.
class SettingsPickerRow : public QWidget {
    Q_OBJECT
public:
    SettingsPickerRow(const LanguageStore& language, const QString& title, const QString& value,
                      bool localizesValue, QList<PinwellSelectionMenu::Option> options,
                      const QVariant& selection, QWidget* parent = nullptr);

    PinwellSelectionMenu& menu() const { return *m_menu; }
    SettingsText& titleText() const { return *m_title; }
    // Shows a new current choice (after the setting changed).
    void show(const QString& value, const QVariant& selection);
    // Whether the value shown is looked up (and so follows the window's direction) or shown as
    // written (and so kept left to right).
    void setLocalizesValue(bool localizes);

private:
    SettingsText* m_title;
    PinwellSelectionMenu* m_menu;
};

} // namespace pinwell
