#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace pinwell::storage {

// The keys of the "[Desktop Entry]" group of an XDG desktop entry, values unescaped. Nothing
// when the text has no such group.
std::optional<QHash<QString, QString>> desktopEntryGroup(const QByteArray& text);

// Escapes a value for a desktop entry line ("\\", "\n", "\t", "\r").
QString escapeDesktopEntryValue(const QString& value);

} // namespace pinwell::storage
