#include "ComposerTestModel.h"
#include "Pinwell/composer/AttachmentComposerView.h"
#include "Pinwell/composer/NoteEditor.h"
#include "Pinwell/composer/NoteForm.h"
#include "Pinwell/language-engine/LocalCompletion.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A composer over a controller of fakes, opened at a text editor, with Firefox known as a
// place and one learnt note.
struct Composer {
    Composer()
    {
        t.applications = {{"Firefox", "org.mozilla.firefox"}};
        const QDateTime now = t.clock.now();
        const QString learnt = QStringLiteral("when I open Firefox, check the open tabs");
        t.preferences->setLocalCompletionHistory(LocalCompletion::recordUse(
            learnt, LocalCompletion::recordUse(learnt, std::nullopt, now), now));
        t.model->openComposer(editorPlace(), false);
        t.settle();
    }
    std::unique_ptr<AttachmentComposerView> open()
    {
        ComposerClock clock;
        clock.clock = &t.clock;
        auto view = std::make_unique<AttachmentComposerView>(store, *t.model, clock);
        view->resize(540, 240);
        view->show();
        return view;
    }

    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore store{*defaults};
    ComposerTestModel t;
};

// One typed character and everything it sets off on the main thread before the next frame
// (the draft, the completion, the place icon), at the end of a note of 200, 2,000 and 10,000
// characters; the reading of the whole note waits for a pause in the typing.
void keystrokeInANote(benchmark::State& state)
{
    const qsizetype length = state.range(0);
    Composer composer;
    auto view = composer.open();
    auto* form = qobject_cast<NoteForm*>(view->form());
    NoteEditor* editor = form->field();
    view->activateWindow();
    editor->setFocus();
    // Another place to leave the note at, and a reminder time.
    QString note = QStringLiteral("when I open Firefox, check the invoices tomorrow at 9am");
    while (note.size() < length - 1)
        note += QStringLiteral(" and more");
    note = note.left(length - 1);
    editor->setPlainText(note);
    editor->moveCursor(QTextCursor::End);
    settle();
    if (composer.t.model->drafts().noteDraft() != note)
        state.SkipWithError("the note did not reach the draft");
    bool add = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, add ? Qt::Key_S : Qt::Key_Backspace, Qt::NoModifier,
                        add ? QStringLiteral("s") : QString());
        QCoreApplication::sendEvent(editor, &press);
        settle();
        add = !add;
    }
    if (!composer.t.model->parseLeaveItThere())
        state.SkipWithError("the place was not read");
}
BENCHMARK(keystrokeInANote)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reading of the whole note once the person pauses: the reminder, the place it names, the
// reminder rows, the leave button and the place icon.
void readingANoteAfterAPause(benchmark::State& state)
{
    Composer composer;
    auto view = composer.open();
    auto* form = qobject_cast<NoteForm*>(view->form());
    QString note = QStringLiteral("when I open Firefox, check the invoices tomorrow at 9am");
    while (note.size() < state.range(0))
        note += QStringLiteral(" and more");
    form->field()->setPlainText(note.left(state.range(0)));
    settle();
    for (auto _ : state) {
        form->readNote();
        settle();
    }
}
BENCHMARK(readingANoteAfterAPause)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Building the composer for a note and showing it, until its first refreshes have run.
void openingTheComposer(benchmark::State& state)
{
    Composer composer;
    for (auto _ : state) {
        auto view = composer.open();
        settle();
        state.PauseTiming();
        view.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(openingTheComposer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
