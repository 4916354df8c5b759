/*
 * Hands the shared notice base its icon, title, message and dismissal callback, then adds two
 * buttons for it to show.
 */
#include "Pinwell/notch/UpdateNotchView.h"

namespace pinwell {

UpdateNotchView::UpdateNotchView(const LanguageStore& language, const QString& version,
                                 std::function<void()> later, std::function<void()> updateNow,
                                 QWidget* parent)
    : NotchNoticeView(language,
                      {Hugeicon::updates, QStringLiteral("Update available"),
                       // Looked up through the template "Pinwell {0} is ready.", the version
                       // kept as given.
                       QStringLiteral("Pinwell ") + version + QStringLiteral(" is ready."), true,
                       QStringLiteral("Pinwell update"), later},
                      parent)
{
    // The base class above was given the same callback as an lvalue, not a moved one, so it can
    // still be handed to this button.
    addButton(QStringLiteral("Later"), false,
              QStringLiteral("Dismiss this notch notice without skipping the update"), later);
    // Added between the two buttons, so the free room falls there and keeps them apart.
    addSpacer();
    addButton(QStringLiteral("Update Now"), true, QStringLiteral("Open Pinwell’s software updater"),
              updateNow);
}

} // namespace pinwell
