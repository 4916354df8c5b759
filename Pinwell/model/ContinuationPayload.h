#pragma once

#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/model/ChecklistItem.h"
#include "Pinwell/model/JsonCoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace pinwell {

class LanguageStore;

// What a cue holds: a note, a link, a checklist or (the first of) its file references.
struct ContinuationPayload {
    struct Note {
        QString text;
        bool operator==(const Note& other) const;
    };
    struct Link {
        QString url;
        bool operator==(const Link& other) const;
    };
    struct Checklist {
        QList<ChecklistItem> items;
        bool operator==(const Checklist& other) const = default;
    };
    struct File {
        QString displayName;
        QString originalPath;
        std::optional<QByteArray> bookmarkData;
        bool operator==(const File& other) const;
    };

    std::variant<Note, Link, Checklist, File> value;

    static ContinuationPayload note(QString text) { return {Note{std::move(text)}}; }
    static ContinuationPayload link(QString url) { return {Link{std::move(url)}}; }
    static ContinuationPayload checklist(QList<ChecklistItem> items)
    {
        return {Checklist{std::move(items)}};
    }
    static ContinuationPayload file(QString displayName, QString originalPath,
                                    std::optional<QByteArray> bookmarkData = std::nullopt)
    {
        return {File{std::move(displayName), std::move(originalPath), std::move(bookmarkData)}};
    }

    // The cue type, matched by name.
    AttachmentType kind() const;

    template <typename T> const T* as() const { return std::get_if<T>(&value); }
    template <typename T> T* as() { return std::get_if<T>(&value); }

    // One line that stands for the payload. A finished checklist reads "Checklist complete" or,
    // when a step was skipped, "No remaining steps", both translated.
    QString summary(const LanguageStore& language) const;

    bool operator==(const ContinuationPayload& other) const = default;
};

// An object with exactly one key, the case name: {"note":{"_0":"text"}},
// {"file":{"displayName":..., "originalPath":..., "bookmarkData":...}}.
QJsonObject toJson(const ContinuationPayload& payload, const JsonOptions& options = {});
void writeJson(const ContinuationPayload&, JsonTextWriter&);
template <>
Decoded<ContinuationPayload> fromJson<ContinuationPayload>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
