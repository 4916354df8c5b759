#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace pinwell {

class LanguageStore;

// A question of the settings window, asked in a window-modal dialog opened without a nested
// event loop: `title` with `message` under it (English, looked up, shown as plain text), the
// button `confirmTitle` (destructive when `destructive`) and "Cancel", which is the default.
// `answer` is told whether the person confirmed.
struct SettingsConfirmation {
    QString objectName;
    QString title;
    QString message;
    QString confirmTitle;
    bool destructive = false;

    void ask(const LanguageStore& language, QWidget* parent,
             std::function<void(bool confirmed)> answer) const;
};

} // namespace pinwell
