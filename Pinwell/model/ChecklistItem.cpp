#include "Pinwell/model/ChecklistItem.h"

#include "Pinwell/model/JsonText.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

bool ChecklistItem::operator==(const ChecklistItem& other) const
{
    return id == other.id && text::sameText(text, other.text) && isComplete == other.isComplete &&
           skipped == other.skipped;
}

namespace {

// The stored fields, for either writer.
template <typename Writer> void writeFields(const ChecklistItem& item, Writer& w)
{
    w.put("id", item.id);
    w.put("text", item.text);
    w.put("isComplete", item.isComplete);
    w.put("skipped", item.skipped);
}

} // namespace

QJsonObject toJson(const ChecklistItem& item, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(item, w);
    return w.object();
}

void writeJson(const ChecklistItem& item, JsonTextWriter& w)
{
    writeFields(item, w);
}

template <> Decoded<ChecklistItem> fromJson<ChecklistItem>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    ChecklistItem item{.id = QUuid()}; // the stored identity replaces it
    r.required(QStringLiteral("id"), item.id);
    r.required(QStringLiteral("text"), item.text);
    r.required(QStringLiteral("isComplete"), item.isComplete);
    r.optional(QStringLiteral("skipped"), item.skipped);
    return r.finish(std::move(item));
}

} // namespace pinwell
