#pragma once

#include "Pinwell/languages/LanguageStore.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace pinwell {

// A short reminder date: "Today" or "Tomorrow" (looked up), otherwise the month and day (with the
// four-digit year when it differs from now's), then " · " and the time in the language's short
// style. Days are counted in `timeZone`.
QString reminderDateLabel(const QDateTime& date, const QDateTime& now, const QTimeZone& timeZone,
                          const LanguageStore& store);

} // namespace pinwell
