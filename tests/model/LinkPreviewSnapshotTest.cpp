#include "Pinwell/model/LinkPreviewSnapshot.h"
#include "PlaceFixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

LinkPreviewSnapshot snapshot()
{
    LinkPreviewSnapshot s;
    s.cueID = QUuid("{0A1B2C3D-0000-4000-8000-000000000001}");
    s.originalURL = "https://shop.example/p";
    s.capturedAt = at("2026-01-05T09:00:00Z").addMSecs(125);
    s.host = "shop.example";
    return s;
}

QString repeated(const QString& unit, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += unit;
    return s;
}

} // namespace

TEST(LinkPreviewSnapshot, limits)
{
    const QString flag = QString::fromUtf8("\U0001F1EF\U0001F1F5"); // one character, four units
    const QString accented = QString::fromUtf8("e\u0301");
    struct Case {
        const char* name;
        std::function<void(LinkPreviewSnapshot&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"plain", [](auto&) {}, true},
        {"version 2", [](auto& s) { s.version = 2; }, false},
        {"empty host, no optionals", [](auto& s) { s.host = ""; }, true},
        {"host 253", [](auto& s) { s.host = QString(253, 'h'); }, true},
        {"host 254", [](auto& s) { s.host = QString(254, 'h'); }, false},
        {"title 512", [](auto& s) { s.title = QString(512, 't'); }, true},
        {"title 513", [](auto& s) { s.title = QString(513, 't'); }, false},
        {"title of 512 flags", [&](auto& s) { s.title = repeated(flag, 512); }, true},
        {"title of 512 accented", [&](auto& s) { s.title = repeated(accented, 512); }, true},
        {"title of 513 accented", [&](auto& s) { s.title = repeated(accented, 513); }, false},
        {"site name 128", [](auto& s) { s.siteName = QString(128, 's'); }, true},
        {"site name 129", [](auto& s) { s.siteName = QString(129, 's'); }, false},
        {"description 1024", [](auto& s) { s.pageDescription = QString(1024, 'd'); }, true},
        {"description 1025", [](auto& s) { s.pageDescription = QString(1025, 'd'); }, false},
        {"address 8192 bytes", [](auto& s) { s.originalURL = QString(8192, 'a'); }, true},
        {"address 8193 bytes", [](auto& s) { s.originalURL = QString(8193, 'a'); }, false},
        {"address of 4096 two-byte letters",
         [](auto& s) { s.originalURL = QString(4096, QChar(0xE9)); }, true},
        {"address of 4096 two-byte letters and one more",
         [](auto& s) { s.originalURL = QString(4096, QChar(0xE9)) + "a"; }, false},
        {"resolved 8193 bytes", [](auto& s) { s.resolvedURL = QString(2731, QChar(0x20AC)); },
         false},
        {"resolved 8190 bytes", [](auto& s) { s.resolvedURL = QString(2730, QChar(0x20AC)); },
         true},
        {"favicon 32768", [](auto& s) { s.favicon = QByteArray(32768, 'f'); }, true},
        {"favicon 32769", [](auto& s) { s.favicon = QByteArray(32769, 'f'); }, false},
        {"image 262144", [](auto& s) { s.image = QByteArray(262144, 'i'); }, true},
        {"image 262145", [](auto& s) { s.image = QByteArray(262145, 'i'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkPreviewSnapshot s = snapshot();
        c.change(s);
        EXPECT_EQ(s.isValid(), c.valid);
    }
}

TEST(LinkPreviewSnapshot, json)
{
    LinkPreviewSnapshot s = snapshot();
    s.title = "Title";
    s.favicon = QByteArray("\x89PNG", 4);
    const JsonOptions options{JsonDateForm::secondsSinceReferenceDate};
    const QJsonObject json = toJson(s, options);
    EXPECT_EQ(json.value("cueID").toString(), "0A1B2C3D-0000-4000-8000-000000000001");
    EXPECT_DOUBLE_EQ(json.value("capturedAt").toDouble(), 789296400.125);
    EXPECT_EQ(json.value("favicon").toString(), "iVBORw==");
    EXPECT_FALSE(json.contains("image"));
    auto back = fromJson<LinkPreviewSnapshot>(json, options);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value(), s);

    QJsonObject noHost = json;
    noHost.remove("host");
    auto missing = fromJson<LinkPreviewSnapshot>(noHost, options);
    ASSERT_TRUE(missing.isError());
    EXPECT_EQ(missing.error().path, "host");

    QJsonObject nullTitle = json;
    nullTitle.insert("title", QJsonValue::Null);
    auto decoded = fromJson<LinkPreviewSnapshot>(nullTitle, options);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value().title, std::nullopt);

    QJsonObject badImage = json;
    badImage.insert("image", "not base64!");
    EXPECT_TRUE(fromJson<LinkPreviewSnapshot>(badImage, options).isError());
    QJsonObject textVersion = json;
    textVersion.insert("version", "1");
    EXPECT_TRUE(fromJson<LinkPreviewSnapshot>(textVersion, options).isError());
}
