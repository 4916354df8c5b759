/*
 * Ties the note field to the model's note draft in both directions and shows, below the field,
 * rows built from the model's reading of the note. A key goes through typed() into the draft at
 * once and starts a pause; when the pause runs out, readNote() compares the reading with the one
 * shown, rebuilds the rows if it differs and emits noteRead. A draft changed elsewhere arrives
 * through followDraft() and is read without the pause. The rows act back on the model through
 * acceptDate(), which rebuilds them in turn, so a row can be replaced while its own click is still
 * being handled.
 */
#include "Pinwell/composer/NoteForm.h"

#include "Pinwell/composer/InlinePlaceIcon.h"
#include "Pinwell/composer/NoteCompletionModifier.h"
#include "Pinwell/composer/NoteEditor.h"
#include "Pinwell/composer/ReminderClarification.h"
#include "Pinwell/details/ReminderDateLabel.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/services/ReminderTexts.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellLocalizedEditorAlignment.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinwell {
namespace {

// An icon and a one-line text, cut at the end when too long.
QWidget* iconLine(QWidget* line, const QString& text, const LanguageStore& store)
{
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* icon = new HugeiconView(Hugeicon::notifications, HugeiconSize::navigation, 12, line);
    icon->setColor(PinwellPalette::grey600());
    row->addWidget(icon);
    auto* label = new QLabel(line);
    // QLabel otherwise guesses the format, and a text that looks like HTML would be shown as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setMinimumWidth(0);
    // With the Ignored policy the width of the text no longer counts in the layout, so a long line
    // cannot widen the form; the label gets what the icon leaves, through its stretch of 1.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pinwellWindowText(label, PinwellTextStyle::metadata, PinwellPalette::grey600(), std::nullopt,
                      store);
    row->addWidget(label, 1);
    return line;
}

} // namespace

