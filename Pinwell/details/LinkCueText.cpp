/*
 * Derives the texts shown for a link cue from its address and an optional preview. The title and
 * label functions go through their sources in order and take the first usable one, with blank
 * preview titles and site names counting as missing. The address functions change only what is
 * displayed, and a separate check recognises image files by name.
 */
#include "Pinwell/details/LinkCueText.h"

#include "Pinwell/model/BrowserPageContext.h"

#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

namespace pinwell {

namespace {

QString withoutWww(QString text)
{
    if (text.startsWith(QLatin1String("www.")))
        text.remove(0, 4);
    return text;
}

std::optional<QString> trimmedText(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

} // namespace

QString linkCueTitle(const std::optional<LinkPreviewSnapshot>& preview, const QString& link)
{
    if (preview) {
        if (auto title = trimmedText(preview->title))
            return *title;
        if (!preview->host.isEmpty())
            return preview->host;
    }
    return link;
}

QString laidOutAddress(const QString& address, const LocaleTextForm& form)
{
    // A word joiner after each hyphen takes away the break the line breaker allows there.
    QString kept = address;
    // The joiners are invisible but remain in the string, so the result suits display, not opening
    // or comparing as an address.
    kept.replace(QLatin1Char('-'), QStringLiteral("-\u2060"));
    return form.leftToRightRun(kept);
}

QString linkCueCardTitle(const std::optional<LinkPreviewSnapshot>& preview, const QString& link,
                         const LocaleTextForm& form)
{
    // Must match the first choice in linkCueTitle: a page title is ordinary text and stays as it
    // is, while a host or link gets the address treatment.
    const bool pageTitle = preview && trimmedText(preview->title);
    const QString title = linkCueTitle(preview, link);
    return pageTitle ? title : laidOutAddress(title, form);
}

QString linkSiteLabel(const std::optional<LinkPreviewSnapshot>& preview, const QString& link)
{
    if (preview)
        if (auto site = trimmedText(preview->siteName))
            return *site;
    return linkHostLabel(preview, link);
}

QString linkHostLabel(const std::optional<LinkPreviewSnapshot>& preview, const QString& link)
{
    if (auto domain = BrowserPageContext::domainOf(link))
        return withoutWww(*domain);
    return preview ? withoutWww(preview->host) : QString();
}

QString linkDetailTitle(const std::optional<LinkPreviewSnapshot>& preview, const QString& link)
{
    if (preview)
        if (auto title = trimmedText(preview->title))
            return *title;
    const QString host = linkHostLabel(preview, link);
    return host.isEmpty() ? link : host;
}

QString displayAddress(const QString& link)
{
    static const QRegularExpression scheme(QStringLiteral("^https?://"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = scheme.match(link);
    if (!match.hasMatch())
        return link;
    // Cut from the original text rather than rebuilt from a QUrl, so the rest keeps its spelling
    // and escapes.
    const QString stripped = link.mid(match.capturedLength());
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return stripped;
    if (url.path() == QLatin1String("/") && !url.hasQuery() && !url.hasFragment() &&
        stripped.endsWith(QLatin1Char('/')))
        return stripped.chopped(1);
    return stripped;
}

bool isImageFile(const ContinuationPayload& payload)
{
    const auto* file = payload.as<ContinuationPayload::File>();
    if (!file)
        return false;
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(file->displayName, QMimeDatabase::MatchExtension);
    // The default type stands for an unrecognised extension and does not count as an image.
    return type.isValid() && !type.isDefault() && type.name().startsWith(QLatin1String("image/"));
}

} // namespace pinwell
