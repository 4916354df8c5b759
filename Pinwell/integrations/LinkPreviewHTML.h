#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reads the preview fields out of a fetched web page. Pure functions; safe on any thread.
//
// Pages are outside input: every scan here is linear in the page's length, so a hostile page
// (unclosed tags, endless attributes) costs no more than an ordinary one.
namespace pinwell::LinkPreviewHTML {

// Longest page text that is read, in UTF-8 bytes.
inline constexpr qsizetype maxPageBytes = 1'048'576;
// Most characters between the tag name and ">" of a meta or link tag.
inline constexpr qsizetype maxTagBody = 8192;

struct Fields {
    std::optional<QString> title;
    std::optional<QString> image; // as written in the page, possibly relative
    std::optional<QString> icon;  // as written in the page, possibly relative
    std::optional<QString> siteName;
    std::optional<QString> pageDescription;

    bool operator==(const Fields&) const = default;
};

// UTF-8 only; a body cut inside a character (up to three trailing bytes) still decodes.
std::optional<QString> decodeText(const QByteArray& bytes);

Fields fields(const QString& page);

// The six entities pages use in metadata; "&amp;" last, so a doubly escaped one is decoded once.
QString decodeEntities(const QString& text);

// Every match of a case-insensitive pattern in which "." also matches line ends; each match as
// its group texts (group 0 first), an empty text for a group that took no part. An invalid
// pattern, or one that runs too long, gives no matches.
std::vector<QStringList> matches(const QString& pattern, const QString& text);

// Words joined by single spaces, cut to `limit` user-perceived characters; empty gives nothing.
std::optional<QString> cleanedText(const std::optional<QString>& text, qsizetype limit);

} // namespace pinwell::LinkPreviewHTML
