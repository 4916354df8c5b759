#include "Pinwell/model/ChecklistItem.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

bool ChecklistItem::operator==(const ChecklistItem& other) const
{
    return id == other.id && text::sameText(text, other.text) && isComplete == other.isComplete &&
           skipped == other.skipped;
}

QJsonObject toJson(const ChecklistItem& item, const JsonOptions& options)
{
    JsonWriter w(options);
    w.put("id", item.id);
    w.put("text", item.text);
    w.put("isComplete", item.isComplete);
    w.put("skipped", item.skipped);
    return w.object();
}

template <> Decoded<ChecklistItem> fromJson<ChecklistItem>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    ChecklistItem item;
    r.required(QStringLiteral("id"), item.id);
    r.required(QStringLiteral("text"), item.text);
    r.required(QStringLiteral("isComplete"), item.isComplete);
    r.optional(QStringLiteral("skipped"), item.skipped);
    return r.finish(std::move(item));
}

} // namespace pinwell
