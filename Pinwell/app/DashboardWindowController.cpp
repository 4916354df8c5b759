/*
 * Makes the dashboard window on first need and keeps it for reuse. Every way in goes through
 * makeWindow, so the router is not handed out before its content exists. Showing, revealing a cue
 * and searching set the router's state around presenting the window, and the window's geometry is
 * kept in the settings between uses.
 */
#include "Pinwell/app/DashboardWindowController.h"

#include "Pinwell/app/PinwellWindow.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Platform/UserDefaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace pinwell {

DashboardWindowController::DashboardWindowController(NotchViewModel& model, LanguageStore& language,
                                                     platform::UserDefaults& defaults,
                                                     platform::WindowActivation& activation,
                                                     const ContentFactory& makeContent,
                                                     QObject* parent)
    : QObject(parent), m_model(model), m_defaults(defaults), m_activation(activation),
      m_language(language), m_makeContent(makeContent)
{
}

void DashboardWindowController::makeWindow()
{
    if (m_window)
        return;
    m_window = std::make_unique<PinwellWindow>(title, contentSize, m_language);
    m_window->setObjectName(QStringLiteral("PinwellDashboard"));
    m_window->setMinimumSize(minimumSize);
    // The content lays its own backdrop, whose opacity the person may lower in the settings.
    if (m_makeContent) {
        m_window->setAttribute(Qt::WA_TranslucentBackground);
        m_window->setAutoFillBackground(false);
    }
    m_window->setContent(m_makeContent ? m_makeContent(m_router)
                                       : makeStandInContent(title, m_language));
    // Comes after the content and the minimum size are set, because a first size is worked out
    // from the content's size hint.
    restoreFrame();
    connect(m_window.get(), &PinwellWindow::closed, this, &DashboardWindowController::saveFrame);
    // Text fields take Ctrl+Z themselves before a window shortcut sees it.
    auto* undo = new QShortcut(QKeySequence::Undo, m_window.get());
    connect(undo, &QShortcut::activated, this, &DashboardWindowController::undoDeletion);
}

DashboardRouter& DashboardWindowController::router()
{
    makeWindow();
    return m_router;
}

PinwellWindow& DashboardWindowController::window()
{
    makeWindow();
    return *m_window;
}

// Defined here, where PinwellWindow is a complete type, as destroying m_window requires.
DashboardWindowController::~DashboardWindowController() = default;

void DashboardWindowController::restoreFrame()
{
    // Missing geometry, or data that Qt cannot restore, falls through to the first size in the
    // middle of the screen.
    if (const auto frame = m_defaults.dataValue(frameKey);
        frame && m_window->restoreGeometry(*frame))
        return;
    m_window->resize(firstSize());
    m_window->centreOnScreen();
}

QSize DashboardWindowController::firstSize() const
{
    // Taller than its usual size where the content asks for more (the sidebar's rows in a
    // language of tall lines), as far as the screen has room beside the window's frame.
    QSize size = contentSize;
    const QWidget* content = m_window->content();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!content || !screen)
        return size;
    const int room = screen->availableGeometry().height() - frameRoom;
    // The usual height is the lower bound, even on a small screen. With a usual height of 600 and
    // a hint of 800, room for 700 gives 700, while room for 500 gives 600.
    size.setHeight(std::max(size.height(), std::min(content->sizeHint().height(), room)));
    return size;
}

void DashboardWindowController::saveFrame()
{
    m_defaults.setData(frameKey, m_window->saveGeometry());
}

void DashboardWindowController::undoDeletion()
{
    // The shortcut stays active when there is nothing to undo, so the check is made on each press.
    if (m_model.cues().canUndoCueDeletion())
        m_model.cues().undoLastDeletion();
}

void DashboardWindowController::show()
{
    makeWindow();
    m_router.setSearchFocused(false);
    m_window->present(m_activation);
    m_window->setAccessibleName(m_window->windowTitle());
}

void DashboardWindowController::showContinuation(const QUuid& cueID)
{
    makeWindow();
    // The cue is looked up before the window is presented: an unknown one leaves an error and does
    // not bring the window forward.
    if (!m_router.reveal(cueID, m_model.cues().continuations())) {
        m_model.cues().setOperationError(QStringLiteral("This cue is no longer available."));
        return;
    }
    show();
}

void DashboardWindowController::showSearch()
{
    // show() clears the search focus, so the focus must be set after it. The fresh identifier
    // makes each request differ from the last.
    show();
    m_router.setSearchFocused(true);
    m_router.setSearchRequestID(QUuid::createUuid());
}

} // namespace pinwell
