#include "Pinwell/languages/LanguageCatalogTables.h"

#include <QFile>

namespace pinwell {

const QStringList& catalogLanguageCodes()
{
    static const QStringList codes{
        QStringLiteral("ja"), QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"),
        QStringLiteral("ar"), QStringLiteral("es"),      QStringLiteral("de"),
        QStringLiteral("fr"), QStringLiteral("id"),
    };
    return codes;
}

void mergeCatalogText(const QString& text, const QStringList& columns,
                      LanguageCatalogTables& tables)
{
    const QStringList rows = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& row : rows) {
        const QStringList cells = row.split(QLatin1Char('|'));
        if (cells.size() != columns.size() + 1)
            continue;
        for (qsizetype k = 0; k < columns.size(); ++k)
            tables[columns[k]].insert(cells[0], cells[k + 1]);
    }
}

LanguageCatalogTables buildLanguageCatalogTables(const CatalogSourceReader& read)
{
    LanguageCatalogTables tables;
    for (const QString& code : catalogLanguageCodes()) {
        tables[code];
        if (const std::optional<QByteArray> bytes = read(code))
            mergeCatalogText(QString::fromUtf8(*bytes), {code}, tables);
    }
    return tables;
}

std::optional<QByteArray> readBuiltInCatalog(const QString& code)
{
    QFile file(QStringLiteral(":/Translations/%1.txt").arg(code));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

const LanguageTable& englishCountMessages()
{
    static const LanguageTable table = [] {
        LanguageCatalogTables tables;
        if (const std::optional<QByteArray> bytes = readBuiltInCatalog(QStringLiteral("en")))
            mergeCatalogText(QString::fromUtf8(*bytes), {QStringLiteral("en")}, tables);
        return tables[QStringLiteral("en")];
    }();
    return table;
}

const LanguageCatalogTables& languageCatalogTables()
{
    static const LanguageCatalogTables tables = buildLanguageCatalogTables(readBuiltInCatalog);
    return tables;
}

} // namespace pinwell
