#include "Pinwell/integrations/UpdateNotchDriverDelegate.h"

namespace pinwell {

namespace {

// Critical updates and news without a payload always go to the standard window.
bool forStandardWindowOnly(const UpdateDescription& update)
{
    return update.critical || update.informationOnly;
}

UpdateNotchNotice::Update noticeOf(const UpdateDescription& update)
{
    return {update.versionString, update.displayVersionString, false};
}

} // namespace

UpdateNotchDriverDelegate::UpdateNotchDriverDelegate(UpdateNotchNotice& notice) : m_notice(notice)
{
}

bool UpdateNotchDriverDelegate::standardInterfaceShouldShow(const UpdateDescription& update,
                                                            bool /*inImmediateFocus*/)
{
    if (forStandardWindowOnly(update))
        return true;
    if (m_notice.canUseNotch())
        return m_notice.noticedBuilds.contains(update.versionString);
    return true;
}

void UpdateNotchDriverDelegate::willShowUpdate(bool handledByStandardInterface,
                                               const UpdateDescription& update, bool userInitiated)
{
    if (handledByStandardInterface || userInitiated) {
        m_silentlyPreparedUpdate.reset();
        m_silentCycleFinished = false;
        m_notice.dismiss();
        return;
    }
    m_notice.offer(noticeOf(update));
}

void UpdateNotchDriverDelegate::userDidAttendToUpdate(const UpdateDescription&)
{
    m_notice.dismiss();
}

void UpdateNotchDriverDelegate::updateSessionWillFinish()
{
    m_notice.dismiss();
}

bool UpdateNotchDriverDelegate::willInstallOnQuit(const UpdateDescription& update,
                                                  const std::function<void()>&)
{
    if (forStandardWindowOnly(update))
        return false;
    m_silentlyPreparedUpdate = noticeOf(update);
    m_silentCycleFinished = false;
    return false;
}

void UpdateNotchDriverDelegate::updateCycleDidFinish(UpdateCheckKind check,
                                                     const std::optional<QString>& error)
{
    if (check == UpdateCheckKind::background) {
        m_silentCycleFinished = !error.has_value();
        if (!error)
            return;
    } else {
        m_silentCycleFinished = false;
    }
    m_silentlyPreparedUpdate.reset();
}

void UpdateNotchDriverDelegate::offerSilentlyPreparedUpdate(bool canCheck, bool sessionInProgress)
{
    if (!m_silentCycleFinished || !canCheck || sessionInProgress || !m_silentlyPreparedUpdate)
        return;
    const UpdateNotchNotice::Update prepared = *m_silentlyPreparedUpdate;
    m_silentlyPreparedUpdate.reset();
    m_silentCycleFinished = false;
    m_notice.offer(prepared);
}

} // namespace pinwell
