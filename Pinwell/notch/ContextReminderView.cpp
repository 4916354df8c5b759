#include "Pinwell/notch/ContextReminderView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/services/ReminderTexts.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinwell {

namespace {

QString tr_(const char* english)
{
    return LanguageStore::localized(QString::fromUtf8(english));
}

QLabel* plainLabel(QWidget* parent, PinwellTextStyle style, double grey)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(windowTextFont(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(grey, grey, grey));
    label->setPalette(palette);
    return label;
}

QPushButton* plainButton(QWidget* parent, double grey)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFont(windowTextFont(PinwellTextStyle::metadata));
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(%1,%1,%1); border: none; "
                                         "background: transparent; padding: 2px 4px; }"
                                         "QPushButton:disabled { color: rgb(90,90,90); }")
                              .arg(int(grey * 255)));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The small popup that picks a moment for "Custom Time…".
class CustomTimePopup : public QWidget {
public:
    CustomTimePopup(const QDateTime& initial, std::function<void(QDateTime)> confirm,
                    std::function<void()> closed, QWidget* anchor)
        : QWidget(anchor, Qt::Popup), m_closed(std::move(closed))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setAccessibleName(tr_("Choose a return time"));
        setStyleSheet(QStringLiteral("background: black; color: white;"));
        auto* layout = new QVBoxLayout(this);
        auto* title = plainLabel(this, PinwellTextStyle::metadataMedium, 0.95);
        title->setText(tr_("Choose a return time"));
        auto* edit = new QDateTimeEdit(initial.toLocalTime(), this);
        edit->setLocale(LanguageStore::shared().locale());
        edit->setCalendarPopup(true);
        edit->setAccessibleName(tr_("Choose a return time"));
        auto* buttons = new QHBoxLayout;
        auto* cancel = new QPushButton(tr_("Cancel"), this);
        auto* ok = new QPushButton(tr_("Do Later"), this);
        ok->setDefault(true);
        buttons->addStretch();
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        layout->addWidget(title);
        layout->addWidget(edit);
        layout->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
        connect(ok, &QPushButton::clicked, this, [this, edit, confirm] {
            const QDateTime moment = edit->dateTime().toUTC();
            close();
            confirm(moment);
        });
    }
    ~CustomTimePopup() override
    {
        if (m_closed)
            std::exchange(m_closed, {})();
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        if (m_closed)
            std::exchange(m_closed, {})();
    }

private:
    std::function<void()> m_closed;
};

} // namespace

ContextReminderView::ContextReminderView(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_status = plainLabel(this, PinwellTextStyle::metadataMedium, 0.6);
    m_previous = plainButton(this, 0.6);
    m_previous->setText(QStringLiteral("‹"));
    m_counter = plainLabel(this, PinwellTextStyle::metadata, 0.6);
    m_next = plainButton(this, 0.6);
    m_next->setText(QStringLiteral("›"));
    m_place = plainLabel(this, PinwellTextStyle::metadata, 0.54);
    header->addWidget(m_status);
    header->addStretch();
    header->addWidget(m_previous);
    header->addWidget(m_counter);
    header->addWidget(m_next);
    header->addWidget(m_place);

    m_summary = plainLabel(this, PinwellTextStyle::strong, 0.95);
    m_summary->setWordWrap(true);
    m_detail = plainLabel(this, PinwellTextStyle::metadata, 0.6);
    m_detail->setWordWrap(true);
    m_checklist = new QVBoxLayout;
    m_checklist->setSpacing(4);

    auto* actionsRow = new QHBoxLayout;
    actionsRow->setSpacing(9);
    m_done = new PinwellButton(QString(), PinwellPrimaryButtonStyle{}, this);
    m_later = plainButton(this, 0.95);
    auto* menu = new QMenu(m_later);
    for (ReminderSnoozeOption option :
         {ReminderSnoozeOption::tenMinutes, ReminderSnoozeOption::thirtyMinutes,
          ReminderSnoozeOption::oneHour, ReminderSnoozeOption::tomorrowMorning}) {
        QAction* action = menu->addAction(QString());
        action->setData(int(option));
        connect(action, &QAction::triggered, this, [this, option] {
            if (m_actions.onSnooze)
                m_actions.onSnooze(option);
        });
    }
    menu->addSeparator();
    QAction* custom = menu->addAction(QString());
    connect(custom, &QAction::triggered, this, &ContextReminderView::openCustomTime);
    connect(menu, &QMenu::aboutToShow, this, [menu, custom] {
        for (QAction* a : menu->actions())
            if (a->data().isValid())
                a->setText(localizedLabel(ReminderSnoozeOption(a->data().toInt())));
        custom->setText(tr_("Custom Time…"));
    });
    m_later->setMenu(menu);
    m_details = plainButton(this, 0.54);
    actionsRow->addWidget(m_done);
    actionsRow->addWidget(m_later);
    actionsRow->addStretch();
    actionsRow->addWidget(m_details);

    column->addLayout(header);
    column->addWidget(m_summary);
    column->addWidget(m_detail);
    column->addLayout(m_checklist);
    column->addStretch();
    column->addLayout(actionsRow);

    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (m_actions.onPrevious)
            m_actions.onPrevious();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_actions.onNext)
            m_actions.onNext();
    });
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (m_actions.onDone)
            m_actions.onDone();
    });
    connect(m_details, &QPushButton::clicked, this, [this] {
        if (m_actions.onDetails)
            m_actions.onDetails();
    });
    connect(&LanguageStore::shared(), &LanguageStore::selectionChanged, this,
            &ContextReminderView::rebuild);
}

