#include "Pinwell/languages/LocalizedMessage.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QStringList>

namespace pinwell {

LocalizedMessage::LocalizedMessage(QString english) : m_text(std::move(english))
{
}

LocalizedMessage LocalizedMessage::verbatim(QString text)
{
    LocalizedMessage message(std::move(text));
    message.m_kind = Kind::verbatim;
    return message;
}

LocalizedMessage LocalizedMessage::filled(QString englishTemplate,
                                          std::vector<LocalizedMessage> values)
{
    LocalizedMessage message(std::move(englishTemplate));
    message.m_parts = std::move(values);
    return message;
}

LocalizedMessage LocalizedMessage::sentences(std::vector<LocalizedMessage> parts)
{
    LocalizedMessage message;
    message.m_kind = Kind::sentences;
    message.m_parts = std::move(parts);
    return message;
}

QString LocalizedMessage::text(const std::function<QString(const QString&)>& lookup) const
{
    QStringList parts;
    for (const LocalizedMessage& part : m_parts)
        parts.append(part.text(lookup));
    switch (m_kind) {
    case Kind::verbatim:
        return m_text;
    case Kind::sentences:
        return parts.join(QLatin1Char(' '));
    case Kind::key:
        break;
    }
    const QString looked = lookup(m_text);
    return parts.isEmpty() ? looked : filledTemplate(looked, parts);
}

QString LocalizedMessage::text(const LanguageStore& store) const
{
    return text([&store](const QString& english) { return store.lookup(english); });
}

QString LocalizedMessage::english() const
{
    return text([](const QString& english) { return english; });
}

} // namespace pinwell
