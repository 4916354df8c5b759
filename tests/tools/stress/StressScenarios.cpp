#include "StressScenarios.h"

#include <QUrl>

namespace pinwell::stress {

namespace {

QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QList<DamagedFile> damagedCueFiles(const QByteArray& good)
{
    const QByteArray envelope =
        R"({"schemaVersion": 1, "continuations": %1, "recentlyDeleted": []})";
    const auto withCues = [&](const QByteArray& cues) {
        QByteArray bytes = envelope;
        return bytes.replace("%1", cues);
    };
    QList<DamagedFile> files = {
        {"empty", ""},
        {"one space", " "},
        {"torn in the middle", good.left(good.size() / 2)},
        {"torn before the end", good.left(good.size() - 1)},
        {"one byte", good.left(1)},
        {"nul bytes", QByteArray(4096, '\0')},
        {"random bytes", QByteArray::fromHex("deadbeef00ff10ee7f80c0afe2")},
        {"not JSON", "these are my cues"},
        {"JSON array", "[1, 2, 3]"},
        {"JSON string", "\"continuations\""},
        {"JSON null", "null"},
        {"schema version 2", R"({"schemaVersion": 2, "continuations": []})"},
        {"schema version text", R"({"schemaVersion": "1", "continuations": []})"},
        {"schema version 1.5", R"({"schemaVersion": 1.5, "continuations": []})"},
        {"schema version huge", R"({"schemaVersion": 1e308, "continuations": []})"},
        {"no schema version", R"({"continuations": []})"},
        {"no cue list", R"({"schemaVersion": 1})"},
        {"cue list an object", withCues("{}")},
        {"cue a number", withCues("[1]")},
        {"cue without id", withCues(R"([{"payload": {"note": {"_0": "x"}}}])")},
        {"cue id not a UUID", withCues(R"([{"id": "x", "createdAt": "2025-03-01T09:30:00Z"}])")},
        {"date with fraction",
         good.contains("Z\"") ? QByteArray(good).replace("Z\"", ".5Z\"") : QByteArray("{")},
        {"date year 10000", QByteArray(good).replace("\"20", "\"100")},
        {"date not a date", QByteArray(good).replace("\"20", "\"yesterday 20")},
        {"payload of an unknown kind", QByteArray(good).replace("\"note\"", "\"sketch\"")},
        {"recently deleted not a list",
         QByteArray(good).replace("\"recentlyDeleted\": [", "\"recentlyDeleted\": {\"a\": [")},
        {"byte order mark", "\xEF\xBB\xBF" + good},
        {"trailing garbage", good + "}}}"},
        {"invalid UTF-8", QByteArray(good).replace("Cue", "C\xFF\xFE")},
        {"deep nesting", QByteArray(100'000, '[')},
        {"file attachments on a note",
         QByteArray(good).replace(
             "\"payload\"",
             R"("additionalFileAttachments": [{"id": "8F1C2D3E-0000-4000-8000-000000000001", "displayName": "a", "originalPath": "/a"}], "payload")")},
        {"over the size limit", QByteArray(257 * 1024 * 1024, ' ')},
    };
    files.append({"a link in its place", {}, true});
    files.append({"a folder in its place", {}, false, true});
    files.append({"half overwritten with zeros",
                  good.left(good.size() / 3) + QByteArray(good.size() / 3, '\0')});
    return files;
}

QStringList hostileCommands()
{
    const QString id = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");
    QStringList urls = {
        "pinwell://leave?text=100%zz%20sure",
        "pinwell://leave?text=%",
        "pinwell://leave?text=%2",
        "pinwell://leave?text=a%00b",
        "pinwell://leave?text=%01%02%03%1B[31mred",
        "pinwell://leave?text=%E2%80%AEevil%E2%80%AC",
        "pinwell://leave?text=%FF%FE%FD",
        "pinwell://leave?text=%ED%A0%80",
        "pinwell://leave?text=" + QString(2000, u'a'),
        "pinwell://leave?text=" + QString(2001, u'a'),
        "pinwell://leave?text=" + QString(300'000, u'a'),
        "pinwell://leave?text=" + encoded(QString(2000, QChar(0x0301))),
        "pinwell://leave?text=" + encoded(QString(2000, QChar(0x3042))),
        "pinwell://leave?text=%20%20%20",
        "pinwell://leave?text=",
        "pinwell://leave?text",
        "pinwell://leave",
        "pinwell://leave?TEXT=Hi",
        "pinwell://leave?text=<b>bold</b>%26amp;",
        "pinwell://leave?text=$(rm%20-rf%20~)",
        "pinwell://leave?text=`id`;id|id",
        "pinwell://leave?text=../../../../etc/passwd",
        "pinwell://leave?text=file:///etc/passwd",
        "pinwell://leave?text=when%20I%20open%20/etc,%20check",
        "pinwell://leave?text=Hi&text=Hi&text=Hi",
        "pinwell://leave?text=Hi#fragment",
        "pinwell://user:pass@leave:99999?text=Hi",
        "pinwell://[::1]/leave?text=Hi",
        "pinwell://xn--leave-9za?text=Hi",
        "pinwell://LEAVE/?text=Hi",
        "pinwell:leave?text=Hi",
        "pinwell:///leave?text=Hi",
        "pinwell:////leave////?text=Hi",
        "pinwell://pinwell://leave?text=Hi",
        "PINWELL://leave?text=Hi",
        "pinwell://leave%00?text=Hi",
        "pinwell://le%61ve?text=Hi",
        "pinwell://leave?text=" + encoded(QStringLiteral("remind me tomorrow at 25:99")),
        "pinwell://leave?text=" + encoded(QStringLiteral("in 99999999999 minutes")),
        "pinwell://new?text=" + QString(2001, u'b'),
        "pinwell://new?text=%00",
        "pinwell://new",
        "pinwell://library?text=" + QString(2001, u'c'),
        "pinwell://search?q=%00",
        "pinwell://done",
        "pinwell://done?id=",
        "pinwell://done?id=" + id.left(35),
        "pinwell://done?id=" + id + "0",
        "pinwell://done?id={" + id + "}",
        "pinwell://done?id=" + id.toLower(),
        "pinwell://done?id=00000000-0000-0000-0000-000000000000",
        "pinwell://show?id=not-a-uuid",
        "pinwell://show?id=" + id,
        "pinwell://later?id=" + id,
        "pinwell://later?id=" + id + "&until=0",
        "pinwell://later?id=" + id + "&until=-5",
        "pinwell://later?id=" + id + "&until=abc",
        "pinwell://later?id=" + id + "&until=inf",
        "pinwell://later?id=" + id + "&until=nan",
        "pinwell://later?id=" + id + "&until=1e300",
        "pinwell://later?id=" + id + "&until=253402300800",
        "pinwell://later?id=" + id + "&until=17000000000000000000",
        "pinwell://later?id=" + id + "&until=0x10",
        "pinwell://later?id=" + id + "&until=%201767258000",
        "pinwell://later?id=" + id + "&until=1767258000.999999999999",
        "pinwell://later?id=" + id + "&until=" + QString(100, u'9'),
        "pinwell://open?text=Hi",
        "pinwell://%00",
        "pinwell://",
        "pinwell:",
        "pinwell:%",
        "pinwell://" + QString(70'000, u'x'),
        "pinwell://leave?" + QString("a=b&").repeated(20'000),
        "pinwell://leave?text=" + QString("%25").repeated(5000),
    };
    // Each control character, alone in a note.
    for (int c = 1; c < 0x20; ++c)
        urls.append(QStringLiteral("pinwell://leave?text=x%%1y").arg(c, 2, 16, QChar(u'0')));
    // Each command with each argument of another's.
    const QStringList commands = {"leave", "new", "library", "search", "done", "show", "later"};
    const QStringList arguments = {"",
                                   "?text=Hi",
                                   "?id=" + id,
                                   "?until=1767258000",
                                   "?id=" + id + "&until=1767258000",
                                   "?id=x&until=x"};
    for (const QString& command : commands)
        for (const QString& argument : arguments)
            urls.append("pinwell://" + command + argument);
    // Lengths around the limits of a note and of a link.
    for (int length : {1999, 2000, 2001, 8191, 8192, 8193, 65536, 262143, 262145})
        urls.append("pinwell://leave?text=" + QString(length, u'z'));
    // Texts that read as times, places and both, in the nine languages.
    for (const char* text :
         {"明日の9時に電話", "明天上午9点打电话", "明天上午9點打電話", "اتصل غدا الساعة 9",
          "llamar mañana a las 9", "morgen um 9 anrufen", "appeler demain à 9h",
          "telepon besok jam 9", "when I open Firefox, check tabs", "in 0 minutes",
          "yesterday at 9am", "on February 30th", "at 13pm", "in -5 minutes"})
        urls.append("pinwell://leave?text=" + encoded(QString::fromUtf8(text)));
    while (urls.size() < 309)
        urls.append(
            QStringLiteral("pinwell://leave?text=Note%20%1%E2%80%8B%F0%9F%98%80").arg(urls.size()));
    return urls;
}

} // namespace pinwell::stress
