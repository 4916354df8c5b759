#include "Pinwell/model/PayloadIdentity.h"

#include "Pinwell/model/UnicodeText.h"

#include <QStringList>

namespace pinwell {

bool PayloadIdentity::ChecklistEntry::operator==(const ChecklistEntry& other) const
{
    return text::sameText(text, other.text) && isComplete == other.isComplete;
}

bool PayloadIdentity::Note::operator==(const Note& other) const
{
    return text::sameText(text, other.text);
}

bool PayloadIdentity::Link::operator==(const Link& other) const
{
    return text::sameText(url, other.url);
}

bool PayloadIdentity::File::operator==(const File& other) const
{
    return text::sameText(path, other.path);
}

PayloadIdentity::PayloadIdentity(const ContinuationPayload& payload)
{
    if (const auto* note = payload.as<ContinuationPayload::Note>()) {
        value = Note{note->text};
    } else if (const auto* link = payload.as<ContinuationPayload::Link>()) {
        value = Link{link->url};
    } else if (const auto* checklist = payload.as<ContinuationPayload::Checklist>()) {
        Checklist entries;
        entries.entries.reserve(checklist->items.size());
        for (const ChecklistItem& item : checklist->items)
            entries.entries.append({item.text, item.isComplete});
        value = std::move(entries);
    } else {
        value = File{standardizedPath(payload.as<ContinuationPayload::File>()->originalPath)};
    }
}

QString PayloadIdentity::standardizedPath(const QString& path)
{
    const bool absolute = path.startsWith(u'/');
    QStringList kept;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u".")
            continue;
        if (piece == u".." && !kept.isEmpty() && kept.last() != u"..") {
            kept.removeLast();
            continue;
        }
        if (piece == u".." && absolute)
            continue;
        kept.append(piece);
    }
    const QString joined = kept.join(u'/');
    return absolute ? u'/' + joined : joined;
}

} // namespace pinwell
