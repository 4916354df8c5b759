/*
 * Describes the help pages a menu can offer: their order, titles, glyphs and addresses. Addresses
 * are fixed at compile time through three macros, each of which the build may define beforehand. A
 * caller walks all() or turns a stored tag back into a link with fromTag, then asks address
 * whether there is a page to open.
 */
#include "Pinwell/app/tray/StatusMenuHelpLink.h"

#ifndef PINWELL_HELP_TERMS_URL
#define PINWELL_HELP_TERMS_URL ""
#endif
#ifndef PINWELL_HELP_PRIVACY_URL
#define PINWELL_HELP_PRIVACY_URL ""
#endif
#ifndef PINWELL_HELP_CONTACT_URL
#define PINWELL_HELP_CONTACT_URL ""
#endif

namespace pinwell::help_link {

const QList<StatusMenuHelpLink>& all()
{
    static const QList<StatusMenuHelpLink> links{StatusMenuHelpLink::termsOfService,
                                                 StatusMenuHelpLink::privacyPolicy,
                                                 StatusMenuHelpLink::contact};
    return links;
}

std::optional<StatusMenuHelpLink> fromTag(int tag)
{
    // The cast below relies on the enum's values running from 0 without gaps and on all() listing
    // each of them; a link added to only one of the two breaks this check.
    if (tag < 0 || tag >= all().size())
        return std::nullopt;
    return StatusMenuHelpLink(tag);
}

QString title(StatusMenuHelpLink link)
{
    switch (link) {
    case StatusMenuHelpLink::termsOfService:
        return QStringLiteral("Terms of Service");
    case StatusMenuHelpLink::privacyPolicy:
        return QStringLiteral("Privacy Policy");
    case StatusMenuHelpLink::contact:
        break;
    }
    return QStringLiteral("Contact");
}

Hugeicon glyph(StatusMenuHelpLink link)
{
    switch (link) {
    case StatusMenuHelpLink::termsOfService:
        return Hugeicon::file;
    case StatusMenuHelpLink::privacyPolicy:
        return Hugeicon::privacy;
    case StatusMenuHelpLink::contact:
        break;
    }
    return Hugeicon::mail;
}

std::optional<QUrl> address(StatusMenuHelpLink link)
{
    const char* configured = link == StatusMenuHelpLink::termsOfService  ? PINWELL_HELP_TERMS_URL
                             : link == StatusMenuHelpLink::privacyPolicy ? PINWELL_HELP_PRIVACY_URL
                                                                         : PINWELL_HELP_CONTACT_URL;
    // Strict mode rejects malformed text instead of repairing it. The scheme and host tests then
    // drop well-formed addresses of other kinds, so a "mailto:" contact yields none.
    const QUrl url(QString::fromUtf8(configured), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace pinwell::help_link