ContextReminderView::~ContextReminderView()
{
    // The popup is a child and goes with the card; its closing must not reach back here.
    m_destroying = true;
    releaseHold();
}

QString ContextReminderView::counterText(int position, int count)
{
    // Looked up as one template, then filled with the language's own digits.
    QString text = LanguageStore::localized(QStringLiteral("{0} of {1}"));
    text.replace(QStringLiteral("{0}"), localizedDigits(position + 1));
    text.replace(QStringLiteral("{1}"), localizedDigits(count));
    return text;
}

QString ContextReminderView::placeLabel(const Continuation& cue, const ContextMatch& match)
{
    const PinwellContext& place = cue.context;
    switch (match.confidence) {
    case ContextMatch::Confidence::window:
    case ContextMatch::Confidence::exactResource:
        if (place.windowTitle && !place.windowTitle->isEmpty())
            return *place.windowTitle;
        if (place.applicationName && !place.applicationName->isEmpty())
            return *place.applicationName;
        return tr_("This place");
    case ContextMatch::Confidence::application:
        if (place.applicationName && !place.applicationName->isEmpty())
            return QStringLiteral("In ") + *place.applicationName;
        return tr_("Application match");
    case ContextMatch::Confidence::none:
        break;
    }
    return tr_("This place");
}

QString ContextReminderView::statusText() const
{
    return m_status->text();
}

QString ContextReminderView::shownCounter() const
{
    return m_counter->isVisibleTo(this) ? m_counter->text() : QString();
}

void ContextReminderView::setInputs(const Inputs& inputs)
{
    if (m_hasInputs && inputs.continuation.id != m_inputs.continuation.id)
        closeCustomTime();
    m_inputs = inputs;
    m_hasInputs = true;
    rebuild();
}

