#pragma once

#include "Pinwell/app/PinwellWindowController.h"
#include "Pinwell/settings/SettingsRouter.h"

#include <functional>

class QWidget;

namespace pinwell {

// The settings window: made once at a fixed size, shown at a section, hidden when closed. Its
// pages are made when it is first shown, not at the start. Main thread only.
class SettingsWindowController : public PinwellWindowController {
    Q_OBJECT
public:
    static constexpr QSize contentSize{820, 620};
    static inline const QString title = QStringLiteral("Pinwell Settings");

    // The content view of the window; none gives the stand-in view.
    using ContentFactory = std::function<QWidget*(SettingsRouter&)>;

    SettingsWindowController(LanguageStore& language, platform::WindowActivation& activation,
                             const ContentFactory& makeContent = {}, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    SettingsRouter& router() { return m_router; }

    // Brings the window to the front at `section`; the section is chosen once more after the
    // next turn of the event loop, so that a page shown for the first time lands on it too.
    void show(PinwellSettingsSection section);

private:
    SettingsRouter m_router;
    ContentFactory m_makeContent;
    LanguageStore& m_language;
    bool m_contentMade = false;
};

} // namespace pinwell