// Members are initialised in the order the class declares them: m_completion and m_placeIcon take
// *m_field and m_clock, so those two must stay declared above them. The `clock` parameter is moved
// from right away; from then on only m_clock may be used.
NoteForm::NoteForm(LanguageStore& store, NotchViewModel& model, ComposerClock clock,
                   ContextApplicationIconCache* applications, QWidget* parent)
    : QWidget(parent), m_store(store), m_model(model), m_clock(std::move(clock)),
      m_field(new NoteEditor(this)),
      m_completion(new NoteCompletionModifier(model, *m_field, m_clock, this)),
      m_placeIcon(new InlinePlaceIcon(model, *m_field, m_clock, applications, this)),
      m_rows(new QVBoxLayout), m_readingPause(m_clock.animationClock().makeTimer())
{
    m_readingPause->setSingleShot(true);
    m_readingPause->onTimeout = [this] { readNote(); };
    // The rows and the placeholder follow the language; typed text keeps its own direction.
    setLayoutDirection(store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    m_field->setObjectName(QStringLiteral("noteField"));
    m_field->setPlaceholder(
        store.lookup(QStringLiteral("What should be here when you come back?")));
    m_field->setAccessibleName(m_field->placeholder());
    m_field->setAccessibleDescription(
        store.lookup(QStringLiteral("Voice type ‘Remind me in 1 hour to call John’ to add a timed "
                                    "alert to this Note")));
    pinwellWindowText(m_field, PinwellTextStyle::strong, PinwellPalette::grey950(), std::nullopt,
                      m_store);
    MonochromeTextField::applyEditorLook(m_field);
    m_field->setFixedHeight(54);
    PinwellLocalizedEditorAlignment::apply(m_field, std::nullopt, false, store);
    // The stored draft goes in before textChanged is connected, so opening the form does not count
    // as typing.
    m_field->setText(model.drafts().noteDraft());
    m_field->moveCursor(QTextCursor::End);
    column->addWidget(m_field);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    column->addLayout(m_rows);
    column->addStretch(1);

    connect(m_field, &NoteEditor::textChanged, this, &NoteForm::typed);
    // The completion is offered each key before the field handles it, and its answer tells the
    // field whether the key is used up.
    m_field->onKeyPress = [this](QKeyEvent* event) { return m_completion->handleKey(event); };
    m_field->onReturn = [this] { m_model.saveNoteDraft(); };
    m_field->onEditorFocused = [this] { m_model.panel().requestInteractionFocus(); };
    connect(&model.drafts(), &ComposerDrafts::noteDraftChanged, this, &NoteForm::followDraft);
    // The preview's wording depends on the reminder report and on the notification preference.
    // Neither is part of m_shownReading, so readNote() would see no difference; these signals
    // rebuild the rows directly.
    connect(&model.reminders(), &CueReminders::reminderReportChanged, this,
            &NoteForm::rebuildReminderRows);
    connect(&model.preferences(), &PinwellPreferences::systemNotificationsChanged, this,
            &NoteForm::rebuildReminderRows);
    connect(this, &NoteForm::noteRead, m_placeIcon, &InlinePlaceIcon::refresh);
    rebuildReminderRows();
}

NoteForm::~NoteForm()
{
    // The decorations are taken off while the editor still stands.
    delete m_placeIcon;
    // Left to the base class, the form's children would go in the order they were added, the field
    // first, though these two were built on a reference to it.
    delete m_completion;
}

// Every change of the text counts, also one made through the accessibility bus.
void NoteForm::typed()
{
    // The text also changes when followDraft() fills the field. It then matches the draft, so
    // nothing is written back and no pause starts.
    const QString text = m_field->text();
    if (text == m_model.drafts().noteDraft())
        return;
    // The draft can announce its change before setNoteDraft() returns, which runs followDraft().
    // The flag makes that call return at once; without it each key would be read immediately
    // instead of after the pause.
    m_typing = true;
    m_model.drafts().setNoteDraft(text);
    m_typing = false;
    m_readingPause->start(readingPauseFor(text.size()));
}

// `length` counts UTF-16 units, and the division drops fractions of a millisecond. At 5,500 the
// excess is 4,500, which adds 200 ms and gives 400 ms; at 19,000 the excess of 18,000 adds 800 ms,
// and from there on the limit of 1 s holds.
std::chrono::milliseconds NoteForm::readingPauseFor(qsizetype length)
{
    const qsizetype beyond = std::max<qsizetype>(0, length - NoteEditor::longNoteCharacters);
    const auto longer = std::chrono::milliseconds(beyond * 400 / 9000);
    return std::min(readingPause + longer, std::chrono::milliseconds(1000));
}

void NoteForm::followDraft()
{
    if (m_typing)
        return;
    // The field takes the new text before the reading, so that whoever hears noteRead finds field
    // and draft in step.
    m_field->setText(m_model.drafts().noteDraft());
    readNote();
}

void NoteForm::readNote()
{
    // A reading made early, by a changed draft or a press on a row, replaces the one still
    // waiting, so the same text is not read twice.
    m_readingPause->stop();
    // Before the first build m_shownReading is empty, which counts as different from any reading.
    if (std::pair(m_model.naturalLanguageReminder(), m_model.parseReminderText()) != m_shownReading)
        rebuildReminderRows();
    // Emitted even when the rows stay as they are, because the place named in the text may have
    // changed while the reminder did not.
    emit noteRead();
}

// Reached from a suggestion's click and from the callback handed to each question. The text is
// unchanged here, so noteRead is not emitted.
void NoteForm::acceptDate(const QDateTime& date)
{
    // An accepted time changes the reading without a change of the draft.
    m_model.setReminderDraftDate(date);
    rebuildReminderRows();
    // The row that took the click goes with the rebuild: the note keeps the keyboard, so Return
    // leaves it as before.
    if (isActiveWindow())
        m_field->setFocus(Qt::OtherFocusReason);
}

void NoteForm::setPopupsClearOf(const QWidget* area)
{
    // Kept for questions built later as well as passed to those shown now. The QPointer turns null
    // when the area is destroyed, so no later row is given a dangling pointer.
    m_popupsClearOf = area;
    for (QWidget* row : reminderRows())
        if (auto* question = qobject_cast<ReminderClarification*>(row))
            question->setPopupClearOf(area);
}

QList<QWidget*> NoteForm::reminderRows() const
{
    // Rows that were let go have already left the layout, so they are not listed even while they
    // wait for deletion.
    QList<QWidget*> rows;
    for (int i = 0; i < m_rows->count(); ++i)
        if (QWidget* widget = m_rows->itemAt(i)->widget())
            rows.append(widget);
    return rows;
}

// Empties the layout and fills it again from the current reading. A question in use is taken out
// of the layout but neither hidden nor deleted; clarification() asks it anew and puts it back, or
// it is let go at the end.
void NoteForm::rebuildReminderRows()
{
    // A question the person is answering stays, and asks what the new reading asks.
    ReminderClarification* inUse = nullptr;
    for (QWidget* row : reminderRows())
        if (auto* question = qobject_cast<ReminderClarification*>(row);
            question && question->isInUse())
            inUse = question;
    // The row that asked for this change may still be on the stack: let it go later.
    const auto letGo = [](QWidget* row) {
        if (auto* question = qobject_cast<ReminderClarification*>(row))
            question->withdraw();
        // Deletion waits for the event loop, so without hiding, the old row would still be seen
        // over the new ones.
        row->hide();
        row->deleteLater();
    };
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && widget != inUse)
            letGo(widget);
        // This frees the layout's item only; the widget belongs to its parent and is dealt with
        // above.
        delete item;
    }
    using Result = NaturalLanguageReminderResult;
    const Result reading = m_model.naturalLanguageReminder();
    const bool asksForTime = m_model.parseReminderText();
    // Remembered on each rebuild, whoever asked for it, so the next readNote() compares with what
    // is really on screen.
    m_shownReading = std::pair(reading, asksForTime);
    // The callbacks capture only the form, which is the parent of the questions, so a question
    // kept through a rebuild goes on working with those it was created with.
    ReminderClarification::Callbacks callbacks{
        [this](const QDateTime& date) { acceptDate(date); },
        [this] {
            // A press answers what the person sees typed: keys not yet read are read first.
            if (m_readingPause->isActive())
                readNote();
            m_model.panel().beginReminderInteraction();
            m_model.panel().requestInteractionFocus();
        },
        [this] { m_model.panel().endReminderInteraction(); }};
    auto clarification = [&](const QDateTime& day, std::optional<int> hour, int minute,
                             const QString& expression) {
        // Takes over the kept question and empties `inUse`, so that the check after the switch
        // does not let go a row that has just been asked again.
        ReminderClarification* row = std::exchange(inUse, nullptr);
        if (row)
            row->ask(day, hour, minute, expression, m_clock.now());
        else
            row = new ReminderClarification(m_store, day, hour, minute, expression,
                                            m_clock.timeZone(), m_clock.now(), callbacks, this);
        row->setPopupClearOf(m_popupsClearOf);
        // As wide as its words, on the leading side of the form's direction.
        m_rows->addWidget(row, 0, Qt::AlignLeading);
    };
    switch (reading.kind()) {
    case Result::Kind::reminder: {
        const auto& reminder = std::get<Result::Reminder>(reading.value);
        m_rows->addWidget(makeReminderPreview(reminder.note, reminder.date));
        break;
    }
    case Result::Kind::suggestion:
        m_rows->addWidget(makeSuggestion(std::get<Result::Suggestion>(reading.value).date));
        break;
    case Result::Kind::needsTime: {
        const auto& needs = std::get<Result::NeedsTime>(reading.value);
        // The day is known but no hour, so the hour is passed as absent and the minute as 0.
        clarification(needs.day, std::nullopt, 0, needs.expression);
        break;
    }
    case Result::Kind::needsMeridiem: {
        const auto& needs = std::get<Result::NeedsMeridiem>(reading.value);
        // Hour and minute are known here, and only the half of the day is still open.
        clarification(needs.day, needs.hour, needs.minute, QString());
        break;
    }
    case Result::Kind::plainNote:
    case Result::Kind::invalidReminderRequest:
        // Unless a time is asked for, neither kind shows a row. If it is, a plain note gets the
        // question alone, and a request that was not understood gets a line of text above it.
        if (!asksForTime)
            break;
        if (reading.kind() == Result::Kind::invalidReminderRequest) {
            auto* line = new QLabel(m_store.lookup(QStringLiteral(
                                        "Reminder time not understood. Choose a date and time.")),
                                    this);
            line->setTextFormat(Qt::PlainText);
            pinwellWindowText(line, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                              std::nullopt, m_store);
            m_rows->addWidget(line);
        }
        // The reading gives no day to start from, so the question starts from the present moment.
        clarification(m_clock.now(), std::nullopt, 0, QString());
        break;
    // A time already past shows no row, even when the note asks for a time.
    case Result::Kind::pastTime:
        break;
    }
    // Still set when no branch asked a question, for example when the note came to hold a complete
    // reminder while the question was being answered.
    if (inUse)
        letGo(inUse);
}

