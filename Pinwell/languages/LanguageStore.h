#pragma once

#include "Pinwell/languages/AppLanguage.h"
#include "Pinwell/languages/LanguageCatalogTables.h"
#include "Pinwell/languages/LocaleTextForm.h"
#include "Pinwell/languages/SystemLanguagePreferences.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

namespace pinwell::platform {
class UserDefaults;
}

namespace pinwell {

// `text` with "{0}", "{1}", ... replaced by `values` in order, in one pass: each value goes in
// as it is, so a placeholder inside a value (a file named "{1}") is never filled again.
QString filledTemplate(const QString& text, const QStringList& values);

// The user's language choice and the string lookup. Every user-facing English text passes
// through `lookup` just before it is shown; views that show looked-up text connect to
// `selectionChanged` and redraw, so a change of language takes effect at once.
//
// The program makes one store where it starts and hands it to what shows text; tests make their
// own with injected defaults, language preferences and tables.
class LanguageStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        pinwell::AppLanguage selection READ selection WRITE setSelection NOTIFY selectionChanged)
public:
    // Reads "sandbox.language" from `defaults` once; a missing or unknown code gives `system`.
    // `tables` defaults to the built-in catalogs (built at the first lookup); when given it must
    // outlive the store.
    explicit LanguageStore(const platform::UserDefaults& defaults,
                           SystemLanguagePreferences system = SystemLanguagePreferences::live(),
                           const LanguageCatalogTables* tables = nullptr,
                           QObject* parent = nullptr);

    // The user's choice. Written only by the preferences object, on the main thread.
    AppLanguage selection() const { return m_selection.load(); }
    void setSelection(AppLanguage selection);

    // The choice resolved to one of the nine languages (worked out again at every call).
    AppLanguage effectiveLanguage() const;
    // The text shown for `english` in the effective language.
    QString lookup(const QString& english) const;
    // The text shown for `english` used in one of two senses that English writes alike and other
    // languages do not (a "Reminder" column of one reminder each, the sidebar's "Reminder" section
    // that lists them): the catalogs' key is `english` with the sense in brackets ("Reminder
    // [sidebar section]"). English, and a catalog without that key, show `english` looked up as
    // usual.
    QString lookup(const QString& english, const QString& sense) const;
    // The looked-up template with its placeholders filled by `values`, put in as given.
    QString lookupFilled(const QString& englishTemplate, const QStringList& values) const;
    // The count message of a count key ("{0} cues to restore") in the effective language: its
    // translation, or the English message (English, or a catalog without the row), or the key.
    // Formatted with a number by localizedCount.
    QString countMessage(const QString& key) const;

    // The locale of the effective language: the language's code alone for a chosen language;
    // when following the system, the current locale if it speaks that language, else the first
    // preferred identifier that does, else the code alone.
    QString localeIdentifier() const;
    QLocale locale() const { return QLocale(localeIdentifier()); }
    // True when the effective language is written right to left.
    bool isRightToLeft() const;
    // How translations are written for the locale (its digits, isolated key combinations).
    LocaleTextForm textForm() const;

    // The lookup in one language's table (exact key, trailing ellipsis, templates, letter case).
    // What comes from the table is written in `form`, and so is a captured part that is a number.
    static QString localize(const QString& text, const LanguageTable& table,
                            const LocaleTextForm& form = {});
    // The inner lookup: exact key, then a key equal ignoring case, else the text itself.
    static QString translateKey(const QString& text, const LanguageTable& table);

signals:
    void selectionChanged(pinwell::AppLanguage selection);

private:
    const LanguageTable* tableFor(AppLanguage language) const;

    std::atomic<AppLanguage> m_selection;
    SystemLanguagePreferences m_system;
    const LanguageCatalogTables* m_tables;
};

} // namespace pinwell
