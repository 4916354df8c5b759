/*
 * Finds the description of a file type in the languages of a given locale, which Qt's own
 * comment() cannot do. fileTypeDescription() gets a table of translations from descriptionsOf(), a
 * cache shared by all threads that has readDescriptions() parse the type's XML file on first use,
 * and then picks the best language.
 */
#include "Pinwell/details/FileTypeDescription.h"

#include <QFile>
#include <QHash>
#include <QMimeType>
#include <QMutex>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace pinwell {

namespace {

// Every description of a type, by language ("" for the untranslated one), as the database's file
// for the type holds them. The toolkit's own description follows the desktop's language only.
QHash<QString, QString> readDescriptions(const QString& typeName)
{
    QHash<QString, QString> descriptions;
    // The type name doubles as a relative path: "text/plain" is looked up as
    // "mime/text/plain.xml".
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("mime/") + typeName + QStringLiteral(".xml"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return descriptions;
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("mime-type")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("comment")) {
                // Skipping the whole element keeps the loop at this level; otherwise the next read
                // would descend into its children.
                xml.skipCurrentElement();
                continue;
            }
            // A comment without the attribute yields an empty string, the key of the untranslated
            // text.
            const QString language = xml.attributes().value(QStringLiteral("xml:lang")).toString();
            const QString text = xml.readElementText().trimmed();
            // The first text for a language wins.
            if (!text.isEmpty() && !descriptions.contains(language))
                descriptions.insert(language, text);
        }
    }
    return descriptions;
}

QHash<QString, QString> descriptionsOf(const QString& typeName)
{
    static QMutex lock;
    static QHash<QString, QHash<QString, QString>> known;
    // Held while the file is read, so threads asking for the same type parse it once. Empty
    // results are kept too, and the returned table is a copy made before the lock is released.
    const QMutexLocker locked(&lock);
    auto found = known.constFind(typeName);
    if (found == known.constEnd())
        found = known.insert(typeName, readDescriptions(typeName));
    return *found;
}

} // namespace

QString fileTypeDescription(const QMimeType& type, const QLocale& locale)
{
    if (!type.isValid())
        return {};
    const QHash<QString, QString> descriptions = descriptionsOf(type.name());
    // With no file or no usable comment in it, Qt's description is the fallback.
    if (descriptions.isEmpty())
        return type.comment();
    for (QString language : locale.uiLanguages()) {
        // The database writes "pt_BR" where the locale says "pt-BR".
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (const QString text = descriptions.value(language); !text.isEmpty())
            return text;
        // Falls back to the bare language before trying the locale's next one: "pt_BR" gives "pt".
        const qsizetype cut = language.indexOf(QLatin1Char('_'));
        if (cut > 0)
            if (const QString text = descriptions.value(language.left(cut)); !text.isEmpty())
                return text;
    }
    return descriptions.value(QString());
}

} // namespace pinwell
