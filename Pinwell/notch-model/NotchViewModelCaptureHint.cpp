// Opening the composer from the capture hint, at the page it offers.
#include "NotchViewModel.h"

namespace pinwell {

// Does nothing unless the notch is peeking. A capture hint opens the composer at the page it
// offers; an ordinary peek merely expands.
void NotchViewModel::openComposerFromCaptureHint()
{
    if (m_pill.displayState() != NotchDisplayState::peeking)
        return;
    if (m_pill.isCaptureHint()) {
        const PinwellContext origin = m_captureHint->origin().value_or(m_pill.currentContext());
        const PinwellContext inFront = m_pill.currentContext();
        m_pill.setIsCaptureHint(false);
        m_openingCaptureHintOrigin = true;
        openComposer(origin, false);
        m_openingCaptureHintOrigin = false;
        // The composer opened at the offered page, which may differ from the place in front, so
        // the place read beforehand is put back.
        m_pill.setCurrentContext(inFront);
        m_panelRequests.requestInteractionFocus();
        m_panelRequests.requestTextFocus();
        return;
    }
    m_pillWaking->stopPeekCountdown();
    m_panelRequests.requestInteractionFocus();
    m_pill.setDisplayState(NotchDisplayState::expanded);
}

} // namespace pinwell
