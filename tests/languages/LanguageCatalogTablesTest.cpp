#include "Pinwell/languages/LanguageCatalogTables.h"

#include <gtest/gtest.h>

using pinwell::LanguageCatalogTables;

namespace {

const QStringList sevenColumns{"ja", "zh-Hans", "zh-Hant", "ar", "es", "de", "fr"};

QString translation(const LanguageCatalogTables& tables, const QString& code, const QString& key)
{
    const auto it = tables.find(code);
    if (it == tables.end())
        return "<no table>";
    const QString* found = it->second.find(key);
    return found ? *found : "<no key>";
}

TEST(LanguageCatalogTables, ParsesRowsWithOneCellPerColumn)
{
    const QString text =
        "Settings|設定|设置|設定|الإعدادات|Ajustes|Einstellungen|Réglages\n"
        "\n"
        "Left · {0}|{0}に残しました|已留在 {0}|已留在 {0}|تم الحفظ في {0}|Guardado en {0}|In {0} "
        "hinterlegt|Laissé · {0}\n"
        "\n\n"
        "{0}s|{0}秒|{0}秒|{0}秒|{0} ث|{0} s|{0} s|{0} s\n";
    LanguageCatalogTables tables;
    pinwell::mergeCatalogText(text, sevenColumns, tables);
    ASSERT_EQ(tables.size(), 7u);
    for (const auto& [code, table] : tables)
        EXPECT_EQ(table.size(), 3) << code.toStdString();
    EXPECT_EQ(translation(tables, "zh-Hans", "Settings"), "设置");
    EXPECT_EQ(translation(tables, "ar", "Left · {0}"), "تم الحفظ في {0}");
    EXPECT_EQ(translation(tables, "de", "Left · {0}"), "In {0} hinterlegt");
    EXPECT_EQ(translation(tables, "fr", "{0}s"), "{0} s");
}

TEST(LanguageCatalogTables, LaterRowsAndLaterTextsWin)
{
    LanguageCatalogTables tables;
    pinwell::mergeCatalogText("Add another|さらに追加\n", {"ja"}, tables);
    pinwell::mergeCatalogText("Add another|もう1項目を追加\n"
                              "{0} attachments|添付ファイル{0}件\n"
                              "{0} attachments|添付：{0}件\n",
                              {"ja"}, tables);
    EXPECT_EQ(translation(tables, "ja", "Add another"), "もう1項目を追加");
    EXPECT_EQ(translation(tables, "ja", "{0} attachments"), "添付：{0}件");
    EXPECT_EQ(tables.at("ja").size(), 2);
}

TEST(LanguageCatalogTables, SkipsRowsOfTheWrongShapeAndKeepsCellsAsTheyStand)
{
    LanguageCatalogTables tables;
    pinwell::mergeCatalogText("Too|many|cells\n"
                              "No separator\n"
                              " It waits while you have a draft.|  待ちます \n"
                              "Empty|\n",
                              {"ja"}, tables);
    const pinwell::LanguageTable& ja = tables.at("ja");
    EXPECT_EQ(ja.size(), 2);
    EXPECT_EQ(translation(tables, "ja", " It waits while you have a draft."), "  待ちます ");
    EXPECT_EQ(translation(tables, "ja", "It waits while you have a draft."), "<no key>");
    EXPECT_EQ(translation(tables, "ja", "Empty"), "");
}

TEST(LanguageCatalogTables, BuildsExactlyTheEightLanguagesFromTheirOwnTexts)
{
    const LanguageCatalogTables tables =
        pinwell::buildLanguageCatalogTables([](const QString& code) -> std::optional<QByteArray> {
            if (code == "id")
                return QByteArray("Settings|Pengaturan\nCheck for Updates…|Periksa Pembaruan…");
            if (code == "es")
                return QString("Settings|Ajustes\n").toUtf8();
            return std::nullopt;
        });
    QStringList codes;
    for (const auto& entry : tables)
        codes.append(entry.first);
    EXPECT_EQ(codes, QStringList({"ar", "de", "es", "fr", "id", "ja", "zh-Hans", "zh-Hant"}));
    EXPECT_EQ(translation(tables, "id", "Check for Updates…"), "Periksa Pembaruan…");
    EXPECT_EQ(translation(tables, "es", "Settings"), "Ajustes");
    EXPECT_TRUE(tables.at("ja").isEmpty());
    EXPECT_FALSE(tables.contains("en"));
    EXPECT_FALSE(tables.contains("system"));
}

TEST(LanguageTable, KeepsTemplatesLongestFirstAndFoldsCase)
{
    pinwell::LanguageTable table;
    table.insert("{0}s", "{0}秒");
    table.insert("Your Data", "A");
    table.insert("Left · {0}", "{0}に残しました");
    table.insert("Your data", "B");
    table.insert("{0} · Composer", "x");
    table.insert("{0} of {1} complete", "y");
    table.insert("{0}s", "{0} 秒");
    QStringList order;
    for (const auto& entry : table.templates())
        order.append(entry.prefix + "{0}" + entry.suffix + "=" + entry.translation);
    EXPECT_EQ(order, QStringList({"{0} of {1} complete=y", "{0} · Composer=x",
                                  "Left · {0}={0}に残しました", "{0}s={0} 秒"}));
    ASSERT_NE(table.findIgnoringCase("YOUR DATA"), nullptr);
    EXPECT_EQ(*table.findIgnoringCase("YOUR DATA"), "A");
    EXPECT_EQ(*table.find("Your data"), "B");
}

} // namespace
