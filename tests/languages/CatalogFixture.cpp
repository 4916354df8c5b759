/*
 * Supplies the catalog tests with their data, from two separate sources. The key lists are read
 * from the built-in text files, while the fixture tables are built from a few rows written out
 * here, passed through the same builder with a reader that takes them from memory. Both are made
 * on first use and then shared, so tests must treat them as fixed.
 */
#include "CatalogFixture.h"

#include <QFile>
#include <QHash>

namespace pinwell::test {

namespace {

const QHash<QString, QString>& fixtureTexts()
{
    // The wording is not a copy of the shipped catalogs: Spanish "Settings" is "Ajustes" here but
    // "Configuración" there. "Your Data" and "Your data" differ only in case and have different
    // translations, and one Japanese key starts with a space, so keys must be kept exactly as
    // written.
    static const QHash<QString, QString> texts{
        {QStringLiteral("ja"), QStringLiteral("Settings|設定\n"
                                              "Check for Updates…|アップデートを確認…\n"
                                              "Left · {0}|{0}に残しました\n"
                                              "No file cues|ファイルの付箋はありません\n"
                                              "{0}s|{0}秒\n"
                                              "{0} minutes|{0}分\n"
                                              "Open Dashboard|ダッシュボードを開く\n"
                                              "Note|メモ\n"
                                              "1 cue|付箋1枚\n"
                                              "{0} cues|付箋{0}枚\n"
                                              "{0} · Composer|{0} · コンポーザー\n"
                                              "Your Data|あなたのデータ\n"
                                              "Your data|データ\n"
                                              " It waits while you have a draft or another Peek "
                                              "open. No sound.|下書きがある間は待ちます。\n"
                                              "Search cues|付箋を検索\n")},
        {QStringLiteral("ar"), QStringLiteral("Settings|الإعدادات\n"
                                              "Note|ملاحظة\n"
                                              "Left · {0}|تم الحفظ في {0}\n"
                                              "{0}s|{0} ث\n"
                                              "Search cues|البحث في المذكّرات\n"
                                              "No ملاحظة cues|لا توجد ملاحظات\n")},
        {QStringLiteral("es"), QStringLiteral("Settings|Ajustes\n"
                                              "Left · {0}|Guardado en {0}\n"
                                              "{0}s|{0} s\n")},
        {QStringLiteral("de"), QStringLiteral("Settings|Einstellungen\n")},
        {QStringLiteral("id"), QStringLiteral("Settings|Pengaturan\n"
                                              "Left · {0}|Ditinggalkan · {0}\n"
                                              "1 cue|1 penanda\n"
                                              "{0} cues|{0} penanda\n")},
    };
    return texts;
}

} // namespace

QStringList textLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Lines are split but not trimmed, because spaces at either end can belong to a key.
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList catalogKeys(const QString& code)
{
    static const QStringList shared = textLines(":/Translations/en-keys.txt");
    static const QStringList arabicOnly = textLines(":/Translations/en-keys-ar.txt");
    // The lists are kept apart and joined for each call, so the Arabic keys never reach another
    // language.
    return code == u"ar" ? shared + arabicOnly : shared;
}

const LanguageCatalogTables& fixtureCatalogTables()
{
    static const LanguageCatalogTables tables =
        buildLanguageCatalogTables([](const QString& code) -> std::optional<QByteArray> {
            const auto it = fixtureTexts().constFind(code);
            // A language without rows, such as French, is answered as having no catalog, which is
            // not the same as an empty one.
            if (it == fixtureTexts().constEnd())
                return std::nullopt;
            return it->toUtf8();
        });
    return tables;
}

} // namespace pinwell::test
