#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace pinwell {

// The longest address, in UTF-8 bytes, that a stored cue or preview keeps.
constexpr qsizetype maxAddressBytes = 8192;

// An address split into its RFC 3986 components. Our own parser, so that the texts rebuilt from
// it (canonical page addresses, file manager and Framer addresses) are the same on every run and
// never depend on a library's normalisation.
//
// The structure must be sound: a scheme that is not ALPHA *(ALPHA / DIGIT / "+" / "-" / ".") in
// front of a ":", a port that is not a decimal number up to 65535, and square brackets in a host
// that is not an IP literal make the parse fail. Characters that are merely not allowed in their
// component (spaces, non-ASCII letters, a "%" without two hexadecimal digits) are percent-encoded
// as UTF-8 instead. Every component is held in its percent-encoded form.
struct UrlComponents {
    std::optional<QString> scheme;
    std::optional<QString> user;
    std::optional<QString> password;
    // Present exactly when the address has an authority ("//"); it may be empty then.
    std::optional<QString> host;
    std::optional<int> port;
    QString path;
    std::optional<QString> query;    // without the "?"
    std::optional<QString> fragment; // without the "#"

    struct QueryItem {
        QString name;                 // as written (percent-encoded)
        std::optional<QString> value; // as written; absent when the item has no "="
        QString decodedName;
        std::optional<QString> decodedValue;
    };

    static std::optional<UrlComponents> parse(QStringView text);

    // The components put back together.
    QString string() const;

    // The host with percent-escapes decoded (invalid UTF-8 becomes U+FFFD).
    std::optional<QString> decodedHost() const;
    // The path with percent-escapes decoded; nothing when they do not decode to valid UTF-8.
    std::optional<QString> decodedPath() const;

    // The query split at "&", each item at its first "="; an empty query has no items.
    QList<QueryItem> queryItems() const;
    // Sets the query from items as written; no items removes the query.
    void setQueryItems(const QList<QueryItem>& items);

    enum class Part { user, password, host, path, pathSegment, query };
    // Percent-encodes (as UTF-8) every character not allowed in `part`, "%" included.
    static QString percentEncoded(QStringView decoded, Part part);
    // Decodes percent-escapes; nothing when the bytes are not valid UTF-8.
    static std::optional<QString> percentDecoded(QStringView text);
    // The text with the hexadecimal digits of its percent-escapes in upper case, so that
    // "caf%c3%a9" and "caf%C3%A9" compare equal.
    static QString uppercaseEscapes(const QString& text);
    // Upper-cases the escapes of every component held in encoded form but the host.
    void uppercaseEscapes();

    // "file:///" followed by the pieces, each percent-encoded as a path segment, joined with "/";
    // a directory address ends in "/".
    static QString fileUrlString(const QList<QString>& pieces, bool isDirectory);
};

} // namespace pinwell
