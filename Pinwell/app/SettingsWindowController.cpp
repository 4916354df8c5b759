#include "Pinwell/app/SettingsWindowController.h"

#include "Pinwell/app/PinwellWindow.h"

#include <QPointer>

namespace pinwell {

SettingsWindowController::SettingsWindowController(LanguageStore& language,
                                                   platform::WindowActivation& activation,
                                                   const ContentFactory& makeContent,
                                                   QObject* parent)
    : QObject(parent), m_activation(activation),
      m_window(std::make_unique<PinwellWindow>(title, contentSize, language))
{
    m_window->setObjectName(QStringLiteral("PinwellSettings"));
    m_window->setFixedSize(contentSize);
    m_window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_window->setContent(makeContent ? makeContent(m_router) : makeStandInContent(title, language));
    m_window->centreOnScreen();
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show(PinwellSettingsSection section)
{
    m_window->present(m_activation);
    m_router.setSelection(section);
    m_window->setAccessibleName(m_window->windowTitle());
    QPointer<SettingsRouter> router(&m_router);
    QMetaObject::invokeMethod(
        this,
        [router, section] {
            if (router)
                router->setSelection(section);
        },
        Qt::QueuedConnection);
}

} // namespace pinwell
