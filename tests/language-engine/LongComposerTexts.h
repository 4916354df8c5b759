#pragma once

#include <QString>

// Long composer texts in the nine languages: many ordinary sentences and one leave-it-there
// sentence that names Figma and asks for a reminder tomorrow at 17:00. Shared by the tests (the
// whole text is read) and the benchmark (how long reading it takes).
namespace pinwell::test {

struct LongComposerSample {
    const char* language;
    const char* filler; // an ordinary sentence: no time, no place phrase
    const char* clause; // names Figma (or its Arabic name) and tomorrow at 17:00
    bool clauseFirst;   // Japanese names the place only at the start of a text
    const char* place;  // the place as typed in the clause
};

inline constexpr LongComposerSample longComposerSamples[] = {
    {"English", "Check the comments from the design review and reply to Anna about the new icons. ",
     "Remind me tomorrow at 5pm to send the final files when I open Figma", false, "Figma"},
    {"Japanese", "デザインレビューのコメントを確認して、新しいアイコンについてアンナに返信する。",
     "Figmaを開いたら、明日の午後5時に最終ファイルをチームへ送る。", true, "Figma"},
    {"ChineseSimplified", "检查设计评审的评论，回复安娜关于新图标的问题。",
     "明天下午5点提醒我把最终文件发给团队，打开Figma时", false, "Figma"},
    {"ChineseTraditional", "檢查設計評審的評論，回覆安娜關於新圖示的問題。",
     "明天下午5點提醒我把最終檔案發給團隊，打開Figma時", false, "Figma"},
    {"Arabic", "راجع تعليقات مراجعة التصميم ورد على آنا بخصوص الأيقونات الجديدة. ",
     "ذكرني بكرة الساعة ٥ مساءً أرسل الملفات النهائية لما أفتح فيجما", false, "فيجما"},
    {"Spanish",
     "Revisar los comentarios de la revisión de diseño y responder a Ana sobre los iconos "
     "nuevos. ",
     "Recuérdame mañana a las 5 de la tarde enviar los archivos cuando abra Figma", false, "Figma"},
    {"German",
     "Die Kommentare aus dem Design-Review prüfen und Anna wegen der neuen Icons antworten. ",
     "Morgen um 17:00 die finalen Dateien senden, wenn ich Figma öffne", false, "Figma"},
    {"French",
     "Vérifier les commentaires de la revue de design et répondre à Anna au sujet des nouvelles "
     "icônes. ",
     "Rappelle-moi demain à 17h d'envoyer les fichiers quand j'ouvre Figma", false, "Figma"},
    {"Indonesian", "Cek komentar dari tinjauan desain dan balas Anna soal ikon baru. ",
     "Ingatkan aku besok jam 5 sore untuk mengirim file final kalau buka Figma", false, "Figma"},
};

// The clause with filler sentences before it (after it in Japanese), `length` UTF-16 units long
// or a few more.
inline QString longComposerText(const LongComposerSample& sample, qsizetype length = 10000)
{
    const QString clause = QString::fromUtf8(sample.clause);
    const QString filler = QString::fromUtf8(sample.filler);
    QString fill;
    while (fill.size() + clause.size() < length)
        fill += filler;
    return sample.clauseFirst ? clause + fill : fill + clause;
}

} // namespace pinwell::test
