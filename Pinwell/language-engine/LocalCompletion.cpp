#include "Pinwell/language-engine/LocalCompletion.h"
#include "Platform/JsonDocumentText.h"

#include "Pinwell/language-engine/BoundedCache.h"
#include "Pinwell/language-engine/DateDetector.h"
#include "Pinwell/language-engine/LanguageEngine.h"
#include "Pinwell/language-engine/TextTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/rbbi.h>

namespace pinwell {
namespace {

using Entry = LocalCompletion::Entry;

// Dates are written as seconds since 2001-01-01 00:00:00 UTC.
constexpr qint64 referenceDateSeconds = 978307200;

bool containsWord(const QString& text)
{
    thread_local std::unique_ptr<icu::BreakIterator> words = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    if (!words)
        return !text::trimmed(text).isEmpty();
    const icu::UnicodeString input(false, reinterpret_cast<const char16_t*>(text.utf16()),
                                   int32_t(text.size()));
    words->setText(input);
    bool found = false;
    for (int32_t b = words->next(); b != icu::BreakIterator::DONE && !found; b = words->next())
        found = words->getRuleStatus() >= UBRK_WORD_NONE_LIMIT;
    words->setText(icu::UnicodeString());
    return found;
}

BoundedCache<QString, bool>& eligibilityCache()
{
    static BoundedCache<QString, bool> cache(200);
    return cache;
}

bool cachedEligibility(const QString& text)
{
    if (const auto hit = eligibilityCache().value(text))
        return *hit;
    const bool eligible = LocalCompletion::isEligible(text);
    eligibilityCache().insert(text, eligible);
    return eligible;
}

// Full case folding of the canonical decomposition: the form in which "REVIEW", "review" and
// "réview" typed with a combining accent compare.
QString caseFolded(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString s(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    if (U_SUCCESS(status))
        s = nfd->normalize(s, status);
    s.foldCase(U_FOLD_CASE_DEFAULT);
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// Where a case-insensitive match of `prefix` anchored at the start of `text` ends, in UTF-16
// units of `text`; none when the text does not begin with the prefix.
std::optional<qsizetype> anchoredPrefixEnd(const QString& text, const QString& prefix)
{
    if (prefix.isEmpty())
        return 0;
    const QString wanted = caseFolded(prefix);
    QString seen;
    thread_local std::unique_ptr<icu::BreakIterator> characters = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::BreakIterator>(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }();
    if (!characters)
        return std::nullopt;
    const icu::UnicodeString input(false, reinterpret_cast<const char16_t*>(text.utf16()),
                                   int32_t(text.size()));
    characters->setText(input);
    std::optional<qsizetype> end;
    int32_t start = 0;
    for (int32_t b = characters->next(); b != icu::BreakIterator::DONE; b = characters->next()) {
        seen += caseFolded(text.mid(start, b - start));
        start = b;
        if (seen == wanted) {
            end = b;
            break;
        }
        if (!wanted.startsWith(seen))
            break;
    }
    characters->setText(icu::UnicodeString());
    return end;
}

std::optional<Entry> entryFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue text = object.value("text");
    const QJsonValue uses = object.value("uses");
    const QJsonValue lastUsed = object.value("lastUsed");
    if (!value.isObject() || !text.isString() || !uses.isDouble() || !lastUsed.isDouble())
        return std::nullopt;
    const double count = uses.toDouble();
    const double seconds = lastUsed.toDouble();
    if (count != std::floor(count) || !std::isfinite(seconds) || std::abs(seconds) > 1e12)
        return std::nullopt;
    Entry entry;
    entry.text = text.toString();
    // A count outside 1...10000 (a damaged file) is brought back into range.
    entry.uses = qint64(std::clamp(count, 1.0, double(LocalCompletion::maximumUses)));
    entry.lastUsed = QDateTime::fromMSecsSinceEpoch(
        qint64(std::llround((seconds + referenceDateSeconds) * 1000.0)), Qt::UTC);
    return entry;
}

QJsonObject entryToJson(const Entry& entry)
{
    const double seconds = entry.lastUsed.toMSecsSinceEpoch() / 1000.0 - referenceDateSeconds;
    return QJsonObject{{"text", entry.text}, {"uses", entry.uses}, {"lastUsed", seconds}};
}

} // namespace

bool LocalCompletion::containsCJK(const QString& text)
{
    return text::containsScalarIn(text, 0x3000, 0x9FFF);
}

bool LocalCompletion::isEligible(const QString& text)
{
    const qsizetype length = text::characterCount(text);
    if (length < (containsCJK(text) ? 4 : 8) || length > maximumTextLength)
        return false;
    if (text.contains(u'\n') || text::trimmed(text) != text || !containsWord(text))
        return false;
    const auto analysis =
        LanguageEngine::analyze(text, QDateTime::currentDateTimeUtc(), ReminderCalendar::current());
    return !analysis.hasTemporalIntent && !DateDetector::containsDate(text);
}

std::optional<QByteArray> LocalCompletion::recordUse(const QString& text,
                                                     const std::optional<QByteArray>& history,
                                                     const QDateTime& now)
{
    if (text::characterCount(text) > maximumTextLength || !cachedEligibility(text))
        return history;
    QList<Entry> entries = decodeHistory(history);
    const QString composed = text.normalized(QString::NormalizationForm_C);
    auto same = std::find_if(entries.begin(), entries.end(), [&composed](const Entry& e) {
        return e.text.normalized(QString::NormalizationForm_C) == composed;
    });
    if (same != entries.end()) {
        same->uses = std::min(same->uses + 1, maximumUses);
        same->lastUsed = now;
    } else {
        entries.append(Entry{text, 1, now});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.lastUsed > b.lastUsed; });
    if (entries.size() > maximumEntries)
        entries.resize(maximumEntries);
    return encodeHistory(entries);
}

std::optional<QString> LocalCompletion::suggestion(const QString& prefix,
                                                   const std::optional<QByteArray>& history)
{
    const QList<Entry> entries = decodeHistory(history);
    // Folding a character's case gives at most three and never none, and a character takes at
    // most two code units: a note more than six times as long as every learnt text begins
    // none of them, however long it grows.
    qsizetype longest = 0;
    for (const Entry& entry : entries)
        longest = std::max(longest, entry.text.size());
    if (prefix.size() > 6 * longest)
        return std::nullopt;
    if (text::characterCount(prefix) < (containsCJK(prefix) ? 2 : 4) || prefix.contains(u'\n'))
        return std::nullopt;
    QList<Entry> kept;
    for (const Entry& entry : entries) {
        if (entry.uses >= 2 && text::characterCount(entry.text) <= maximumTextLength &&
            cachedEligibility(entry.text) && anchoredPrefixEnd(entry.text, prefix))
            kept.append(entry);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
        return a.uses != b.uses ? a.uses > b.uses : a.lastUsed > b.lastUsed;
    });
    if (kept.isEmpty())
        return std::nullopt;
    const Entry& best = kept.first();
    const auto end = anchoredPrefixEnd(best.text, prefix);
    if (!end || *end >= best.text.size())
        return std::nullopt;
    if (kept.size() > 1 && kept[1].uses == best.uses)
        return std::nullopt;
    return best.text.mid(*end);
}

QList<LocalCompletion::Entry>
LocalCompletion::decodeHistory(const std::optional<QByteArray>& history)
{
    if (!history)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*history, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QList<Entry> entries;
    for (const QJsonValue& value : document.array()) {
        const auto entry = entryFromJson(value);
        if (!entry)
            return {};
        entries.append(*entry);
    }
    return entries;
}

std::optional<QByteArray> LocalCompletion::encodeHistory(const QList<Entry>& entries)
{
    QJsonArray array;
    for (const Entry& entry : entries)
        array.append(entryToJson(entry));
    return platform::jsonDocumentText(QJsonDocument(array), QJsonDocument::Compact);
}

} // namespace pinwell
