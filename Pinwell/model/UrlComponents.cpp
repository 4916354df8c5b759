#include "Pinwell/model/UrlComponents.h"

#include "Pinwell/model/UnicodeText.h"

#include <QStringDecoder>
#include <array>

namespace pinwell {
namespace {

using Part = UrlComponents::Part;

constexpr bool isAlpha(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool isDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char16_t c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

constexpr bool isUnreserved(char16_t c)
{
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

constexpr bool isSubDelim(char16_t c)
{
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
        return true;
    default:
        return false;
    }
}

constexpr int partCount = 6;

// For each part, which ASCII characters stand for themselves in it.
constexpr std::array<std::array<bool, 128>, partCount> makeAllowedTable()
{
    std::array<std::array<bool, 128>, partCount> table{};
    for (int part = 0; part < partCount; ++part) {
        for (char16_t c = 0; c < 128; ++c) {
            bool allowed = isUnreserved(c) || isSubDelim(c);
            switch (Part(part)) {
            case Part::user:
            case Part::host:
                break;
            case Part::password:
                allowed = allowed || c == ':';
                break;
            case Part::pathSegment:
                allowed = allowed || c == ':' || c == '@';
                break;
            case Part::path:
                allowed = allowed || c == ':' || c == '@' || c == '/';
                break;
            case Part::query:
                allowed = allowed || c == ':' || c == '@' || c == '/' || c == '?';
                break;
            }
            table[part][c] = allowed;
        }
    }
    return table;
}

constexpr auto allowedTable = makeAllowedTable();

bool isAllowed(char16_t c, Part part)
{
    return c < 128 && allowedTable[int(part)][c];
}

bool isValidEscapeAt(QStringView s, qsizetype i)
{
    return s[i] == u'%' && i + 2 < s.size() && isHex(s[i + 1].unicode()) &&
           isHex(s[i + 2].unicode());
}

void appendEncodedByte(QString& out, uchar byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out.append(u'%');
    out.append(QLatin1Char(digits[byte >> 4]));
    out.append(QLatin1Char(digits[byte & 0xF]));
}

void appendEncodedCodePoint(QString& out, char32_t c)
{
    if (QChar::isSurrogate(c))
        c = 0xFFFD;
    char buffer[4];
    int n = 0;
    if (c < 0x80) {
        buffer[n++] = char(c);
    } else if (c < 0x800) {
        buffer[n++] = char(0xC0 | (c >> 6));
        buffer[n++] = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        buffer[n++] = char(0xE0 | (c >> 12));
        buffer[n++] = char(0x80 | ((c >> 6) & 0x3F));
        buffer[n++] = char(0x80 | (c & 0x3F));
    } else {
        buffer[n++] = char(0xF0 | (c >> 18));
        buffer[n++] = char(0x80 | ((c >> 12) & 0x3F));
        buffer[n++] = char(0x80 | ((c >> 6) & 0x3F));
        buffer[n++] = char(0x80 | (c & 0x3F));
    }
    for (int i = 0; i < n; ++i)
        appendEncodedByte(out, uchar(buffer[i]));
}

// Keeps allowed characters and valid escapes of raw address text; encodes everything else.
QString encodeRaw(QStringView s, Part part)
{
    bool clean = true;
    for (qsizetype i = 0; i < s.size() && clean; ++i) {
        char16_t c = s[i].unicode();
        clean = c < 0x80 && (isAllowed(c, part) || (c == '%' && isValidEscapeAt(s, i)));
    }
    if (clean)
        return s.toString();
    QString out;
    out.reserve(s.size() + 16);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = s[i].unicode();
        if (c < 0x80 && isAllowed(c, part)) {
            out.append(QChar(c));
        } else if (c == '%' && isValidEscapeAt(s, i)) {
            out.append(s.sliced(i, 3));
            i += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n &&
                   QChar::isLowSurrogate(s[i + 1].unicode())) {
            appendEncodedCodePoint(out, QChar::surrogateToUcs4(c, s[i + 1].unicode()));
            ++i;
        } else {
            appendEncodedCodePoint(out, c);
        }
    }
    return out;
}

QByteArray decodeToBytes(QStringView s)
{
    QByteArray bytes;
    bytes.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (isValidEscapeAt(s, i)) {
            bytes.append(char(hexValue(s[i + 1].unicode()) * 16 + hexValue(s[i + 2].unicode())));
            i += 2;
            continue;
        }
        const qsizetype start = i;
        while (i + 1 < n && !isValidEscapeAt(s, i + 1))
            ++i;
        bytes.append(s.sliced(start, i - start + 1).toUtf8());
    }
    return bytes;
}

QString decodeLenient(QStringView s)
{
    if (!s.contains(u'%'))
        return s.toString();
    return QString::fromUtf8(decodeToBytes(s));
}

bool isValidScheme(QStringView s)
{
    if (s.isEmpty() || !isAlpha(s[0].unicode()))
        return false;
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (!(isAlpha(u) || isDigit(u) || u == '+' || u == '-' || u == '.'))
            return false;
    }
    return true;
}