// A reminder's date as assistive technology reads it: the whole date and the short time.
QString NoteForm::spokenDate(const QDateTime& date) const
{
    // Converted to the form's time zone first, so the spoken hour agrees with the one shown in the
    // row.
    return localizedText(date.toTimeZone(m_clock.timeZone()), DateStyle::complete,
                         TimeStyle::shortened, m_store);
}

QWidget* NoteForm::makeReminderPreview(const QString& note, const QDateTime& date)
{
    // The line is one template in each language, which writes the day as it stands there.
    std::optional<QString> notice;
    QString shown = QStringLiteral("Scheduled · {0} · {1}");
    // The preference is checked first: with it off, the row says “Notifications off” whatever the
    // authorization report holds.
    if (!m_model.preferences().systemNotifications()) {
        notice = QStringLiteral("Notifications off");
        shown = QStringLiteral("Notifications off · {0} · {1}");
    } else if (m_model.reminders().reminderReport().authorizationAllowed == false) {
        notice = QStringLiteral("Allow notifications in Settings");
        shown = QStringLiteral("Allow notifications in Settings · {0} · {1}");
    }
    const auto [day, time] = reminderDayAndTime(date, m_clock.now(), m_clock.timeZone(), m_store);
    auto* line = iconLine(new QWidget(this), m_store.lookupFilled(shown, {day, time}), m_store);
    line->setObjectName(QStringLiteral("reminderPreview"));
    QString tooltip = m_store.lookupFilled(
        QStringLiteral("{0}. Times follow this computer’s local time. If you travel, the reminder "
                       "still happens at the same moment."),
        {reminderDateText(date, m_clock.timeZone(), m_store)});
    // `notice` is the bare phrase, looked up only here, while `shown` is the whole template for
    // the row. The tooltip then begins with, for example, “Notifications off. ”.
    if (notice)
        tooltip.prepend(m_store.lookup(*notice) + QStringLiteral(". "));
    setPlainToolTip(line, tooltip);
    line->setAccessibleName(m_store.lookupFilled(QStringLiteral("Reminder at {0}. Note: {1}"),
                                                 {spokenDate(date), note}));
    combineForAccessibility(line);
    return line;
}

