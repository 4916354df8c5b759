// One analysis of a composer text, as the composer runs it on every keystroke: projection and
// reminder resolution, then the leave-it-there parse against 200 installed applications. Two
// sizes: a 200-character text, and a 10,000-character one whose leave-it-there sentence and time
// stand at its far end (at its start in Japanese, which names the place first), so the patterns
// read the whole text. The pattern cache is warmed before timing. Reported as the median of
// repetitions.

#include "Pinwell/language-engine/LanguageEngine.h"
#include "Pinwell/language-engine/LeaveItThere.h"
#include "tests/language-engine/LongComposerTexts.h"

#include <benchmark/benchmark.h>

using namespace pinwell;

namespace {

// The position in this array is the benchmark's argument, 0 to 8, and also picks the label in
// `languages`. Neighbouring literals join into one string, so only the comma after the last piece
// ends a text; a lost comma would merge two languages and shift all that follow.
const char* texts[] = {
    // English
    "When I open Figma, check the comments from the design review, reply to Anna about the new "
    "icons, export the assets for the landing page and remind me tomorrow at 5pm to send the "
    "final files to the team",
    // Japanese
    "Figmaを開いたら、デザインレビューのコメントを確認して、新しいアイコンについてアンナに返信し、"
    "ランディングページ用のアセットを書き出して、明日の午後5時にチームへ最終ファイルを送ることをリ"
    "マイ"
    "ンドして。それから来月の計画も見直して、共有フォルダの整理とメモの更新も忘れずに終わらせる。"
    "最後に、集まった意見を短い報告書にまとめてマネージャーに送り、作業ファイルのバックアップを外部"
    "ディスクにも保存しておくこと",
    // Chinese, simplified
    "打开Figma时检查设计评审的评论，回复安娜关于新图标的问题，导出落地页需要的素材，明天下午5点提醒"
    "我"
    "把最终文件发给团队。然后整理共享文件夹，更新会议记录，再确认下个月的计划和预算，最后把所有的反"
    "馈"
    "汇总成一份简短的报告发给经理审阅，别忘了备份。另外检查一下图标的颜色是否统一，字体大小是否符合"
    "规范"
    "，按钮的间距是否一致，如果有问题就直接在文件里标注出来，方便设计师修改"
    "，并通知所有相关同事查看最新的版本和说明",
    // Chinese, traditional
    "打開Figma時檢查設計評審的評論，回覆安娜關於新圖示的問題，匯出登陸頁需要的素材，明天下午5點提醒"
    "我"
    "把最終檔案發給團隊。然後整理共享資料夾，更新會議記錄，再確認下個月的計畫和預算，最後把所有的回"
    "饋"
    "彙整成一份簡短的報告發給經理審閱，別忘了備份。另外檢查一下圖示的顏色是否統一，字體大小是否符合"
    "規範"
    "，按鈕的間距是否一致，如果有問題就直接在檔案裡標註出來，方便設計師修改"
    "，並通知所有相關同事查看最新的版本和說明",
    // Arabic
    "لما أفتح فيجما، راجع تعليقات مراجعة التصميم ورد على آنا بخصوص الأيقونات الجديدة وصدّر ملفات "
    "صفحة الهبوط، وذكرني بكرة الساعة ٥ مساءً أرسل الملفات النهائية للفريق ثم رتب المجلد المشترك "
    "وحدّث ملاحظات الاجتماع وراجع الميزانية مع المدير",
    // Spanish
    "Cuando abra Figma, revisar los comentarios de la revisión de diseño, responder a Ana sobre "
    "los "
    "iconos nuevos, exportar los recursos de la página y recuérdame mañana a las 5 de la tarde "
    "enviar los archivos",
    // German
    "Wenn ich Figma öffne, die Kommentare aus dem Design-Review prüfen, Anna wegen der neuen Icons "
    "antworten, die Assets für die Landingpage exportieren und morgen um 17:00 die finalen Dateien "
    "an das Team senden",
    // French
    "Quand j'ouvre Figma, vérifier les commentaires de la revue de design, répondre à Anna au "
    "sujet "
    "des nouvelles icônes, exporter les ressources de la page et rappelle-moi demain à 17h "
    "d'envoyer les fichiers",
    // Indonesian
    "Kalau buka Figma, cek komentar dari tinjauan desain, balas Anna soal ikon baru, ekspor aset "
    "untuk halaman landing dan ingatkan aku besok jam 5 sore untuk mengirim file final ke tim "
    "desain dan pemasaran",
};
// Same order and length as `texts`. A tenth language needs an entry in both arrays and a wider
// DenseRange on analyseComposerText.
const char* languages[] = {
    "English", "Japanese", "ChineseSimplified", "ChineseTraditional", "Arabic", "Spanish",
    "German",  "French",   "Indonesian"};

// `language` indexes `texts` unchecked, so it must lie between 0 and 8. The cut comes after
// decoding because it counts UTF-16 units: cutting the UTF-8 bytes at 200 would shorten the
// Japanese, Chinese and Arabic texts much further and could split a character.
QString composerText(int language)
{
    // Every text is written longer than 200 UTF-16 units, so the cut keeps one time phrase.
    return QString::fromUtf8(texts[language]).left(200);
}

// Builds the list the parse searches: 40 familiar names first, then numbered filler up to 200.
// Figma, the application named in all the short texts, is the first entry.
QList<LeaveItThereApp> installedApplications()
{
    const QStringList real = {"Figma",
                              "Slack",
                              "Keynote",
                              "Pages",
                              "Numbers",
                              "Safari",
                              "Google Chrome",
                              "Firefox",
                              "Visual Studio Code",
                              "Xcode",
                              "Terminal",
                              "Finder",
                              "Mail",
                              "Calendar",
                              "Notes",
                              "Reminders",
                              "Music",
                              "Spotify",
                              "Discord",
                              "Zoom",
                              "Microsoft Word",
                              "Microsoft Excel",
                              "Adobe Photoshop 2025",
                              "Adobe Illustrator 2025",
                              "Sketch",
                              "Notion",
                              "Obsidian",
                              "1Password 8",
                              "Arc",
                              "Telegram",
                              "WhatsApp",
                              "Preview",
                              "Photos",
                              "Messages",
                              "System Settings",
                              "App Store",
                              "Affinity Designer 2",
                              "Blender",
                              "Docker Desktop",
                              "Postman"};
    QList<LeaveItThereApp> apps;
    // The identifier is derived from the name: "Google Chrome" becomes "com.example.googlechrome".
    // The name is copied first because `remove` changes the string it is called on.
    for (const QString& name : real)
        apps.append({name, "com.example." + QString(name).remove(u' ').toLower()});
    // Counting starts at the current size, so the filler runs from "Utility Tool 40" to "Utility
    // Tool 199". Adding a real name takes one filler away and the total stays 200.
    for (int i = apps.size(); i < 200; ++i)
        apps.append({QString("Utility Tool %1").arg(i), QString("org.example.tool%1").arg(i)});
    return apps;
}

// A fixed instant instead of the system clock, so "tomorrow" resolves to the same day on every
// run. In Berlin it is 10:00 on the same date.
const QDateTime now(QDate(2025, 1, 15), QTime(9, 0), Qt::UTC);
// Used for all nine languages: the locale stays en_US even when the text is Japanese or Arabic, so
// the figures differ by text and not by calendar.
const ReminderCalendar calendar{"Europe/Berlin", "en_US", 1};

// The timed part shared by both benchmarks. The text and the application list come in by
// reference, already built, so making them is not measured; destroying the two results at the end
// of each pass is.
void analyse(benchmark::State& state, const QString& text, const QList<LeaveItThereApp>& apps)
{
    for (auto _ : state) {
        auto analysis = LanguageEngine::analyze(text, now, calendar);
        auto parsed = LeaveItThere::parse(text, apps);
        // Neither result is used otherwise, and the optimizer could drop work whose outcome nobody
        // reads.
        benchmark::DoNotOptimize(analysis);
        benchmark::DoNotOptimize(parsed);
    }
}

// The library may enter this function several times, to find an iteration count and for each
// repetition. The set-up and the warming calls run again each time, always ahead of the timed
// loop.
void analyseComposerText(benchmark::State& state)
{
    const QString text = composerText(int(state.range(0)));
    const QList<LeaveItThereApp> apps = installedApplications();
    state.SetLabel(languages[state.range(0)]);
    // Warm the pattern cache and the one-time tables.
    LanguageEngine::analyze(text, now, calendar);
    // Analysis and parse are both called once with the very text to be timed, so whatever they
    // build on first use for it is not charged to the first iteration.
    LeaveItThere::parse(text, apps);
    analyse(state, text, apps);
}
// Nine repetitions are run, but only their aggregates are printed, the median among them. With an
// odd number the median is one of the measured values.
BENCHMARK(analyseComposerText)
    ->DenseRange(0, 8)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A reading that gave up part of the way would be fast and wrong: check it before timing.
bool readInFull(const LanguageEngine::Analysis& analysis, const LeaveItThere::Parsed& parsed)
{
    // Both halves must succeed: the analysis has to offer a reminder and the parse has to find its
    // sentence. One hit alone does not count.
    return analysis.result.kind() == NaturalLanguageReminderResult::Kind::suggestion &&
           parsed.kind() == LeaveItThere::Parsed::Kind::found;
}

void analyseLongComposerText(benchmark::State& state)
{
    // DenseRange below passes 0 to 8, so the sample table needs at least nine entries.
    const auto& sample = test::longComposerSamples[state.range(0)];
    const QString text = test::longComposerText(sample);
    const QList<LeaveItThereApp> apps = installedApplications();
    state.SetLabel(sample.language);
    // These calls also do the warming that analyseComposerText does separately. Both are
    // arguments, so both run before the check, even when the first gives no suggestion.
    if (!readInFull(LanguageEngine::analyze(text, now, calendar),
                    LeaveItThere::parse(text, apps))) {
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return after it.
        state.SkipWithError("the text was not read in full");
        return;
    }
    analyse(state, text, apps);
}
// Reported in milliseconds, while the short texts above use microseconds; convert before comparing
// the two.
BENCHMARK(analyseLongComposerText)
    ->DenseRange(0, 8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
