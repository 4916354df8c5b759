#include "Pinwell/languages/LanguageStore.h"

#include "Platform/UserDefaults.h"

#include <QCoreApplication>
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

// A number: digits of any script, with at most one decimal separator between them.
bool isNumber(const QString& text)
{
    qsizetype digits = 0;
    bool separatorSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            ++digits;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separatorSeen &&
                   digits > 0 && i + 1 < text.size()) {
            separatorSeen = true;
        } else {
            return false;
        }
    }
    return digits > 0;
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
    if (fixed <= 1 && !isNumber(captured))
        return std::nullopt;
    return captured;
}

} // namespace

LanguageStore::LanguageStore(const platform::UserDefaults& defaults,
                             SystemLanguagePreferences system, const LanguageCatalogTables* tables,
                             QObject* parent)
    : QObject(parent), m_selection(storedSelection(defaults)), m_system(std::move(system)),
      m_tables(tables)
{
}

LanguageStore& LanguageStore::shared()
{
    static LanguageStore* store = [] {
        auto* created = new LanguageStore(platform::UserDefaults::standard());
        // Views live on the main thread, whichever thread looked up first.
        if (QCoreApplication* app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *store;
}

QString LanguageStore::localized(const QString& english)
{
    return shared().lookup(english);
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
    if (!english.contains(QLatin1Char('\n')))
        return localize(english, *table);
    // A message of several sentences on lines of their own (one refusal per line) is looked up
    // line by line.
    QStringList lines = english.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = localize(line, *table);
    return lines.join(QLatin1Char('\n'));
}

const LanguageTable* LanguageStore::tableFor(AppLanguage language) const
{
    const LanguageCatalogTables& tables = m_tables ? *m_tables : languageCatalogTables();
    const auto it = tables.find(rawValue(language));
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

QString LanguageStore::localize(const QString& text, const LanguageTable& table)
{
    if (const QString* translation = table.find(text))
        return *translation;
    if (text.endsWith(ellipsis)) {
        const QString stem = text.chopped(ellipsis.size());
        const QString translated = translateKey(stem, table);
        if (translated != stem)
            return translated + ellipsis;
    }
    for (const LanguageTable::Template& entry : table.templates()) {
        if (const std::optional<QString> captured = capture(text, entry)) {
            QString result = entry.translation;
            return result.replace(placeholder, translateKey(*captured, table));
        }
    }
    return translateKey(text, table);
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
