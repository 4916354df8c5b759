#pragma once

#include <QString>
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
// - sentences one after another, each looked up on its own.
class LocalizedMessage {
public:
    LocalizedMessage() = default;
    // An English text (a catalog key).
    LocalizedMessage(QString english);
    LocalizedMessage(const char* english) : LocalizedMessage(QString::fromUtf8(english)) {}

    static LocalizedMessage verbatim(QString text);
    static LocalizedMessage filled(QString englishTemplate, std::vector<LocalizedMessage> values);
    static LocalizedMessage sentences(std::vector<LocalizedMessage> parts);

    // The message in the language of `store`.
    QString text(const LanguageStore& store) const;
    // The message with every key given to `lookup`.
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
    enum class Kind { key, verbatim, sentences };

    Kind m_kind = Kind::key;
    QString m_text;                        // the key or template; the outside text
    std::vector<LocalizedMessage> m_parts; // the template's values; the sentences
};

} // namespace pinwell
