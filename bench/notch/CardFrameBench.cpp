#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/ContextReminderView.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace pinwell;

namespace {

// A checklist of five steps left in a text editor, one skipped and one done: the card draws
// its header, the summary, three steps with their marks and the action row.
Continuation checklistCue(const QString& name)
{
    QList<ChecklistItem> items;
    for (int i = 1; i <= 5; ++i)
        items.append({QUuid::createUuid(),
                      QStringLiteral("%1: step %2 of the release").arg(name).arg(i), i == 1,
                      i == 2 ? std::optional<bool>(true) : std::nullopt});
    Continuation cue;
    cue.payload = ContinuationPayload::checklist(items);
    cue.context.applicationName = QStringLiteral("Text Editor");
    cue.context.windowTitle = QStringLiteral("release-notes.md");
    return cue;
}

struct Card {
    Card()
    {
        view.resize(540, 220);
        view.setReduceMotion(false);
        view.setInputs({first, {0, ContextMatch::Confidence::window}, 0, 3, false});
        view.show();
        QCoreApplication::processEvents();
    }
    // One frame as the pill's window draws it: every widget of the card painted into the
    // window's backing store.
    void frame()
    {
        QPainter painter(&target);
        view.render(&painter);
    }

    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore language{*defaults};
    ContextReminderView view{language, {}};
    Continuation first = checklistCue(QStringLiteral("Ship"));
    Continuation second = checklistCue(QStringLiteral("Review"));
    QImage target{540, 220, QImage::Format_ARGB32_Premultiplied};
};

void cardFrame(benchmark::State& state)
{
    Card card;
    for (auto _ : state)
        card.frame();
}

// Stepping to the next cue (new content, the cross-fade begun) and the first frame of it.
void stepAndFrame(benchmark::State& state)
{
    Card card;
    int position = 0;
    for (auto _ : state) {
        position = 1 - position;
        card.view.setInputs({position ? card.second : card.first,
                             {0, ContextMatch::Confidence::window},
                             position,
                             3,
                             false});
        card.frame();
    }
}

} // namespace

BENCHMARK(cardFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(stepAndFrame)->Unit(benchmark::kMillisecond);
