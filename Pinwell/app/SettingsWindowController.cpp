#include "Pinwell/app/SettingsWindowController.h"

#include "Pinwell/app/PinwellWindow.h"

#include <QPointer>
#include <QShortcut>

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
    // Escape and Ctrl+W close it, as settings windows of this desktop do. A control that takes
    // these keys itself while it has the focus (the shortcut recorder, an open menu) keeps them.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* close = new QShortcut(keys, m_window.get());
        connect(close, &QShortcut::activated, m_window.get(), &QWidget::close);
    }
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
