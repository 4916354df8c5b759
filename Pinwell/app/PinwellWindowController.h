#pragma once

#include <QObject>
#include <QSize>
#include <memory>

namespace pinwell {

class PinwellWindow;
class LanguageStore;
namespace platform {
class WindowActivation;
}

// One of the program's own windows (settings, getting started): made once at its size, centred
// on the screen, and brought to the front through the desktop's window activation. Main thread
// only.
class PinwellWindowController : public QObject {
    Q_OBJECT
public:
    ~PinwellWindowController() override;

    PinwellWindow& window() const { return *m_window; }

protected:
    PinwellWindowController(const QString& title, QSize contentSize, const QString& objectName,
                            LanguageStore& language, platform::WindowActivation& activation,
                            QObject* parent);

    void present();

private:
    platform::WindowActivation& m_activation;
    std::unique_ptr<PinwellWindow> m_window;
};

} // namespace pinwell
