#pragma once

#include "Pinwell/model/JsonCoding.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace pinwell {

// One step of a checklist cue.
struct ChecklistItem {
    QUuid id = QUuid::createUuid();
    QString text;
    bool isComplete = false;
    std::optional<bool> skipped;

    // Ticked or skipped.
    bool isFinished() const { return isComplete || skipped.value_or(false); }

    bool operator==(const ChecklistItem& other) const;
};

QJsonObject toJson(const ChecklistItem& item, const JsonOptions& options = {});
void writeJson(const ChecklistItem&, JsonTextWriter&);
template <> Decoded<ChecklistItem> fromJson<ChecklistItem>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
