#include "Platform/linux/DesktopFile.h"

#include <QFile>

#include <glib.h>

namespace pinwell::platform {

namespace {

std::shared_ptr<GKeyFile> newKeyFile()
{
    return std::shared_ptr<GKeyFile>(g_key_file_new(), g_key_file_unref);
}

// Takes a string GLib allocated.
QString takeString(gchar* text)
{
    QString value = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return value;
}

} // namespace

DesktopFile::DesktopFile() : m_file(newKeyFile())
{
}

DesktopFile::DesktopFile(std::shared_ptr<GKeyFile> file) : m_file(std::move(file))
{
}

std::optional<DesktopFile> DesktopFile::parse(const QByteArray& text)
{
    std::shared_ptr<GKeyFile> file = newKeyFile();
    // Comments and translations are kept: the default flags would drop the translations.
    if (!g_key_file_load_from_data(file.get(), text.constData(), gsize(text.size()),
                                   GKeyFileFlags(G_KEY_FILE_KEEP_TRANSLATIONS), nullptr))
        return std::nullopt;
    return DesktopFile(std::move(file));
}

std::optional<DesktopFile> DesktopFile::read(const QString& path, qint64 maximumBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumBytes)
        return std::nullopt;
    return parse(file.read(maximumBytes));
}

QStringList DesktopFile::userLanguages()
{
    QStringList languages;
    for (const gchar* const* name = g_get_language_names(); *name; ++name)
        languages.append(QString::fromUtf8(*name));
    return languages;
}

bool DesktopFile::hasGroup(const char* group) const
{
    return g_key_file_has_group(m_file.get(), group);
}

bool DesktopFile::hasKey(const char* group, const char* key) const
{
    return g_key_file_has_key(m_file.get(), group, key, nullptr);
}

QString DesktopFile::value(const char* group, const char* key) const
{
    return takeString(g_key_file_get_string(m_file.get(), group, key, nullptr));
}

QString DesktopFile::localizedValue(const char* group, const char* key, const QString& locale) const
{
    const QByteArray name = locale.toUtf8();
    return takeString(g_key_file_get_locale_string(
        m_file.get(), group, key, locale.isEmpty() ? nullptr : name.constData(), nullptr));
}

QStringList DesktopFile::list(const char* group, const char* key) const
{
    gsize length = 0;
    gchar** items = g_key_file_get_string_list(m_file.get(), group, key, &length, nullptr);
    QStringList values;
    for (gsize i = 0; i < length; ++i) {
        if (items[i][0] != '\0')
            values.append(QString::fromUtf8(items[i]));
    }
    g_strfreev(items);
    return values;
}

bool DesktopFile::isTrue(const char* group, const char* key) const
{
    return g_key_file_get_boolean(m_file.get(), group, key, nullptr);
}

void DesktopFile::setValue(const char* group, const char* key, const QString& value)
{
    g_key_file_set_string(m_file.get(), group, key, value.toUtf8().constData());
}

QByteArray DesktopFile::text() const
{
    gsize length = 0;
    gchar* data = g_key_file_to_data(m_file.get(), &length, nullptr);
    QByteArray text(data, qsizetype(length));
    g_free(data);
    return text;
}

} // namespace pinwell::platform
