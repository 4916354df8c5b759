#pragma once

#include "Pinwell/settings/SettingsEmptyRow.h"
#include "Pinwell/ui-kit/PinwellToggle.h"

#include <functional>

namespace pinwell {

class SettingsText;

// A switch for one setting: the title with its description wrapped under it, the switch at the
// trailing end. The row reads its value through `read` and hands a change to `write`; after
// each change it reads the value again, so a setting that refused the change flips back. Its
// label stays readable while a page disables it.
class SettingsToggleRow : public PinwellToggle {
    Q_OBJECT
public:
    struct Binding {
        std::function<bool()> read;
        std::function<void(bool)> write;
    };

    SettingsToggleRow(const LanguageStore& language, const QString& title,
                      const QString& description, Binding binding, const TitledLinesLook& look = {},
                      QWidget* parent = nullptr);

    // Shows the value the setting holds now.
    void refresh();

    // The title alone; the description is the hint.
    QString accessibleLabel() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void languageChanged() override;

private:
    Binding m_binding;
    QString m_title;
    QString m_description;
};

} // namespace pinwell
