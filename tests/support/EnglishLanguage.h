#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <memory>

namespace pinwell::test {

// A language store that follows an English-speaking system, over settings of its own.
struct EnglishLanguage {
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore store{*defaults, SystemLanguagePreferences::fixed({QStringLiteral("en-US")},
                                                                    QStringLiteral("en-US"))};
};

// `english` as the program shows it in `language`.
inline QString lookupIn(AppLanguage language, const QString& english)
{
    EnglishLanguage shown;
    shown.store.setSelection(language);
    return shown.store.lookup(english);
}

// A store shared by the tests that show texts a language does not change (a note's text).
inline const LanguageStore& englishLanguage()
{
    static const EnglishLanguage english;
    return english.store;
}

} // namespace pinwell::test
