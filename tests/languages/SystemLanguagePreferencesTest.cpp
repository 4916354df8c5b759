/*
 * Checks which interface language is chosen from the session's locale variables, by running the
 * test program again once per table row. The parent test builds an environment, puts the wanted
 * language into PINWELL_EXPECTED_LANGUAGE and starts just the disabled child test. The child
 * builds a store on the live system preferences and compares. Its verdict comes back as the exit
 * code, and its output is shown when a row fails.
 */
#include "CatalogFixture.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Must match the suite and name of the test below, DISABLED_ included. A filter that matches
// nothing runs no test, and gtest by default still exits with 0, so the rows would pass without
// checking anything.
const char* const childTest = "SystemLanguagePreferences.DISABLED_ChildFollowsItsSession";

// Run by the test below in a child process whose locale variables it sets: Qt reads them once,
// when the process starts.
TEST(SystemLanguagePreferences, DISABLED_ChildFollowsItsSession)
{
    auto defaults = pinwell::platform::UserDefaults::inMemory();
    pinwell::LanguageStore store(*defaults, pinwell::SystemLanguagePreferences::live(),
                                 &pinwell::test::fixtureCatalogTables());
    EXPECT_EQ(pinwell::rawValue(store.effectiveLanguage()),
              qEnvironmentVariable("PINWELL_EXPECTED_LANGUAGE"))
        << "preferred: " << QLocale::system().uiLanguages().join(", ").toStdString();
}

TEST(SystemLanguagePreferences, SessionLocaleVariablesChooseTheFirstLanguage)
{
    // The variables count in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG. A language the program
    // lacks is passed over: pt_BR:in_ID gives "id" (in is the old code for Indonesian), while
    // pt_BR alone ends at "en".
    const struct {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    } rows[] = {
        {"zh_TW:en", "", "", "en_US.UTF-8", "zh-Hant"},
        {"pt_BR:in_ID", "", "", "pt_BR.UTF-8", "id"},
        {"", "ar_EG.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "ar"},
        {"", "", "de_AT.UTF-8", "fr_FR.UTF-8", "de"},
        {"", "", "", "fr_CA.UTF-8", "fr"},
        {"", "", "", "pt_BR.UTF-8", "en"},
        {"", "", "", "C", "en"},
    };
    for (const auto& row : rows) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const std::pair<const char*, const char*> variables[] = {
            {"LANGUAGE", row.language},
            {"LC_ALL", row.all},
            {"LC_MESSAGES", row.messages},
            {"LANG", row.lang},
        };
        for (const auto& [name, value] : variables) {
            // Removing first keeps the locale of whoever runs the tests out of the child. An empty
            // cell thus means unset, not set to an empty value.
            environment.remove(name);
            if (*value)
                environment.insert(name, value);
        }
        environment.insert("PINWELL_EXPECTED_LANGUAGE", row.expected);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", QString("--gtest_filter=") + childTest});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0)
            << "LANG=" << row.lang << " LANGUAGE=" << row.language << "\n"
            << child.readAll().toStdString();
    }
}

} // namespace
