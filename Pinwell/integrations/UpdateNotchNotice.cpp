#include "Pinwell/integrations/UpdateNotchNotice.h"

#include "Platform/UserDefaults.h"

namespace pinwell {

UpdateNotchNotice::UpdateNotchNotice(platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), whatsNewSeen([&defaults] { defaults.setBool(whatsNewSeenKey, true); })
{
}

void UpdateNotchNotice::setPending(const std::optional<Update>& value)
{
    if (m_pending == value)
        return;
    m_pending = value;
    emit pendingChanged();
}

void UpdateNotchNotice::setIsPresented(bool value)
{
    if (m_isPresented == value)
        return;
    m_isPresented = value;
    emit isPresentedChanged();
}

void UpdateNotchNotice::setRendered(const std::optional<Update>& value)
{
    if (m_rendered == value)
        return;
    m_rendered = value;
    emit renderedChanged();
}

void UpdateNotchNotice::setAwaitsCueExpansion(bool value)
{
    if (m_awaitsCueExpansion == value)
        return;
    m_awaitsCueExpansion = value;
    emit awaitsCueExpansionChanged();
}

void UpdateNotchNotice::offer(const Update& update)
{
    if (noticedBuilds.contains(update.build))
        return;
    noticedBuilds.insert(update.build);
    setPending(update);
    onChange();
}

void UpdateNotchNotice::dismiss()
{
    if (m_isPresented && m_rendered && m_rendered->whatsNew && whatsNewSeen)
        whatsNewSeen();
    setPending(std::nullopt);
    setIsPresented(false);
    onChange();
}

void UpdateNotchNotice::updateNow()
{
    if (m_pending && m_pending->whatsNew) {
        dismiss();
        return;
    }
    if (!m_isPresented || !m_pending)
        return;
    dismiss();
    showStandardUpdater();
}

void UpdateNotchNotice::deferForCueExpansion()
{
    setIsPresented(false);
    setAwaitsCueExpansion(true);
    setRendered(std::nullopt);
}

} // namespace pinwell
