#include "Pinwell/languages/LocalizedMessage.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/ToolkitTranslation.h"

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

LocalizedMessage LocalizedMessage::lines(std::vector<LocalizedMessage> parts)
{
    LocalizedMessage message;
    message.m_kind = Kind::lines;
    message.m_parts = std::move(parts);
    return message;
}

LocalizedMessage LocalizedMessage::keys(QStringList englishNames)
{
    LocalizedMessage message;
    message.m_kind = Kind::keys;
    message.m_keys = std::move(englishNames);
    return message;
}

QString LocalizedMessage::text(const std::function<QString(const QString&)>& lookup,
                               const std::function<QString(const QStringList&)>& combination) const
{
    QStringList parts;
    for (const LocalizedMessage& part : m_parts)
        parts.append(part.text(lookup, combination));
    switch (m_kind) {
    case Kind::verbatim:
        return m_text;
    case Kind::sentences:
        return parts.join(QLatin1Char(' '));
    case Kind::lines:
        return parts.join(QLatin1Char('\n'));
    case Kind::keys:
        return combination(m_keys);
    case Kind::key:
        break;
    }
    const QString looked = lookup(m_text);
    return parts.isEmpty() ? looked : filledTemplate(looked, parts);
}

QString LocalizedMessage::text(const LanguageStore& store) const
{
    return text([&store](const QString& english) { return store.lookup(english); },
                [&store](const QStringList& names) {
                    return store.textForm().leftToRightRun(
                        ToolkitTranslation::keyCombination(names, store.effectiveLanguage()));
                });
}

QString LocalizedMessage::text(const std::function<QString(const QString&)>& lookup) const
{
    return text(lookup, [](const QStringList& names) { return names.join(QLatin1Char('+')); });
}

QString LocalizedMessage::english() const
{
    return text([](const QString& english) { return english; });
}

} // namespace pinwell
