#include "Pinwell/languages/LanguageStore.h"

#include "Pinwell/languages/CountMessage.h"
#include "Platform/UserDefaults.h"

#include <QHash>
#include <QThread>
#include <unicode/locid.h>

namespace pinwell {

namespace {

const QString languageKey = QStringLiteral("sandbox.language");
const QString ellipsis = QStringLiteral("…");
const QString placeholder = QStringLiteral("{0}");

AppLanguage storedSelection(const platform::UserDefaults& defaults)
{
    const std::optional<QString> code = defaults.stringValue(languageKey);
    if (!code)
        return AppLanguage::system;
    return appLanguageFromRawValue(*code).value_or(AppLanguage::system);
}

// The captured part of `text` when it matches the template. A template whose fixed text is a
// single character or less (such as "{0}s") would catch ordinary words ("settings"), so it only
// takes numbers.
std::optional<QString> capture(const QString& text, const LanguageTable::Template& entry)
{
    const qsizetype fixed = entry.prefix.size() + entry.suffix.size();
    if (text.size() < fixed || !text.startsWith(entry.prefix) || !text.endsWith(entry.suffix))
        return std::nullopt;
    QString captured = text.mid(entry.prefix.size(), text.size() - fixed);
    if (fixed <= 1 && !CountNumber::read(captured))
        return std::nullopt;
    return captured;
}

} // namespace

QString filledTemplate(const QString& text, const QStringList& values)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool slot = c == QLatin1Char('{') && i + 2 < text.size() && text[i + 1].isDigit() &&
                          text[i + 2] == QLatin1Char('}');
        const int index = slot ? text[i + 1].digitValue() : -1;
        if (index >= 0 && index < values.size()) {
            result += values[index];
            i += 2;
        } else {
            result += c;
        }
    }
    return result;
}

LanguageStore::LanguageStore(const platform::UserDefaults& defaults,
                             SystemLanguagePreferences system, const LanguageCatalogTables* tables,
                             QObject* parent)
    : QObject(parent), m_selection(storedSelection(defaults)), m_system(std::move(system)),
      m_tables(tables)
{
}

void LanguageStore::setSelection(AppLanguage selection)
{
    if (m_selection.exchange(selection) != selection)
        emit selectionChanged(selection);
}

AppLanguage LanguageStore::effectiveLanguage() const
{
    const AppLanguage chosen = selection();
    if (chosen != AppLanguage::system)
        return chosen;
    return fromPreferredLanguages(m_system.preferredLanguages());
}

QString LanguageStore::lookup(const QString& english) const
{
    const LanguageTable* table = tableFor(effectiveLanguage());
    if (!table)
        return english;
    const LocaleTextForm form = textForm();
    if (!english.contains(QLatin1Char('\n')))
        return localize(english, *table, form);
    // A message of several sentences on lines of their own (one refusal per line) is looked up
    // line by line.
    QStringList lines = english.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = localize(line, *table, form);
    return lines.join(QLatin1Char('\n'));
}

QString LanguageStore::lookup(const QString& english, const QString& sense) const
{
    const QString key = english + QStringLiteral(" [") + sense + QLatin1Char(']');
    if (const LanguageTable* table = tableFor(effectiveLanguage())) {
        if (table->find(key))
            return localize(key, *table, textForm());
    }
    return lookup(english);
}

QString LanguageStore::lookupFilled(const QString& englishTemplate, const QStringList& values) const
{
    return filledTemplate(lookup(englishTemplate), values);
}

QString LanguageStore::countMessage(const QString& key) const
{
    if (const LanguageTable* table = tableFor(effectiveLanguage())) {
        if (const QString* translation = table->find(key))
            return *translation;
    }
    if (const QString* english = englishCountMessages().find(key))
        return *english;
    return key;
}

const LanguageTable* LanguageStore::tableFor(AppLanguage language) const
{
    const QString code = rawValue(language);
    // A language without a built-in catalog (English) needs none of them read.
    if (!m_tables && !catalogLanguageCodes().contains(code))
        return nullptr;
    const LanguageCatalogTables& tables = m_tables ? *m_tables : languageCatalogTables();
    const auto it = tables.find(code);
    return it == tables.end() ? nullptr : &it->second;
}

QString LanguageStore::localeIdentifier() const
{
    const AppLanguage chosen = selection();
    if (chosen != AppLanguage::system)
        return rawValue(chosen);
    const QStringList preferred = m_system.preferredLanguages();
    const AppLanguage language = fromPreferredLanguages(preferred);
    const QString current = m_system.currentLocale();
    if (fromLanguageIdentifier(current) == language)
        return current;
    for (const QString& identifier : preferred) {
        if (fromLanguageIdentifier(identifier) == language)
            return identifier;
    }
    return rawValue(language);
}

bool LanguageStore::isRightToLeft() const
{
    return icu::Locale(localeIdentifier().toUtf8().constData()).isRightToLeft();
}

LocaleTextForm LanguageStore::textForm() const
{
    // Worked out once per locale and thread: lookups run at every repaint.
    thread_local QHash<QString, LocaleTextForm> forms;
    const QString identifier = localeIdentifier();
    const auto known = forms.constFind(identifier);
    if (known != forms.constEnd())
        return *known;
    return *forms.insert(identifier, LocaleTextForm::of(identifier));
}

QString LanguageStore::localize(const QString& text, const LanguageTable& table,
                                const LocaleTextForm& form)
{
    // A translation as it is shown; a count message shown without its number is its template
    // for other numbers.
    const auto shown = [&](const QString& translation) {
        return form.applied(count_message::isPlural(translation)
                                ? count_message::otherForm(translation)
                                : translation);
    };
    // A part put into a template: its translation when it is a key, else the text itself
    // (a name, a number).
    const auto filling = [&](const QString& captured) {
        const QString translated = translateKey(captured, table);
        return translated != captured ? shown(translated)
                                      : form.number(form.isolatingKeyCombinations(captured));
    };
    if (const QString* translation = table.find(text))
        return shown(*translation);
    if (text.endsWith(ellipsis)) {
        const QString stem = text.chopped(ellipsis.size());
        const QString translated = translateKey(stem, table);
        if (translated != stem)
            return shown(translated) + ellipsis;
    }
    for (const LanguageTable::Template& entry : table.templates()) {
        const std::optional<QString> captured = capture(text, entry);
        if (!captured)
            continue;
        // A number put into a count message takes the words that agree with it.
        const std::optional<CountNumber> number = CountNumber::read(*captured);
        if (number && count_message::isPlural(entry.translation)) {
            if (const std::optional<QString> counted =
                    count_message::formatted(entry.translation, *number, form.localeIdentifier))
                return form.applied(*counted);
        }
        return shown(entry.translation).replace(placeholder, filling(*captured));
    }
    const QString translated = translateKey(text, table);
    return translated != text ? shown(translated) : text;
}

QString LanguageStore::translateKey(const QString& text, const LanguageTable& table)
{
    if (const QString* translation = table.find(text))
        return *translation;
    if (const QString* translation = table.findIgnoringCase(text))
        return *translation;
    return text;
}

} // namespace pinwell
