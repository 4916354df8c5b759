// What the settings ask of the pill.
#include "NotchViewModel.h"

namespace pinwell {

void NotchViewModel::previewCaptureHint()
{
    dismiss();
    m_captureHint->show(true);
}

void NotchViewModel::languageChanged()
{
    m_pillWaking->refreshForCurrentContext();
    m_waking->scheduleSnoozeWake();
    m_reminders->queueNotificationRefresh();
}

void NotchViewModel::learnedPhrasesCleared()
{
    emit changed();
}

} // namespace pinwell
