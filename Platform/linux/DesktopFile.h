#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct _GKeyFile;

namespace pinwell::platform {

// A desktop entry or a mimeapps.list file, read and written with GLib's key-file reader: groups
// of keys whose values have their escapes undone ("\s", "\n", "\t", "\r", "\\") and whose lists
// are split at unescaped ';'.
class DesktopFile {
public:
    // The group of a desktop entry's own keys.
    static constexpr const char* entryGroup = "Desktop Entry";

    // An empty file, to be given values and written.
    DesktopFile();

    // None where GLib refuses the text (a line that is no group, key or comment, a key before
    // any group), as every GLib-based desktop then does.
    static std::optional<DesktopFile> parse(const QByteArray& text);
    // The file at `path`; none where it cannot be read, is larger than `maximumBytes` or is
    // refused as above.
    static std::optional<DesktopFile> read(const QString& path, qint64 maximumBytes);

    // The languages translated values are looked for in without a locale, most wanted first.
    static QStringList userLanguages();

    bool hasGroup(const char* group) const;
    bool hasKey(const char* group, const char* key) const;
    // The value, empty where there is none or it is not UTF-8.
    QString value(const char* group, const char* key) const;
    // The value translated for `locale` ("sr_RS@latin"): Key[ll_CC@modifier], Key[ll_CC],
    // Key[ll@modifier], Key[ll], then Key. Without a locale, for the user's languages in order
    // ($LANGUAGE, then $LC_ALL, $LC_MESSAGES or $LANG).
    QString localizedValue(const char* group, const char* key, const QString& locale = {}) const;
    QStringList list(const char* group, const char* key) const;
    // "true" (or "1"); false where absent or anything else.
    bool isTrue(const char* group, const char* key) const;

    // Sets a value, escaping what the format asks to be escaped.
    void setValue(const char* group, const char* key, const QString& value);
    // The file's text, groups and keys in the order they were read or set.
    QByteArray text() const;

private:
    explicit DesktopFile(std::shared_ptr<_GKeyFile> file);

    std::shared_ptr<_GKeyFile> m_file;
};

} // namespace pinwell::platform
