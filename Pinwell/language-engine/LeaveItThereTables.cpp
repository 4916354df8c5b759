#include "Pinwell/language-engine/LeaveItThereTables.h"

namespace pinwell::leaveitthere {

using Kind = LeaveItThereItemKind;

const QString placePunctuation = QStringLiteral(".!?,;:\"“”،؛。、，！？：");

const QString itemNameQuotes = QStringLiteral("-\"“”'«»「」《》");

const QStringList leadingWords = {
    "the ", "my ",   "el ",    "la ",     "los ",   "las ",    "mi ",       "le ",
    "les ", "l'",    "mon ",   "ma ",     "die ",   "der ",    "das ",      "den ",
    "dem ", "mein ", "meine ", "meinem ", "تطبيق ", "برنامج ", "aplikasi ",
};

const QStringList websitePrefixes = {
    "موقع ",        "صفحة ",         "صفحه ",      "le site ", "el sitio ", "la web de ",
    "die website ", "die webseite ", "die seite ", "situs ",   "website ",  "web ",
};

const QStringList websiteSuffixes = {" website", " site", "のサイト", "サイト", "网站", "網站"};

const QStringList trailingWords = {
    " the next time", " next time",     " again",
    " application",   " app",           " la próxima vez",
    " otra vez",      " de nuevo",      " la prochaine fois",
    " à nouveau",     " encore",        " das nächste mal",
    " wieder",        " مرة ثانية",     " مره ثانيه",
    " مرة أخرى",      " مره اخرى",      " المرة الجاية",
    " المره الجايه",  " المرة القادمة", " تاني",
    " lain kali",     " lagi",          " aplikasinya",
    " aplikasi",      "のアプリ",       "アプリ",
    "应用",           "應用",
};

const QStringList arabicPrefixes = {"بال", "لل", "ال", "ل", "ب"};

const QSet<QString> determiners = {
    "this",   "that",  "a",       "an",    "new",   "same",    "other",    "another", "any",
    "every",  "each",  "current", "esta",  "este",  "esa",     "ese",      "una",     "un",
    "nueva",  "nuevo", "ce",      "cette", "une",   "nouveau", "nouvelle", "diese",   "diesen",
    "dieser", "einen", "eine",    "neue",  "neuen", "ini",     "itu",      "baru",    "yang",
    "هذا",    "هذه",   "この",    "その",  "这个",  "這個",    "该",       "該",
};

const QStringList demonstratives = {"この", "その", "あの", "这个", "這個",
                                    "那个", "那個", "该",   "該"};

const QList<std::pair<QString, Kind>> itemSuffixes = {
    {" folder", Kind::folder},    {" directory", Kind::folder},   {"-ordner", Kind::folder},
    {" ordner", Kind::folder},    {"のフォルダー", Kind::folder}, {"のフォルダ", Kind::folder},
    {"フォルダー", Kind::folder}, {"フォルダ", Kind::folder},     {"文件夹", Kind::folder},
    {"文件夾", Kind::folder},     {"资料夹", Kind::folder},       {"資料夾", Kind::folder},
    {" file", Kind::file},        {" document", Kind::file},      {" doc", Kind::file},
    {"-datei", Kind::file},       {" datei", Kind::file},         {" dokument", Kind::file},
    {"のファイル", Kind::file},   {"ファイル", Kind::file},       {"文件", Kind::file},
    {"档案", Kind::file},         {"檔案", Kind::file},           {"文档", Kind::file},
    {"文檔", Kind::file},
};

const QList<std::pair<QString, Kind>> itemPrefixes = {
    {"folder ", Kind::folder},  {"directory ", Kind::folder},   {"carpeta ", Kind::folder},
    {"dossier ", Kind::folder}, {"répertoire ", Kind::folder},  {"repertoire ", Kind::folder},
    {"ordner ", Kind::folder},  {"verzeichnis ", Kind::folder}, {"المجلد ", Kind::folder},
    {"مجلد ", Kind::folder},    {"file ", Kind::file},          {"document ", Kind::file},
    {"archivo ", Kind::file},   {"documento ", Kind::file},     {"fichier ", Kind::file},
    {"datei ", Kind::file},     {"dokument ", Kind::file},      {"berkas ", Kind::file},
    {"dokumen ", Kind::file},   {"الملف ", Kind::file},         {"ملف ", Kind::file},
    {"المستند ", Kind::file},   {"مستند ", Kind::file},
};

const QStringList namingWords = {"called ",  "named ", "bernama ", "namanya ", "llamada ",
                                 "llamado ", "de ",    "nommé ",   "namens ",  "اسمه "};

const QSet<QString> topLevelDomains = {
    "com", "org", "net", "io",  "co",  "app", "dev", "ai",   "tv",   "me",
    "so",  "gg",  "fm",  "edu", "gov", "uk",  "de",  "fr",   "es",   "jp",
    "cn",  "sa",  "ae",  "us",  "ca",  "in",  "xyz", "info", "page", "site",
};

const QList<QStringList> vendorWords = {
    {"visual", "studio"}, {"google"},   {"microsoft"}, {"adobe"}, {"apple"},  {"jetbrains"},
    {"mozilla"},          {"affinity"}, {"autodesk"},  {"zoho"},  {"amazon"},
};

// "esr": Debian's desktop entry calls its Firefox "Firefox ESR", and a person writes "Firefox".
const QSet<QString> applicationSuffixWords = {"player", "desktop", "app",  "browser", "client",
                                              "mac",    "for",     "beta", "cc",      "esr"};

} // namespace pinwell::leaveitthere
