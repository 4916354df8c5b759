#include "Pinwell/model/FramerProjectContext.h"

#include "Pinwell/model/JsonText.h"

#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

namespace pinwell {
namespace {

constexpr qsizetype minIdentifierLength = 8;
constexpr qsizetype maxNameLength = 512;

bool isIdentifierCharacter(QChar c)
{
    char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '_';
}

bool isValidProjectSegment(const QString& segment)
{
    const qsizetype separator = segment.lastIndexOf(QStringLiteral("--"));
    if (separator <= 0)
        return false;
    QStringView identifier = QStringView(segment).sliced(separator + 2);
    if (identifier.size() < minIdentifierLength)
        return false;
    return std::all_of(identifier.begin(), identifier.end(), isIdentifierCharacter);
}

std::optional<QString> projectName(const QString& title)
{
    static const QString suffix = QStringLiteral(" \u2013 Framer");
    QString name = text::trimmed(title);
    if (name.endsWith(suffix))
        name.chop(suffix.size());
    name = text::collapsedWords(name);
    if (name.isEmpty() || text::graphemeCount(name, maxNameLength) > maxNameLength)
        return std::nullopt;
    return name;
}

} // namespace

const QString FramerProjectContext::applicationId = QStringLiteral("com.framer.electron");
const QString FramerProjectContext::host = QStringLiteral("framer.com");

bool FramerProjectContext::operator==(const FramerProjectContext& other) const
{
    return text::sameText(normalizedURL, other.normalizedURL) &&
           text::sameText(displayName, other.displayName);
}

std::optional<FramerProjectContext> FramerProjectContext::validated(const QString& address,
                                                                    const QString& title)
{
    if (text::utf8Length(address) > maxAddressBytes)
        return std::nullopt;
    std::optional<UrlComponents> url = UrlComponents::parse(address);
    if (!url || !url->scheme || url->scheme->toLower() != u"https")
        return std::nullopt;
    std::optional<QString> urlHost = url->decodedHost();
    if (!urlHost || urlHost->toLower() != host)
        return std::nullopt;
    if (url->user || url->password || url->port)
        return std::nullopt;
    std::optional<QString> path = url->decodedPath();
    if (!path)
        return std::nullopt;
    const QStringList pieces = path->split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() != 2 || pieces[0] != u"projects" || !isValidProjectSegment(pieces[1]))
        return std::nullopt;
    std::optional<QString> name = projectName(title);
    if (!name)
        return std::nullopt;
    const QString canonical =
        QStringLiteral("https://") + host + QStringLiteral("/projects/") +
        UrlComponents::percentEncoded(pieces[1], UrlComponents::Part::pathSegment);
    return FramerProjectContext{canonical, *name};
}

std::optional<FramerProjectContext> validFramerProject(const PinwellContext& place)
{
    if (place.applicationId != FramerProjectContext::applicationId || !place.framerProject)
        return std::nullopt;
    return FramerProjectContext::validated(place.framerProject->normalizedURL,
                                           place.framerProject->displayName);
}

namespace {

// The stored fields, for either writer.
template <typename Writer> void writeFields(const FramerProjectContext& project, Writer& w)
{
    w.put("normalizedURL", project.normalizedURL);
    w.put("displayName", project.displayName);
}

} // namespace

QJsonObject toJson(const FramerProjectContext& project, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(project, w);
    return w.object();
}

void writeJson(const FramerProjectContext& project, JsonTextWriter& w)
{
    writeFields(project, w);
}

template <>
Decoded<FramerProjectContext> fromJson<FramerProjectContext>(const JsonInput& v,
                                                             const JsonOptions& o)
{
    JsonReader r(v, o);
    FramerProjectContext project;
    r.required(QStringLiteral("normalizedURL"), project.normalizedURL);
    r.required(QStringLiteral("displayName"), project.displayName);
    return r.finish(std::move(project));
}

} // namespace pinwell
