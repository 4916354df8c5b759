#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pinwell {

class LanguageStore;

// A text for the person kept as catalog keys, so that it reads in the language chosen when it
// is shown, also when the language changes while it is shown. It is one of:
// - an English text, looked up whole;
// - a template ("Pinwell could not open {0}. {1}"), looked up, whose placeholders hold messages
//   of their own;
// - outside text (a file's name), shown as it is;
// - a key combination, its keys named as the toolkit names them in the language ("Umschalt+K");
// - sentences one after another, or on lines of their own, each looked up on its own.
class LocalizedMessage {
public:
    LocalizedMessage() = default;
    // An English text (a catalog key).
    LocalizedMessage(QString english);
    LocalizedMessage(const char* english) : LocalizedMessage(QString::fromUtf8(english)) {}

    static LocalizedMessage verbatim(QString text);
    static LocalizedMessage filled(QString englishTemplate, std::vector<LocalizedMessage> values);
    static LocalizedMessage sentences(std::vector<LocalizedMessage> parts);
    static LocalizedMessage lines(std::vector<LocalizedMessage> parts);
    // The English names of a combination's keys in the order they are written ("Shift", "Super",
    // "K"); shown joined by "+", as one left-to-right run in right-to-left text.
    static LocalizedMessage keys(QStringList englishNames);

    // The message in the language of `store`.
    QString text(const LanguageStore& store) const;
    // The message with every catalog key given to `lookup`; key combinations in English.
    QString text(const std::function<QString(const QString&)>& lookup) const;
    // The message in English.
    QString english() const;

    bool operator==(const LocalizedMessage&) const = default;
    // Whether the message reads `english` in English.
    friend bool operator==(const LocalizedMessage& message, const QString& english)
    {
        return message.english() == english;
    }
    friend bool operator==(const LocalizedMessage& message, const char* english)
    {
        return message.english() == QString::fromUtf8(english);
    }

private:
    enum class Kind { key, verbatim, sentences, lines, keys };

    // The message with every catalog key given to `lookup` and every key combination to
    // `combination`.
    QString text(const std::function<QString(const QString&)>& lookup,
                 const std::function<QString(const QStringList&)>& combination) const;

    Kind m_kind = Kind::key;
    QString m_text;                        // the key or template; the outside text
    std::vector<LocalizedMessage> m_parts; // the template's values; the sentences or lines
    QStringList m_keys;                    // the names of a combination's keys
};

} // namespace pinwell
