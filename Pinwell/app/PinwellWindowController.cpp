/*
 * Owns one PinwellWindow for the controller's whole life and lends it to subclasses, which present
 * it through the activation service kept here by reference. That service must outlive the
 * controller.
 */
#include "Pinwell/app/PinwellWindowController.h"

#include "Pinwell/app/PinwellWindow.h"

namespace pinwell {

PinwellWindowController::PinwellWindowController(const QString& title, QSize contentSize,
                                                 const QString& objectName, LanguageStore& language,
                                                 platform::WindowActivation& activation,
                                                 QObject* parent)
    : QObject(parent), m_activation(activation),
      m_window(std::make_unique<PinwellWindow>(title, contentSize, language))
{
    m_window->setObjectName(objectName);
    // Centring uses the size that the window's constructor has already set.
    m_window->centreOnScreen();
}

// Defined here because unique_ptr needs the complete PinwellWindow type to delete it.
PinwellWindowController::~PinwellWindowController() = default;

void PinwellWindowController::present()
{
    m_window->present(m_activation);
}

} // namespace pinwell
