#pragma once

#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/ui-kit/TemplateImage.h"

#include <QList>
#include <QString>
#include <optional>

namespace pinwell {

// Every monochrome glyph the windows draw. The raw value names the glyph; most come from one SVG
// file each in the "Hugeicons" resources, a few from the composer's and the dashboard's own
// glyph tables.
enum class Hugeicon {
    all,
    active,
    later,
    done,
    note,
    checklist,
    link,
    file,
    settings,
    search,
    sort,
    delete_, // "delete-02" (the word itself is reserved)
    open,
    restore,
    more,
    close,
    quiet,
    notifications,
    notch,
    rules,
    privacy,
    updates,
    about,
    confirmed,
    warning,
    sound,
    play,
    pause,
    add,
    help,
    mail,
    reminderToday,
    reminderUpcoming,
    shortcutLegacy,
    gettingStartedLegacy,
    dashboardGrid,
    dashboardRows,
    dashboardTable,
    previousCue,
    nextCue,
};

// Every case, in declaration order.
const QList<Hugeicon>& allHugeicons();

QString rawValue(Hugeicon icon);
// The case whose raw value is exactly `raw` (case matters), or nothing.
std::optional<Hugeicon> hugeiconFromRawValue(const QString& raw);

// The path of the glyph's SVG file among the program's resources (in "Hugeicons", else at the
// top level), or nothing when it is missing. The two legacy cases share the files of the
// checklist and note glyphs. `root` is the resource root.
std::optional<QString> resourceURL(Hugeicon icon, const QString& root = QStringLiteral(":"));

// The glyph as a template image, or nothing. Glyphs that come from the composer's or the
// dashboard's table answer only from that table; the others are read from their file, decoded
// once for the program's own resources (root ":") and anew on every call for any other root.
// Main thread only.
std::optional<TemplateImage> image(Hugeicon icon, const QString& root = QStringLiteral(":"));

// The glyph of a cue's kind: note, checklist, link or file.
Hugeicon kindIcon(AttachmentType type);

// The two standard glyph sizes.
enum class HugeiconSize { navigation, card };

// 14 for navigation, 20 for card.
qreal sidePoints(HugeiconSize size);

} // namespace pinwell
