#include "CueContentAddress.h"

#include "Pinwell/model/BrowserPageContext.h"

namespace pinwell {

std::optional<QUrl> webURL(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        if (c.isSpace())
            return std::nullopt;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme != "http" && scheme != "https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> pageURL(const Continuation& cue)
{
    if (!cue.payload.as<ContinuationPayload::Note>())
        return std::nullopt;
    if (!BrowserPageContext::from(cue.context) || !cue.context.urlString)
        return std::nullopt;
    return webURL(*cue.context.urlString);
}

} // namespace pinwell