bool isValidIpLiteral(QStringView inside)
{
    if (inside.isEmpty())
        return false;
    if (inside[0] == u'v' || inside[0] == u'V') {
        for (QChar c : inside)
            if (!(isUnreserved(c.unicode()) || isSubDelim(c.unicode()) || c == u':'))
                return false;
        return true;
    }
    for (QChar c : inside)
        if (!(isHex(c.unicode()) || c == u':' || c == u'.'))
            return false;
    return inside.contains(u':');
}

// An empty port text is no port; anything but a decimal number up to 65535 fails.
bool parsePort(QStringView text, std::optional<int>& port)
{
    port.reset();
    if (text.isEmpty())
        return true;
    if (text.size() > 5)
        return false;
    int value = 0;
    for (QChar c : text) {
        if (!isDigit(c.unicode()))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > 65535)
        return false;
    port = value;
    return true;
}

bool parseAuthority(QStringView authority, UrlComponents& out)
{
    QStringView hostPort = authority;
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) {
        QStringView userInfo = authority.first(at);
        hostPort = authority.sliced(at + 1);
        const qsizetype colon = userInfo.indexOf(u':');
        if (colon >= 0) {
            out.user = encodeRaw(userInfo.first(colon), Part::user);
            out.password = encodeRaw(userInfo.sliced(colon + 1), Part::password);
        } else {
            out.user = encodeRaw(userInfo, Part::user);
        }
    }
    QStringView hostText = hostPort;
    std::optional<QStringView> portText;
    if (hostPort.startsWith(u'[')) {
        const qsizetype close = hostPort.indexOf(u']');
        if (close < 0 || !isValidIpLiteral(hostPort.sliced(1, close - 1)))
            return false;
        hostText = hostPort.first(close + 1);
        QStringView after = hostPort.sliced(close + 1);
        if (!after.isEmpty()) {
            if (after[0] != u':')
                return false;
            portText = after.sliced(1);
        }
        out.host = hostText.toString();
    } else {
        const qsizetype colon = hostPort.indexOf(u':');
        if (colon >= 0) {
            hostText = hostPort.first(colon);
            portText = hostPort.sliced(colon + 1);
        }
        if (hostText.contains(u'[') || hostText.contains(u']'))
            return false;
        out.host = encodeRaw(hostText, Part::host);
    }
    return !portText || parsePort(*portText, out.port);
}

// The first index at or after `from` whose character is one of the ASCII delimiters `stops`.
qsizetype indexOfAny(QStringView s, qsizetype from, std::initializer_list<char16_t> stops)
{
    const qsizetype n = s.size();
    const QChar* data = s.data();
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c > '?')
            continue;
        for (char16_t stop : stops)
            if (c == stop)
                return i;
    }
    return n;
}

} // namespace

std::optional<UrlComponents> UrlComponents::parse(QStringView s)
{
    UrlComponents out;
    qsizetype i = 0;
    const qsizetype schemeEnd = indexOfAny(s, 0, {':', '/', '?', '#'});
    if (schemeEnd < s.size() && s[schemeEnd] == u':') {
        QStringView scheme = s.first(schemeEnd);
        // Without a valid scheme in front of it, a ":" in the first segment is not allowed.
        if (!isValidScheme(scheme))
            return std::nullopt;
        out.scheme = scheme.toString();
        i = schemeEnd + 1;
    }
    if (s.sliced(i).startsWith(u"//")) {
        const qsizetype authorityEnd = indexOfAny(s, i + 2, {'/', '?', '#'});
        if (!parseAuthority(s.sliced(i + 2, authorityEnd - i - 2), out))
            return std::nullopt;
        i = authorityEnd;
    }
    const qsizetype pathEnd = indexOfAny(s, i, {'?', '#'});
    out.path = encodeRaw(s.sliced(i, pathEnd - i), Part::path);
    i = pathEnd;
    if (i < s.size() && s[i] == u'?') {
        const qsizetype queryEnd = indexOfAny(s, i + 1, {'#'});
        out.query = encodeRaw(s.sliced(i + 1, queryEnd - i - 1), Part::query);
        i = queryEnd;
    }
    if (i < s.size() && s[i] == u'#')
        out.fragment = encodeRaw(s.sliced(i + 1), Part::query);
    return out;
}

