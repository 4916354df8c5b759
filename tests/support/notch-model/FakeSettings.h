/*
 * Bundles fake platform services with the language and preference stores built over them, so a
 * test gets a connected set by declaring one object.
 */
#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "Platform/fake/FakeLoginItem.h"

#include <memory>

namespace pinwell::test {

// The clock, the file system and the settings a notch controller is built over, all in memory.
struct FakeSettings {
    // The fixed default start, in UTC, keeps dates the same on every run and in every time zone.
    explicit FakeSettings(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC))
        : clock(start)
    {
    }

    platform::FakeClock clock;
    platform::FakeFileBookmarks files;
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    platform::FakeLoginItem loginItem;
    platform::FakeDesktopApplications desktopApplications;
    // Members are built in declaration order: the language store refers to the defaults, and the
    // preferences below to four members above them, so those must stay first.
    LanguageStore language{*defaults, SystemLanguagePreferences::fixed({QStringLiteral("en")},
                                                                       QStringLiteral("en_US"))};
    std::unique_ptr<PinwellPreferences> preferences =
        std::make_unique<PinwellPreferences>(*defaults, loginItem, desktopApplications, language);
};

} // namespace pinwell::test
