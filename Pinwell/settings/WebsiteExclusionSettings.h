#pragma once

#include "Pinwell/settings/SettingsGroup.h"

class QVBoxLayout;

namespace pinwell {

class PinwellButton;
class PinwellInputChrome;
class PinwellNativeTextField;
class PinwellPreferences;
class SettingsFootnote;
namespace platform {
class Clock;
}

// The websites where the program neither offers capture nor peeks: one row per stored host with
// its remove button, a field to add a site (a domain or an http/https address), and the line
// that says when a text was refused. Hosts are shown as plain text, exactly as stored.
class WebsiteExclusionSettings : public SettingsGroup {
    Q_OBJECT
public:
    WebsiteExclusionSettings(const LanguageStore& language, PinwellPreferences& preferences,
                             platform::Clock& clock, QWidget* parent = nullptr);

    PinwellNativeTextField& field() const { return *m_field; }
    PinwellButton& addButton() const { return *m_add; }
    bool showsInvalid() const;
    // Adds the typed text; a refused text stays in the field and shows the error line.
    void add();

private:
    void showHosts();
    void showTyping();

    PinwellPreferences& m_preferences;
    platform::Clock& m_clock;
    QWidget* m_hosts;
    QVBoxLayout* m_hostRows;
    PinwellInputChrome* m_chrome;
    PinwellNativeTextField* m_field;
    PinwellButton* m_add;
    SettingsFootnote* m_invalid;
};

} // namespace pinwell