QString UrlComponents::string() const
{
    QString out;
    out.reserve(path.size() + 64);
    if (scheme) {
        out.append(*scheme);
        out.append(u':');
    }
    if (host) {
        out.append(u"//");
        if (user || password) {
            if (user)
                out.append(*user);
            if (password) {
                out.append(u':');
                out.append(*password);
            }
            out.append(u'@');
        }
        out.append(*host);
        if (port) {
            out.append(u':');
            out.append(QString::number(*port));
        }
    }
    out.append(path);
    if (query) {
        out.append(u'?');
        out.append(*query);
    }
    if (fragment) {
        out.append(u'#');
        out.append(*fragment);
    }
    return out;
}

std::optional<QString> UrlComponents::decodedHost() const
{
    if (!host)
        return std::nullopt;
    return decodeLenient(*host);
}

std::optional<QString> UrlComponents::decodedPath() const
{
    return percentDecoded(path);
}

QList<UrlComponents::QueryItem> UrlComponents::queryItems() const
{
    QList<QueryItem> items;
    if (!query || query->isEmpty())
        return items;
    items.reserve(query->count(u'&') + 1);
    const QStringView all(*query);
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = indexOfAny(all, start, {'&'});
        const QStringView piece = all.sliced(start, end - start);
        start = end + 1;
        QueryItem item;
        const qsizetype equals = piece.indexOf(u'=');
        if (equals >= 0) {
            item.name = piece.first(equals).toString();
            item.value = piece.sliced(equals + 1).toString();
            item.decodedValue = decodeLenient(*item.value);
        } else {
            item.name = piece.toString();
        }
        item.decodedName = decodeLenient(item.name);
        items.append(std::move(item));
    }
    return items;
}

void UrlComponents::setQueryItems(const QList<QueryItem>& items)
{
    if (items.isEmpty()) {
        query.reset();
        return;
    }
    QString joined;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QueryItem& item = items[i];
        if (i > 0)
            joined.append(u'&');
        joined.append(item.name);
        if (item.value) {
            joined.append(u'=');
            joined.append(*item.value);
        }
    }
    query = joined;
}

QString UrlComponents::percentEncoded(QStringView decoded, Part part)
{
    QString out;
    out.reserve(decoded.size() + 16);
    text::forEachCodePoint(decoded, [&](char32_t c) {
        if (c < 0x80 && isAllowed(char16_t(c), part))
            out.append(QChar(char16_t(c)));
        else
            appendEncodedCodePoint(out, c);
    });
    return out;
}

std::optional<QString> UrlComponents::percentDecoded(QStringView s)
{
    bool loneSurrogate = false;
    text::forEachCodePoint(s, [&](char32_t c) { loneSurrogate |= QChar::isSurrogate(c); });
    if (loneSurrogate)
        return std::nullopt;
    if (!s.contains(u'%'))
        return s.toString();
    const QByteArray bytes = decodeToBytes(s);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QString UrlComponents::uppercaseEscapes(const QString& text)
{
    qsizetype i = text.indexOf(u'%');
    if (i < 0)
        return text;
    QString out = text;
    for (; i >= 0 && i + 2 < out.size(); i = out.indexOf(u'%', i + 1)) {
        if (!isValidEscapeAt(out, i))
            continue;
        out[i + 1] = out[i + 1].toUpper();
        out[i + 2] = out[i + 2].toUpper();
        i += 2;
    }
    return out;
}

void UrlComponents::uppercaseEscapes()
{
    for (std::optional<QString>* part : {&user, &password, &query, &fragment}) {
        if (*part)
            **part = uppercaseEscapes(**part);
    }
    path = uppercaseEscapes(path);
}

QString UrlComponents::fileUrlString(const QList<QString>& pieces, bool isDirectory)
{
    QString out = QStringLiteral("file://");
    for (const QString& piece : pieces) {
        out.append(u'/');
        out.append(percentEncoded(piece, Part::pathSegment));
    }
    if (pieces.isEmpty() || isDirectory)
        out.append(u'/');
    return out;
}

} // namespace pinwell