void ContextReminderView::rebuild()
{
    const Continuation& cue = m_inputs.continuation;
    const bool busy = m_inputs.isBusy;
    const bool several = m_inputs.count >= 2;
    m_status->setText(reminderStatusText(cue, QDateTime::currentDateTimeUtc())
                          .value_or(tr_("You left something here.")));
    m_previous->setVisible(several);
    m_counter->setVisible(several);
    m_next->setVisible(several);
    m_place->setVisible(!several);
    m_previous->setEnabled(m_inputs.position > 0 && !busy && !showsCustomTime());
    m_next->setEnabled(m_inputs.position < m_inputs.count - 1 && !busy && !showsCustomTime());
    m_previous->setAccessibleName(tr_("Previous cue"));
    m_next->setAccessibleName(tr_("Next cue"));
    m_counter->setText(counterText(m_inputs.position, m_inputs.count));
    m_counter->setAccessibleName(tr_("Cue") + u' ' + m_counter->text());
    m_place->setText(placeLabel(cue, m_inputs.match));

    m_summary->setText(cue.payload.summary());
    QStringList details;
    if (auto label = cue.extraAttachmentsLabel())
        details << *label;
    m_detail->setText(details.join(u'\n'));
    m_detail->setVisible(!details.isEmpty());

    while (QLayoutItem* item = m_checklist->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (const auto* list = std::get_if<ContinuationPayload::Checklist>(&cue.payload.value)) {
        for (const ChecklistItem& step : list->items.mid(0, 3)) {
            const bool skipped = step.skipped.value_or(false);
            auto* row = plainButton(this, step.isComplete ? 0.54 : 0.6);
            QString text =
                (step.isComplete ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + step.text;
            if (skipped)
                text += QStringLiteral(" — ") + tr_("Not needed this time");
            row->setText(text);
            QFont font = row->font();
            font.setStrikeOut(step.isComplete || skipped);
            row->setFont(font);
            row->setEnabled(!busy);
            row->setAccessibleName(step.text + QStringLiteral(", ") +
                                   (skipped           ? tr_("Not needed this time")
                                    : step.isComplete ? tr_("Complete")
                                                      : tr_("Not complete")));
            const QUuid id = step.id;
            connect(row, &QPushButton::clicked, this, [this, id] {
                if (m_actions.onToggleChecklistItem)
                    m_actions.onToggleChecklistItem(id);
            });
            m_checklist->addWidget(row);
        }
    }

    m_done->setText(tr_("Done"));
    m_done->setAccessibleName(tr_("Done"));
    m_done->setAccessibleDescription(
        several ? tr_("Marks this cue complete and shows the next waiting cue")
                : tr_("Marks this cue complete and retracts Pinwell"));
    m_done->setEnabled(!busy);
    m_later->setText(QStringLiteral("🕒 ") + tr_("Do Later"));
    m_later->setAccessibleName(tr_("Do Later"));
    m_later->setAccessibleDescription(tr_("Choose when this cue should return"));
    m_later->setEnabled(!busy);
    m_details->setText(tr_("Details"));
    setLayoutDirection(LanguageStore::shared().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

void ContextReminderView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        if (!m_previous->isHidden() && m_previous->isEnabled())
            m_previous->click();
        return;
    case Qt::Key_Right:
        if (!m_next->isHidden() && m_next->isEnabled())
            m_next->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_done->isEnabled())
            m_done->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ContextReminderView::openCustomTime()
{
    if (!m_held) {
        m_held = true;
        if (m_actions.beginCustomTimeInteraction)
            m_actions.beginCustomTimeInteraction();
    }
    const QDateTime soonest = QDateTime::currentDateTimeUtc().addSecs(60);
    if (!m_customTime.isValid())
        m_customTime = QDateTime::currentDateTimeUtc().addSecs(3600);
    m_customTime = std::max(m_customTime, soonest);
    if (!m_customTimePopup) {
        auto* popup = new CustomTimePopup(
            m_customTime, [this](QDateTime moment) { confirmCustomTime(moment); },
            [this] {
                if (m_destroying)
                    return;
                m_customTimePopup = nullptr;
                releaseHold();
                rebuild();
            },
            this);
        m_customTimePopup = popup;
        popup->adjustSize();
        popup->move(m_later->mapToGlobal(QPoint(0, -popup->height())));
        popup->show();
    }
    rebuild();
}

void ContextReminderView::closeCustomTime()
{
    if (m_customTimePopup)
        m_customTimePopup->close();
    releaseHold();
}

void ContextReminderView::confirmCustomTime(const QDateTime& moment)
{
    m_customTime = moment;
    if (m_actions.onCustomSnooze)
        m_actions.onCustomSnooze(moment);
    closeCustomTime();
}

void ContextReminderView::releaseHold()
{
    if (!std::exchange(m_held, false))
        return;
    if (m_actions.endCustomTimeInteraction)
        m_actions.endCustomTimeInteraction();
}

} // namespace pinwell
