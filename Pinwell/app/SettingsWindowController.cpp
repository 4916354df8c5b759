/*
 * Makes a fixed-size window and fills it on the first show, handing the content factory the router
 * that later steers its pages. Each show presents the window first and then chooses the section.
 */
#include "Pinwell/app/SettingsWindowController.h"

#include "Pinwell/app/PinwellWindow.h"

#include <QPointer>
#include <QShortcut>

namespace pinwell {

SettingsWindowController::SettingsWindowController(LanguageStore& language,
                                                   platform::WindowActivation& activation,
                                                   const ContentFactory& makeContent,
                                                   QObject* parent)
    : PinwellWindowController(title, contentSize, QStringLiteral("PinwellSettings"), language,
                              activation, parent),
      m_makeContent(makeContent), m_language(language)
{
    window().setFixedSize(contentSize);
    window().setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Escape and Ctrl+W close it, as settings windows of this desktop do. A control that takes
    // these keys itself while it has the focus (the shortcut recorder, an open menu) keeps them.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // The window owns the shortcuts, so they are destroyed with it.
        auto* close = new QShortcut(keys, &window());
        connect(close, &QShortcut::activated, &window(), &QWidget::close);
    }
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show(PinwellSettingsSection section)
{
    if (!m_contentMade) {
        // Set before the factory runs, so that a show called from inside it does not make the
        // content twice.
        m_contentMade = true;
        window().setContent(m_makeContent ? m_makeContent(m_router)
                                          : makeStandInContent(title, m_language));
    }
    present();
    m_router.setSelection(section);
    window().setAccessibleName(window().windowTitle());
    // The queued call is dropped if this controller goes first, and the pointer turns null if the
    // router does, so a late turn of the event loop touches neither.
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
