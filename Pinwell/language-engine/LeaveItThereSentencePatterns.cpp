#include "Pinwell/language-engine/LeaveItThereSentencePatterns.h"

#include <QStringList>

namespace pinwell {
namespace {

constexpr uint32_t sentenceOptions = Regex::caseInsensitive | Regex::dotAll;

QString either(const QStringList& words)
{
    return words.join(u'|');
}

QString englishTrigger()
{
    const QStringList verbs = {
        "open(?:ed|s|ing)?(?:\\s+up)?",
        "launch(?:ed|ing)?",
        "start(?:ed|ing)?(?:\\s+up)?",
        "load(?:ed|ing)?(?:\\s+up)?",
        "fired?\\s+up",
        "pull(?:ed)?\\s+up",
        "bring\\s+up",
        "brought\\s+up",
        "boot(?:ed)?\\s+up",
        "us(?:e|ed|ing)",
        "visit(?:ed|ing)?",
        "check(?:ed|ing)?(?:\\s+out)?",
        "watch(?:ed|ing)?",
        "brows(?:e|ed|ing)",
        "scroll(?:ed|ing)?(?:\\s+through)?",
        "(?:go|going|went|get|getting|got|hop|hopped|jump|jumped|log|logged|logging|sign|signed|"
        "signing)\\s+(?:back\\s+)?(?:in\\s*to|on\\s*to|to|on|in)",
        "head(?:ed|ing)?\\s+(?:over\\s+|back\\s+)?to",
        "switch(?:ed|ing)?\\s+(?:over\\s+|back\\s+)?to",
        "return(?:ed|ing)?\\s+to",
        "(?:come|came|coming)\\s+back\\s+(?:to|on)",
        "navigat(?:e|ed|ing)\\s+to",
        "land(?:ed)?\\s+on",
    };
    return "(?:(?:the\\s+)?(?:when(?:ever)?|if|once|after|while|as\\s+soon\\s+as|soon\\s+as|(?:"
           "the\\s+"
           ")?next\\s+time|every\\s*time|each\\s+time|any\\s*time|the\\s+moment)(?:"
           "\\s+(?:i|we|you|u)(?:'ve|\\s+have)?\\s+(?:next\\s+|just\\s+|finally\\s+)?"
           "(?:" +
           either(verbs) +
           ")"
           "|"
           "\\s+(?:i'?m|i\\s+am|we'?re|we\\s+are|you'?re|you\\s+are|ur)\\s+(?:next\\s+)?(?:back\\s+"
           ")"
           "?(?:in|on|inside|using|browsing|watching)"
           "|"
           "\\s+(?:next\\s+)?(?:back\\s+)?(?:in|on|inside|using|opening|launching|visiting|"
           "starting|loading|browsing|checking|watching)"
           ")"
           "|(?:up)?on\\s+(?:opening|launching|visiting|starting))";
}

QString spanishTrigger()
{
    const QStringList verbs = {
        "abr(?:[aoe]s?|ir[eé]|amos)",
        "inici[eoa]s?",
        "lanc[eoa]s?",
        "us[eoa]s?",
        "utilic[eoa]s?",
        "visit[eoa]s?",
        "revis[eoa]s?",
        "mir[eoa]s?",
        "ve[ao]s?",
        "entr[eoa]s?\\s+(?:a|en)",
        "(?:vay[ao]s?|voy|vas)\\s+a",
        "vuelv[ao]s?\\s+a",
        "regres[eoa]s?\\s+a",
        "est(?:[eé]s?|oy|[aá]s?)\\s+(?:de\\s+vuelta\\s+)?en",
        "me\\s+met[ao]\\s+(?:a|en)",
        "me\\s+conect[eo]\\s+a",
    };
    return "(?:(?:(?:la\\s+)?pr[oó]xima(?:\\s+vez)?\\s+que|cada\\s+vez\\s+que|siempre\\s+que|en\\s+"
           "cuanto|apenas|tan\\s+pronto\\s+como|una\\s+vez\\s+que|despu[eé]s\\s+de\\s+que|cuando|"
           "si)"
           "\\s+(?:yo\\s+|t[uú]\\s+)?"
           "(?:" +
           either(verbs) +
           ")"
           "|(?:al|despu[eé]s\\s+de|luego\\s+de)\\s+(?:abrir|entrar\\s+(?:a|en)|volver\\s+a|usar|"
           "visitar|iniciar))";
}

QString frenchTrigger()
{
    const QStringList verbs = {
        "ouvr(?:e|es|irai|iras)",
        "lanc(?:e|es|erai)",
        "d[eé]marr(?:e|es)",
        "utilis(?:e|es|erai)",
        "visit(?:e|es)",
        "consult(?:e|es)",
        "regard(?:e|es)",
        "(?:vais|vas|va|irai|iras|passe|arrive)\\s+(?:sur|dans|[aà])",
        "(?:suis|es|est|serai|seras)\\s+(?:de\\s+retour\\s+)?(?:sur|dans)",
        "(?:reviens|revient|retourne|retournes)\\s+(?:sur|dans|[aà])",
        "me\\s+connecte\\s+(?:[aà]|sur)",
    };
    return "(?:(?:(?:la\\s+)?prochaine\\s+fois\\s+que|(?:[aà]\\s+)?chaque\\s+fois\\s+que|une\\s+"
           "fois"
           "\\s+que|d[eè]s\\s+que|aussit[oô]t\\s+que|apr[eè]s\\s+que|lorsque|quand|si)\\s+(?:j'\\s*"
           "|"
           "j\\s+|je\\s+|tu\\s+|on\\s+)"
           "(?:" +
           either(verbs) +
           ")"
           "|[aà]\\s+l'ouverture\\s+de|en\\s+ouvrant|apr[eè]s\\s+avoir\\s+ouvert|au\\s+"
           "lancement\\s+"
           "de|en\\s+(?:arrivant|allant)\\s+sur)";
}

QString arabicTrigger()
{
    const QStringList conjunctions = {
        "(?:في\\s+)?المر[ةه]\\s+(?:الجاي[ةه]|القادم[ةه]|الثاني[ةه])(?:\\s+(?:لما|عندما|[إا]ذا|اللي|"
        "التي))?",
        "عندما",
        "عند\\s*ما",
        "لما",
        "لمن",
        "متى\\s+ما",
        "متى",
        "كلما",
        "كل\\s+ما",
        "[إا]ذا",
        "[أا]ول\\s+ما",
        "وقت\\s+ما",
        "ساع[ةه]\\s+ما",
        "بعد\\s+ما",
        "يوم",
        "لين",
        "بس",
    };
    const QStringList present = {
        "[أات]فتح",
        "[أات]شغل",
        "[أات]دخل(?:\\s+(?:على|[إا]لى|ل|في))?",
        "[أات]ستخدم",
        "[أات]زور",
        "[أات]روح(?:\\s+(?:على|[إا]لى|ل|في))?",
        "[أات]رجع(?:\\s+(?:على|[إا]لى|ل|في))?",
        "[أات]شوف",
        "[أات]تصفح",
        "[أات]كون\\s+(?:في|على)",
    };
    const QStringList past = {
        "فتحتي?",
        "شغلتي?",
        "دخلتي?(?:\\s+(?:على|[إا]لى|ل|في))?",
        "استخدمتي?",
        "زرتي?",
        "رحتي?(?:\\s+(?:على|[إا]لى|ل|في))?",
        "رجعتي?(?:\\s+(?:على|[إا]لى|ل|في))?",
        "شفتي?",
        "كنتي?\\s+(?:في|على)",
        "صرتي?\\s+(?:في|على)",
    };
    return "(?:(?:[أا]نا\\s+)?(?:" + either(conjunctions) +
           ")\\s+(?:[أا]نا\\s+)?(?:" + either(present) + "|" + either(past) + ")|" +
           "(?:لا|ليا|[إا]لى)\\s+(?:" + either(past) + ")" +
           "|(?:عند|بعد|وقت|حين|لحظ[ةه])\\s+(?:فتح|تشغيل|دخول|استخدام|زيار[ةه]|تصفح))";
}

QString indonesianTrigger()
{
    const QStringList verbs = {
        "mem?buka",
        "buka",
        "bukak",
        "menjalankan",
        "jalankan",
        "masuk(?:\\s+ke)?",
        "memakai",
        "pakai",
        "pake",
        "menggunakan",
        "gunakan",
        "mengunjungi",
        "kunjungi",
        "(?:kembali|balik)\\s+(?:ke|di)",
        "(?:sampai|ada|lagi|berada)\\s+di",
        "ke",
        "di",
    };
    return "(?:(?:(?:nanti\\s+|besok\\s+)?(?:ketika|saat|sewaktu|waktu|pas|kalau|kalo|klo|jika|"
           "bila|"
           "apabila|begitu|sehabis|setelah|sesudah|setiap\\s+kali|tiap\\s+kali|tiap|lain\\s+kali))("
           "?:"
           "\\s+(?:saya|aku|gue|gw|gua|kamu|kita|kami))?\\s+(?:sudah\\s+|udah\\s+|lagi\\s+|mau\\s+)"
           "?"
           "(?:" +
           either(verbs) +
           ")"
           ")";
}

QString germanLead()
{
    return QStringLiteral("(?:beim|nach\\s+dem|vor\\s+dem)\\s+(?:n[aä]chsten\\s+)?(?:[oö]ffnen|"
                          "starten|aufrufen|besuch)\\s+von");
}

QString lead()
{
    return "(?:" +
           QStringList{englishTrigger(), spanishTrigger(),    frenchTrigger(),
                       arabicTrigger(),  indonesianTrigger(), germanLead()}
               .join(u'|') +
           ")(?:\\s*[,،])?\\s+";
}

const QString germanStart = QStringLiteral("(?:(?:das\\s+|beim\\s+)?n[aä]chste[sn]?\\s+mal,?\\s+(?:"
                                           "wenn|sobald)|immer\\s+wenn|jedes\\s+mal,"
                                           "?\\s+wenn|wenn|sobald|falls|nachdem)\\s+(?:ich|du|wir)"
                                           "\\s+(?:mich\\s+|dich\\s+)?(?:das\\s+n[aä]"
                                           "chste\\s+mal\\s+)?(?:wieder\\s+)?");

QString german1()
{
    return germanStart +
           "(?<place>[^,;:!?]+?)\\s+(?:(?:[oö]ffn|oeffn|aufmach|start|benutz|verwend|nutz|besuch|"
           "aufruf|anschau|anseh|schau|check)(?:e|en|est|et|st|t)|(?:ge[oö]ffnet|gestartet)\\s+(?:"
           "habe|hast|haben))(?!\\p{L})";
}

QString german2()
{
    return germanStart + "(?:in|auf|bei|im)\\s+(?<place>[^,;:!?]+?)\\s+(?:bin|bist|sind)(?!\\p{L})";
}

QString german3()
{
    return germanStart +
           "(?:zur[uü]ck\\s+)?(?:zu[mr]?|nach|auf|in|bei)\\s+(?<place>[^,;:!?]+?)\\s+(?:geh(?:e|st|"
           "en)|wechs(?:le|elst|eln)|zur[uü]ckkehr(?:e|st|en)|zur[uü]ckkomm(?:e|st|en)|komm(?:e|st|"
           "en)|anmeld(?:e|est|en)|einlogg(?:e|st|en))(?!\\p{L})";
}

QString japanese()
{
    const QStringList verbs = {
        "開いたら",           "開いた時に?",   "開いたときに?",
        "開いた際に?",        "開く時に?",     "開くときに?",
        "開く際に?",          "開けたら",      "開きましたら",
        "開いたタイミングで", "ひらいたら",    "ひらいた時",
        "ひらくとき",         "起動したら",    "起動した時に?",
        "起動したときに?",    "起動する時に?", "起動するときに?",
        "起動した際に?",      "立ち上げたら",  "立ち上げた時",
        "使ったら",           "使う時に?",     "使うときに?",
        "使用したら",         "使用する際に?", "見たら",
        "見る時に?",          "見るときに?",   "みたら",
        "行ったら",           "いったら",      "行く時",
        "戻ったら",           "もどったら",    "アクセスしたら",
        "ログインしたら",     "来たら",        "いる時に?",
        "いるときに?",
    };
    return "(?:次に|次回|今度|次は|次|今後)?(?<place>[^、。,，\\s]+?)(?:を|に|へ|で)?(?:次に|また)?"
           "(?:" +
           either(verbs) + ")";
}

QString chinese()
{
    const QStringList verbs = {"打开", "打開", "开启", "開啟", "启动", "啟動", "进入",
                               "進入", "访问", "訪問", "造訪", "使用", "登录", "登錄",
                               "登入", "浏览", "瀏覽", "回到", "去",   "到",   "上",
                               "在",   "看",   "用",   "刷",   "滑",   "开",   "開"};
    // A Latin name is set apart with a blank on each side ("打开 YouTube 时"), and may hold blanks
    // of its own ("Google Docs").
    return "(?:下次|下一次|每次|每當|每当|当|當|等|只要|一旦)?我?(?:再次|再|一)?(?:" +
           either(verbs) +
           ")\\h*(?<place>[^，,。、\\s](?:[^，,。、\\v]*?[^，,。、\\s])?)\\h*(?:上|里|裡)?(?:"
           "的时候|的時候|时|時|之后|之後|以后|以後|后|"
           "後|就|(?=(?:请|請)?提醒我|(?:要)?记得|(?:要)?記得))";
}

LeaveItThereSentencePatterns::Pattern named(const QString& pattern)
{
    LeaveItThereSentencePatterns::Pattern compiled{Regex::compile(pattern, sentenceOptions)};
    compiled.placeGroup = compiled.regex.groupNumber(QStringLiteral("place"));
    compiled.noteGroup = compiled.regex.groupNumber(QStringLiteral("note"));
    return compiled;
}

} // namespace

LeaveItThereSentencePatterns::LeaveItThereSentencePatterns()
{
    const QString leadPattern = lead();
    leadAtStart = Regex::compile("^\\s*" + leadPattern, sentenceOptions);
    separator = Regex::compile(
        QStringLiteral("\\s*(?:,|،|、|，|:(?=\\s)|：|\\.(?=\\s)|。|\\s[-–—]\\s|\\sthen\\s)\\s*"),
        sentenceOptions);
    const QString places[] = {german1(), german2(), german3(), japanese(), chinese()};
    const QString placeTail = QStringLiteral("\\s*(?:(?:[,،、，:：.。]|[-–—])\\s*)?(?<note>.*)$");
    for (int i = 0; i < 5; ++i)
        placeFirst[i] = named("^\\s*" + places[i] + placeTail);
    // The sentences that end with their place are kept without their leading note: the parser
    // searches them near the end of the text and takes the note as everything before the match.
    const Pattern noteThenLead = named("(?<=\\S)\\s+" + leadPattern + "(?<place>.+)$");
    noteFirst = {noteThenLead, noteThenLead};
    const QString noteThenPlaces[] = {places[0], places[1], places[2], places[4]};
    for (int i = 0; i < 4; ++i) {
        noteThenPlace[i] =
            named("(?<=\\S)\\s*(?:[,،、，]\\s*)?" + noteThenPlaces[i] + "[\\s.。!！]*$");
    }
}

const LeaveItThereSentencePatterns& LeaveItThereSentencePatterns::shared()
{
    static const LeaveItThereSentencePatterns patterns;
    return patterns;
}

} // namespace pinwell