QWidget* NoteForm::makeSuggestion(const QDateTime& date)
{
    const auto [day, time] = reminderDayAndTime(date, m_clock.now(), m_clock.timeZone(), m_store);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("reminderSuggestion"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    // The button has no text of its own; its icon and label are child widgets in a layout inside
    // it.
    iconLine(button, m_store.lookupFilled(QStringLiteral("Set reminder · {0} · {1}?"), {day, time}),
             m_store);
    // QPushButton takes its size hint from its own text and icon, not from a layout placed in it,
    // so the line's height is secured here.
    button->setMinimumHeight(16);
    setPlainToolTip(
        button, m_store.lookupFilled(
                    QStringLiteral(
                        "{0}, in this computer’s local time. Your cue can appear when you return "
                        "after this time."),
                    {reminderDateText(date, m_clock.timeZone(), m_store)}));
    button->setAccessibleName(
        m_store.lookupFilled(QStringLiteral("Set a reminder for {0}"), {spokenDate(date)}));
    connect(button, &QPushButton::clicked, this, [this, date] {
        // Keys not yet read may have changed the time: the person sees the new suggestion then.
        if (m_readingPause->isActive()) {
            // This may rebuild the rows and let this very button go. Its deletion waits for the
            // event loop, so the button and the captured `date` outlive the click.
            readNote();
            // A copy held for the rest of the block, since `now` points into it.
            const auto reading = m_model.naturalLanguageReminder();
            const auto* now =
                std::get_if<NaturalLanguageReminderResult::Suggestion>(&reading.value);
            // The click counts only if the fresh reading still suggests the same moment.
            if (!now || now->date != date)
                return;
        }
        acceptDate(date);
    });
    return button;
}

} // namespace pinwell
