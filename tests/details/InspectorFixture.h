/*
 * Sets a CueInspector up over fakes, so that tests can work its widgets without the desktop's
 * clipboard or real thumbnails. A test loads its cues into the controller t, calls show() to build
 * the inspector from services(), then acts on the widgets and calls settle() before it looks
 * again. The fakes are members shared by the inspector and the test, which reads what reached
 * them, such as the clipboard's text, or steers them, as when it opens the gate that holds back a
 * recovery call.
 */
#pragma once

#include "ControllerFixture.h"
#include "DetailsCues.h"
#include "Pinwell/details/ChecklistStepList.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/CueInspector.h"
#include "Pinwell/details/PlainTextClipboard.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "tests/support/EnglishLanguage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace pinwell::test::details {

// A clipboard that remembers what it took.
struct RecordingClipboard : PlainTextClipboard {
    RecordingClipboard() : PlainTextClipboard(nullptr) {}
    // The text is kept even when the write is refused, so held shows what was tried.
    bool write(const QString& text) override
    {
        held = text;
        return !refuses;
    }
    QString held;
    bool refuses = false;
};

// Content access for Recently Deleted cues that answers when the test says so.
struct ManualAccess final : CueContentAccessing {
    using Status = platform::Status<AccessFailure>;
    QList<QString> calls;
    // Read once the gate has opened, so a test can still set it while a call waits.
    std::optional<AccessFailure> failure;
    platform::AnswerGate gate;

    // Takes the text by value: open() and revealFile() are not coroutines and return this task at
    // once, so the waiting frame must own its string.
    QCoro::Task<Status> answer(QString call)
    {
        calls << call;
        co_await gate.wait();
        if (failure)
            co_return platform::fail(*failure);
        co_return platform::ok();
    }
    QCoro::Task<Status> open(Continuation cue, CancellationCheck) override
    {
        return answer("open " + cue.payload.summary(test::englishLanguage()));
    }
    QCoro::Task<Status> openPage(Continuation, CancellationCheck) override
    {
        return answer("page");
    }
    QCoro::Task<Status> revealFile(Continuation cue, CancellationCheck) override
    {
        return answer("reveal " + cue.payload.summary(test::englishLanguage()));
    }
};

// A cue left in a text editor's window, holding `payload`.
inline Continuation cueOf(ContinuationPayload payload)
{
    Continuation cue = controller::noteAt(controller::window("Text Editor", "draft.txt"));
    cue.payload = std::move(payload);
    return cue;
}

// The visible, non-empty texts of the labels under `root`, in order.
QStringList labelsIn(const QWidget* root);
// The first visible button under `root` showing `text`.
QAbstractButton* buttonIn(const QWidget* root, const QString& text);

// The inspector over a controller of fakes.
struct InspectorTest : ::testing::Test {
    controller::Controller t;
    std::unique_ptr<platform::UserDefaults> languageDefaults = platform::UserDefaults::inMemory();
    LanguageStore language{*languageDefaults};
    CueFileThumbnailCache thumbnails{
        [](ContinuationPayload) -> QCoro::Task<ThumbnailResult> { co_return ThumbnailResult{}; },
        t.clock};
    ContextApplicationIconCache icons{[](const QString&) { return std::nullopt; }, t.clock};
    RecordingClipboard clipboard;
    ManualAccess access;
    // Declared after the members that services() hands over, so it is destroyed before them.
    std::unique_ptr<CueInspector> inspector;
    int closed = 0;

    NotchViewModel& model() { return *t.model; }

    // The services the views are given, in English.
    DetailsServices services()
    {
        // Runs on every show(), so a test of another language has to choose it afterwards.
        language.setSelection(AppLanguage::en);
        return DetailsServices{.model = model().windowModel(),
                               .language = language,
                               .thumbnails = thumbnails,
                               .applicationIcons = icons,
                               .clipboard = clipboard,
                               .clock = t.clock,
                               .files = t.files,
                               .recoveryAccess = access,
                               .timeZone = [] { return QTimeZone::utc(); }};
    }
    // A second call replaces the inspector, and widget pointers taken from the first are then
    // dangling; closed keeps counting across both.
    void show(const QUuid& cueID, CueInspector::Options options = {})
    {
        inspector = std::make_unique<CueInspector>(services());
        inspector->onClose = [this] { ++closed; };
        inspector->setOptions(options);
        inspector->setContinuationID(cueID);
        inspector->resize(360, 640);
        inspector->show();
        settle();
    }
    void settle()
    {
        t.settle();
        QCoreApplication::processEvents();
        // Handles what the first pass queued.
        QCoreApplication::processEvents();
    }
    // Finds hidden widgets too, unlike labels() and button(). It needs an earlier show(), as
    // inspector is null until then.
    template <typename W> QList<W*> all() const { return inspector->findChildren<W*>(); }
    QStringList labels() const { return labelsIn(inspector.get()); }
    QAbstractButton* button(const QString& text) const { return buttonIn(inspector.get(), text); }
    QStringList menuTitles() const;
    // The checklist's steps, clicked and chosen from their menu as a person would.
    ChecklistStepList* steps() const;
    void clickStep(int row);
    void chooseFromStepMenu(int row, const QString& item);
};

} // namespace pinwell::test::details
