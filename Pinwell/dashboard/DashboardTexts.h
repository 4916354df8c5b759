#pragma once

#include "Pinwell/dashboard/DashboardFilter.h"
#include "Pinwell/details/CueStatusTexts.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/CueRetrieval.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"
#include "Pinwell/ui-kit/Hugeicon.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace pinwell {

class LanguageStore;

// The texts the dashboard's cards, rows, empty states and header compose. English texts are
// returned in English; callers look them up when they show them, unless a function says it
// returns a shown text.

// "Note", "Checklist", "Link", "File" (the glyph of the kind is kindIcon).
QString kindWord(AttachmentType type);

// The empty state's title and message for the list as it is narrowed.
QString emptyStateTitle(bool hasSearch, const DashboardFilter& filter, bool isRecovery);
QString emptyStateMessage(bool hasSearch, const DashboardFilter& filter, bool isRecovery);

// The title of the sidebar's current selection, shown above the list.
QString sidebarSelectionTitle(bool showsRecentlyDeleted,
                              const std::optional<ReminderDateFilter>& reminder,
                              const DashboardFilter& filter);

// A table row's title: a link's title, or the summary with its count of further attachments.
QString rowTitleText(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview,
                     const LanguageStore& store);
// Shown text: the place's title, trimmed; "Unknown place" in the chosen language when nothing
// is left.
QString rowPlaceText(const Continuation& cue, const LanguageStore& store);

// Shown text: the second line of a row in the compact table, the place and, when there is one,
// " · " and the reminder (`reminder` empty for none). The place stands isolated, so the line
// runs in the interface's direction, that of the reminder's words, whatever script the place's
// name is written in: in Arabic the name comes first, at the right.
QString rowSubtitleText(const QString& place, const QString& reminder);

// Shown texts: "Deleted Mar 3, 2026" (the day in `zone`), or the saved date relative to now
// ("2 hr. ago"), in the chosen language.
QString cueDateText(const Continuation& cue, const std::optional<QDateTime>& deletedAt,
                    const QDateTime& now, const QTimeZone& zone, const LanguageStore& store);

// What a card names as its source: a link's site, any other cue's summary.
QString cardSourceText(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview,
                       const LanguageStore& store);

} // namespace pinwell
