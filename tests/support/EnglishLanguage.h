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

// A store shared by the tests that show texts a language does not change (a note's text).
inline const LanguageStore& englishLanguage()
{
    static const EnglishLanguage english;
    return english.store;
}

} // namespace pinwell::test
