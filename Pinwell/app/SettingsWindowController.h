#pragma once

#include "Pinwell/settings/SettingsRouter.h"

#include <QObject>
#include <QSize>
#include <functional>
#include <memory>

class QWidget;

namespace pinwell {

class PinwellWindow;
class LanguageStore;
namespace platform {
class WindowActivation;
}

// The settings window: made once at a fixed size, shown at a section, hidden when closed. Main
// thread only.
class SettingsWindowController : public QObject {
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
    PinwellWindow& window() const { return *m_window; }

    // Brings the window to the front at `section`; the section is chosen once more after the
    // next turn of the event loop, so that a page shown for the first time lands on it too.
    void show(PinwellSettingsSection section);

private:
    platform::WindowActivation& m_activation;
    SettingsRouter m_router;
    std::unique_ptr<PinwellWindow> m_window;
};

} // namespace pinwell
