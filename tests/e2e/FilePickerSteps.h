#pragma once

#include "support/e2e/AtspiClient.h"

// The composer's file picker, as a person fills it in.
namespace pinwell::e2e {

// In the open "Add files" picker of `application`, types `names` (one path, or several each in
// double quotes) into the file name field and presses Attach.
inline bool attachInPicker(const AtspiNode& application, const QString& names,
                           const QString& title = QStringLiteral("Add files"),
                           const QString& attachLabel = QStringLiteral("Attach"))
{
    const auto picker = application.waitForWindow(title);
    if (!picker)
        return false;
    std::optional<AtspiNode> field;
    for (const AtspiNode& text : picker->findAll("text"))
        field = text; // the file name field is the dialog's last text field
    if (!field || !field->setText(names))
        return false;
    const auto attach = picker->waitFor("push button", attachLabel);
    return attach && attach->press();
}

} // namespace pinwell::e2e
