/*
 * Runs a resettable flag on a single-shot timer: a successful clipboard write sets it, and the
 * timeout or a reset clears it, with a signal only on real changes.
 */
#include "Pinwell/details/LinkCopyFeedback.h"

namespace pinwell {

LinkCopyFeedback::LinkCopyFeedback(platform::Clock& clock, QObject* parent)
    : QObject(parent), m_resetTimer(clock.makeTimer())
{
    m_resetTimer->setSingleShot(true);
    m_resetTimer->onTimeout = [this] { setCopied(false); };
}

LinkCopyFeedback::~LinkCopyFeedback() = default;

void LinkCopyFeedback::copy(const Continuation& cue, PlainTextClipboard& clipboard)
{
    // Stops the earlier countdown, which would otherwise end the new feedback too soon.
    reset();
    const auto* link = cue.payload.as<ContinuationPayload::Link>();
    if (!link || !clipboard.write(link->url))
        return;
    setCopied(true);
    m_resetTimer->start(pause);
}

void LinkCopyFeedback::reset()
{
    m_resetTimer->stop();
    setCopied(false);
}

void LinkCopyFeedback::setCopied(bool copied)
{
    if (m_copied == copied)
        return;
    m_copied = copied;
    emit copiedChanged();
}

} // namespace pinwell
