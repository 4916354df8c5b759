/*
 * Shows one waiting cue as a card: a header, a scrollable body and a row of actions. The owner
 * feeds it through setInputs(), which compares the new cue with the last one and redraws the
 * header and the actions each time, but the body just when the cue or the busy state changed. User
 * input leaves through the callbacks in m_actions; the card does not change the cue itself. A
 * change to another cue can cross-fade, with a snapshot of the old body over the new one. The
 * custom time popup adds a hold, kept in m_held, whose begin and end callbacks must stay paired on
 * each way out: confirm, close, hide, another cue or destruction.
 */
#include "Pinwell/notch/ContextReminderView.h"

#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/details/ReminderDateLabel.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch/ChecklistStepButton.h"
#include "Pinwell/notch/CustomTimePopup.h"
#include "Pinwell/notch/DoLaterButton.h"
#include "Pinwell/notch/NotchGlyphButton.h"
#include "Pinwell/notch/NotchLabel.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/services/ReminderTexts.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace pinwell {

namespace {

QString tr_(const LanguageStore& language, const char* english)
{
    // Read as UTF-8 because some of the English keys hold characters outside ASCII, such as the
    // ellipsis in the custom time item.
    return language.lookup(QString::fromUtf8(english));
}

// A wrapping label no taller than `lines` lines.
QLabel* wrappedLabel(QWidget* parent, PinwellTextStyle style, double level, int lines,
                     const LanguageStore& language)
{
    QLabel* label = makeNotchLabel(parent, style, level, language);
    label->setWordWrap(true);
    // The limit follows the label's own font: with a line spacing of 16 and two lines it is 32
    // pixels, and text beyond that is cut off.
    label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * lines);
    // A wrapping label lays each paragraph out by its own script; the card's lines start at the
    // leading edge of the card whatever the script (a Latin note on an Arabic card starts at the
    // right).
    const bool rightToLeft = parent->layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute stops Qt from mirroring left and right a second time in a right-to-left
    // layout. The parent must have its direction before this runs, which is why rebuildContent()
    // sets it on the content first.
    label->setAlignment(Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
    return label;
}

QPushButton* textButton(QWidget* parent, double level, const LanguageStore& language)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFont(windowTextFont(PinwellTextStyle::metadata, std::nullopt, language));
    button->setCursor(Qt::PointingHandCursor);
    // The grey level becomes one number for all three channels, cut to a whole number: 0.54 * 255
    // = 137.7 gives rgb(137,137,137).
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(%1,%1,%1); border: none; "
                                         "background: transparent; padding: 2px 4px; }"
                                         "QPushButton:disabled { color: rgb(90,90,90); }")
                              .arg(int(level * 255)));
    // A click must not take the keyboard focus from the card, or its arrow and Return keys would
    // stop working.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void call(const std::function<void()>& action)
{
    // An action that was not supplied is skipped, so callers need no test of their own.
    if (action)
        action();
}

// The content that is leaving during a cross-fade, drawn from a snapshot.
class FadingSnapshot : public QWidget {
public:
    FadingSnapshot(QPixmap snapshot, QWidget* parent) : QWidget(parent), m_snapshot(snapshot)
    {
        // The snapshot lies on top of the new content during the fade; clicks pass through to the
        // live widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_snapshot);
    }

private:
    QPixmap m_snapshot;
    qreal m_opacity = 1;
};

} // namespace

ContextReminderView::ContextReminderView(const LanguageStore& language, Actions actions,
                                         QWidget* parent)
    : QWidget(parent), m_language(language), m_actions(std::move(actions))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    // A pill has no camera housing to keep clear: the header only needs room from the top edge.
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(9);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    // Created without a parent; the card becomes its parent when the header layout joins the
    // column.
    auto* bell = new HugeiconView(Hugeicon::notifications, HugeiconSize::navigation);
    bell->setColor(notchGrey(0.6));
    m_status = makeNotchLabel(this, PinwellTextStyle::metadataMedium, 0.6, m_language);
    m_previous = notchGlyphButton(m_language, Hugeicon::previousCue, 24, true, this);
    m_counter = makeNotchLabel(this, PinwellTextStyle::metadata, 0.6, m_language);
    m_next = notchGlyphButton(m_language, Hugeicon::nextCue, 24, true, this);
    m_placeIconSlot = new QHBoxLayout;
    m_placeIconSlot->setContentsMargins(0, 0, 0, 0);
    m_place = makeNotchLabel(this, PinwellTextStyle::metadata, 0.54, m_language);
    m_place->setMaximumWidth(260);
    header->addWidget(bell);
    header->addWidget(m_status);
    header->addStretch();
    header->addWidget(m_previous);
    header->addWidget(m_counter);
    header->addWidget(m_next);
    header->addLayout(m_placeIconSlot);
    header->addWidget(m_place);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars hidden, content taller than the area can still be scrolled with the wheel.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card's content sits on the pill's own dark surface.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                           "{ background: transparent; }"));

    auto* actionsRow = new QHBoxLayout;
    actionsRow->setSpacing(9);
    m_done = new PinwellButton(language, QStringLiteral("Done"), PinwellPrimaryButtonStyle{}, this);
    m_done->setLeadingIcon(Hugeicon::confirmed);
    m_later = new DoLaterButton(this);
    auto* menu = new QMenu(m_later);
    applyPinwellMenuStyle(menu, language);
    for (ReminderSnoozeOption option :
         {ReminderSnoozeOption::tenMinutes, ReminderSnoozeOption::thirtyMinutes,
          ReminderSnoozeOption::oneHour, ReminderSnoozeOption::tomorrowMorning}) {
        QAction* action = menu->addAction(QString());
        // The option is stored as the action's data, and the text stays empty until the menu
        // opens. The custom time item and the separator carry no data, which is how the handler
        // below tells them apart.
        action->setData(int(option));
        connect(action, &QAction::triggered, this, [this, option] {
            if (m_actions.onSnooze)
                m_actions.onSnooze(option);
        });
    }
    menu->addSeparator();
    QAction* custom = menu->addAction(QString());
    connect(custom, &QAction::triggered, this, &ContextReminderView::openCustomTime);
    // Direction and texts are set at each opening, so a language change needs no work on the menu.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, custom] {
        menu->setLayoutDirection(m_language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        for (QAction* a : menu->actions())
            if (a->data().isValid())
                a->setText(localizedLabel(ReminderSnoozeOption(a->data().toInt()), m_language));
        custom->setText(tr_(m_language, "Custom Time…"));
    });
    // Opened with popup(), never through the button's own menu: that one runs a nested event
    // loop, in which the program's coroutines would resume.
    connect(m_later, &QAbstractButton::clicked, this,
            [this, menu] { menu->popup(m_later->mapToGlobal(QPoint(0, m_later->height()))); });
    m_openPage = textButton(this, 0.6, m_language);
    m_details = textButton(this, 0.54, m_language);
    actionsRow->addWidget(m_done);
    actionsRow->addWidget(m_later);
    actionsRow->addStretch();
    actionsRow->addWidget(m_openPage);
    actionsRow->addWidget(m_details);

    column->addLayout(header);
    column->addWidget(m_scroll, 1);
    column->addLayout(actionsRow);

    connect(m_previous, &QAbstractButton::clicked, this, [this] { call(m_actions.onPrevious); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { call(m_actions.onNext); });
    connect(m_done, &QAbstractButton::clicked, this, [this] { call(m_actions.onDone); });
    connect(m_openPage, &QAbstractButton::clicked, this, [this] { call(m_actions.onOpenPage); });
    connect(m_details, &QAbstractButton::clicked, this, [this] { call(m_actions.onDetails); });
    // Before the first setInputs() there is no cue to draw, so a language change is ignored until
    // then.
    connect(&language, &LanguageStore::selectionChanged, this, [this] {
        if (m_hasInputs)
            rebuild();
    });
}

ContextReminderView::~ContextReminderView()
{
    // The popup is a child and goes with the card; its closing must not reach back here.
    m_destroying = true;
    // Ends a hold that is still open; the popup's close callback returns early from now on and
    // would not do it.
    releaseHold();
}

QString ContextReminderView::counterText(int position, int count, const LanguageStore& language)
{
    // Looked up as one template, then filled with the language's own digits.
    QString text = language.lookup(QStringLiteral("{0} of {1}"));
    // The position counts from 0 and is shown from 1: position 0 with a count of 3 reads "1 of 3".
    text.replace(QStringLiteral("{0}"), localizedDigits(position + 1, 1, language));
    text.replace(QStringLiteral("{1}"), localizedDigits(count, 1, language));
    return text;
}

QString ContextReminderView::placeLabel(const Continuation& cue, const ContextMatch& match,
                                        const LanguageStore& language)
{
    const PinwellContext& place = cue.context;
    // The label claims no more than the match supports. With the window title "Budget" and the
    // application "Notes", a window or exact match gives "Budget", while an application match
    // gives "In Notes" and leaves the title out. Missing and empty names fall through to a general
    // phrase.
    switch (match.confidence) {
    case ContextMatch::Confidence::window:
    case ContextMatch::Confidence::exactResource:
        if (place.windowTitle && !place.windowTitle->isEmpty())
            return *place.windowTitle;
        if (place.applicationName && !place.applicationName->isEmpty())
            return *place.applicationName;
        return tr_(language, "This place");
    case ContextMatch::Confidence::application:
        if (place.applicationName && !place.applicationName->isEmpty())
            return QStringLiteral("In ") + *place.applicationName;
        return tr_(language, "Application match");
    case ContextMatch::Confidence::none:
        break;
    }
    return tr_(language, "This place");
}

QString ContextReminderView::statusText() const
{
    return m_status->text();
}

QString ContextReminderView::shownCounter() const
{
    // isVisibleTo() asks whether the counter would show if the card did, so the answer also holds
    // while the card itself is hidden.
    return m_counter->isVisibleTo(this) ? m_counter->text() : QString();
}

QStringList ContextReminderView::contentTexts() const
{
    QStringList texts;
    if (!m_content)
        return texts;
    // The step rows sit in a nested layout but have the content widget as parent, so this search
    // finds them too. Children come in the order they were created, which rebuildContent() keeps
    // the same as top to bottom.
    for (QWidget* child : m_content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        if (auto* label = qobject_cast<QLabel*>(child))
            texts << label->text();
        else if (auto* step = qobject_cast<ChecklistStepButton*>(child))
            texts << step->shownText();
    }
    return texts;
}

QString ContextReminderView::reminderLineToolTip() const
{
    if (!m_content)
        return {};
    // rebuildContent() gives this name to the reminder line of a note; for other cues nothing is
    // found and the tooltip is empty.
    auto* line = m_content->findChild<QLabel*>(QStringLiteral("reminderLine"));
    return line ? line->toolTip() : QString();
}

void ContextReminderView::setInputs(const Inputs& inputs)
{
    // Identity goes by id: an edited cue with the same id is not another cue, so it keeps its
    // place icon and any open popup and does not fade.
    const bool anotherCue = m_hasInputs && inputs.continuation.id != m_inputs.continuation.id;
    // The popup was opened for the cue that is leaving, and a time confirmed in it must not snooze
    // the next one.
    if (anotherCue)
        closeCustomTime();
    // A change of position, count or match alone leaves the body as it is, for example when a
    // second cue starts waiting behind this one.
    const bool bodyChanged = !m_hasInputs || !(inputs.continuation == m_inputs.continuation) ||
                             inputs.isBusy != m_inputs.isBusy;
    if (!m_hasInputs || anotherCue) {
        // The icon is made once for each cue shown, by the owner's factory, which may also return
        // none.
        delete m_placeIcon;
        if (m_actions.makePlaceIcon) {
            m_placeIcon = m_actions.makePlaceIcon(inputs.continuation, this);
            if (m_placeIcon)
                m_placeIconSlot->addWidget(m_placeIcon);
        }
    }
    // The snapshot of the leaving cue is taken before its content goes.
    if (anotherCue && isVisible() && !reducesMotion())
        startFade();
    // Replaced only now, since the comparisons above need the previous inputs.
    m_inputs = inputs;
    m_hasInputs = true;
    // The header comes first because it sets the card's layout direction, which rebuildContent()
    // copies to the new content.
    rebuildHeader();
    if (bodyChanged)
        rebuildContent();
    rebuildActions();
}

void ContextReminderView::rebuild()
{
    rebuildHeader();
    rebuildContent();
    rebuildActions();
}

void ContextReminderView::rebuildHeader()
{
    const Continuation& cue = m_inputs.continuation;
    const bool busy = m_inputs.isBusy;
    // From two cues on, the arrows and the counter take the room of the place icon and name; a
    // single cue shows the place instead.
    const bool several = m_inputs.count >= 2;
    setLayoutDirection(m_language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_status->setText(reminderStatusText(cue, QDateTime::currentDateTimeUtc(), m_language)
                          .value_or(tr_(m_language, "You left something here.")));
    m_previous->setVisible(several);
    m_counter->setVisible(several);
    m_next->setVisible(several);
    if (m_placeIcon)
        m_placeIcon->setVisible(!several);
    m_place->setVisible(!several);
    // At position 0 of 3 only the next arrow works, at position 2 only the previous one. Both are
    // locked while the custom time popup is up, so opening and closing it must call this method
    // again.
    m_previous->setEnabled(m_inputs.position > 0 && !busy && !showsCustomTime());
    m_next->setEnabled(m_inputs.position < m_inputs.count - 1 && !busy && !showsCustomTime());
    m_previous->setAccessibleName(tr_(m_language, "Previous cue"));
    m_next->setAccessibleName(tr_(m_language, "Next cue"));
    m_counter->setText(counterText(m_inputs.position, m_inputs.count, m_language));
    m_counter->setAccessibleName(tr_(m_language, "Cue") + u' ' + m_counter->text());
    const QString place = placeLabel(cue, m_inputs.match, m_language);
    // Elided to the label's maximum width rather than its present one, which the layout may not
    // have settled yet. The tooltip carries the full text.
    m_place->setText(
        QFontMetrics(m_place->font()).elidedText(place, Qt::ElideRight, m_place->maximumWidth()));
    setPlainToolTip(m_place, place);
}

void ContextReminderView::rebuildContent()
{
    const Continuation& cue = m_inputs.continuation;
    // The body is built whole, apart from the card, and swapped in at the end, so no half-filled
    // content is shown. The scroll area then owns it.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    content->setLayoutDirection(layoutDirection());
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(9);

    QLabel* summary = wrappedLabel(content, PinwellTextStyle::strong, 0.95, 2, m_language);
    // A link shows its address, laid out for the language's text form; other payloads give their
    // own summary.
    const auto* link = cue.payload.as<ContinuationPayload::Link>();
    summary->setText(link ? laidOutAddress(link->url, m_language.textForm())
                          : cue.payload.summary(m_language));
    stack->addWidget(summary);

    if (cue.type() == AttachmentType::note && cue.noteReminderAt) {
        QLabel* line = makeNotchLabel(content, PinwellTextStyle::metadata, 0.6, m_language);
        line->setObjectName(QStringLiteral("reminderLine"));
        // One zone serves both the line and its tooltip, so the two cannot disagree about the day
        // or hour.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        line->setText(reminderDateLabel(*cue.noteReminderAt, QDateTime::currentDateTimeUtc(), zone,
                                        m_language));
        setPlainToolTip(line, reminderDateText(*cue.noteReminderAt, zone, m_language));
        stack->addWidget(line);
    }
    if (const std::optional<QString> attachments = cue.extraAttachmentsLabel(m_language)) {
        QLabel* label = makeNotchLabel(content, PinwellTextStyle::metadata, 0.6, m_language);
        label->setText(*attachments);
        stack->addWidget(label);
        // The file message belongs to the attachments line and appears only beneath it; a message
        // of nothing but spaces is left out.
        if (cue.fileMessage && !cue.fileMessage->trimmed().isEmpty()) {
            QLabel* message = wrappedLabel(content, PinwellTextStyle::metadata, 0.6, 2, m_language);
            message->setText(*cue.fileMessage);
            stack->addWidget(message);
        }
    }
    if (const std::optional<QString> message = cue.trimmedLinkMessage()) {
        QLabel* label = makeNotchLabel(content, PinwellTextStyle::metadata, 0.6, m_language);
        label->setWordWrap(true);
        label->setText(*message);
        stack->addWidget(label);
    }
    if (const auto* list = cue.payload.as<ContinuationPayload::Checklist>()) {
        // The steps sit closer together than the card's parts.
        auto* steps = new QVBoxLayout;
        steps->setSpacing(4);
        stack->addLayout(steps);
        // At most three steps are shown: a list of five gives its first three, and a shorter or
        // empty list gives what it has.
        for (const ChecklistItem& step : list->items.mid(0, 3)) {
            // Both handlers keep the id rather than a position, so they still name the right step
            // if the list is reordered.
            const QUuid id = step.id;
            auto* row = new ChecklistStepButton(
                m_language, step,
                [this, id] {
                    if (m_actions.onToggleChecklistSkip)
                        m_actions.onToggleChecklistSkip(id);
                },
                content);
            // The rows take the busy state only when built, which is why setInputs() rebuilds the
            // body when isBusy changes.
            row->setEnabled(!m_inputs.isBusy);
            connect(row, &QAbstractButton::clicked, this, [this, id] {
                if (m_actions.onToggleChecklistItem)
                    m_actions.onToggleChecklistItem(id);
            });
            steps->addWidget(row);
        }
    }
    // Takes up the spare height, so a short body stays at the top.
    stack->addStretch();
    m_content = content;
    m_scroll->setWidget(content); // the previous content goes
    // New content joins a running fade at its present opacity. After startFade() that is 0; a
    // rebuild halfway through, such as one for a busy change, starts at 0.5 instead of flashing up
    // at full strength.
    if (m_fade && m_fade->state() == QAbstractAnimation::Running) {
        auto* effect = new QGraphicsOpacityEffect(content);
        effect->setOpacity(m_fade->currentValue().toReal());
        content->setGraphicsEffect(effect);
    }
}

void ContextReminderView::rebuildActions()
{
    const bool busy = m_inputs.isBusy;
    const bool several = m_inputs.count >= 2;
    m_done->setAccessibleName(tr_(m_language, "Done"));
    // The spoken description follows the count, since Done leads to the next cue when two or more
    // wait and closes the pill when this is the last.
    m_done->setAccessibleDescription(
        several ? tr_(m_language, "Marks this cue complete and shows the next waiting cue")
                : tr_(m_language, "Marks this cue complete and retracts Pinwell"));
    m_done->setEnabled(!busy);
    m_later->setText(tr_(m_language, "Do Later"));
    m_later->setAccessibleName(tr_(m_language, "Do Later"));
    m_later->setAccessibleDescription(tr_(m_language, "Choose when this cue should return"));
    m_later->setEnabled(!busy);
    // The text may have changed length with the language, so the layout has to ask for the
    // button's size again.
    m_later->updateGeometry();
    m_openPage->setText(tr_(m_language, "Open page"));
    m_openPage->setAccessibleName(m_openPage->text());
    // Shown only for a cue that yields a page address.
    m_openPage->setVisible(CueContentAccessService::pageURL(m_inputs.continuation).has_value());
    m_openPage->setEnabled(!busy);
    m_details->setText(tr_(m_language, "Details"));
    m_details->setAccessibleName(m_details->text());
}

bool ContextReminderView::reducesMotion() const
{
    // A value set on the card wins over the system's setting.
    return m_reduceMotion.value_or(systemReducesMotion());
}

bool ContextReminderView::isFading() const
{
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void ContextReminderView::startFade()
{
    // The leaving content is drawn from a snapshot over the scroll area while the new content
    // comes in underneath: one animation drives both opacities.
    delete m_fadingOut;
    // Grabs the viewport, so only the visible part of the old body is kept, at its present scroll
    // position. This has to happen before rebuildContent() deletes that body.
    auto* snapshot = new FadingSnapshot(m_scroll->viewport()->grab(), this);
    snapshot->setGeometry(m_scroll->geometry());
    snapshot->show();
    snapshot->raise();
    m_fadingOut = snapshot;
    // The animation is made once and used again for later fades; its handlers read the current
    // snapshot and content through the members.
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(fadeMilliseconds);
        m_fade->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            // The two opacities add up to 1: at t = 0.25 the old content is at 0.75 and the new at
            // 0.25.
            const qreal t = value.toReal();
            if (auto* leaving = static_cast<FadingSnapshot*>(m_fadingOut))
                leaving->setOpacity(1 - t);
            if (m_content)
                if (auto* effect =
                        qobject_cast<QGraphicsOpacityEffect*>(m_content->graphicsEffect()))
                    effect->setOpacity(t);
        });
        connect(m_fade, &QVariantAnimation::finished, this, [this] {
            // The member is cleared before the snapshot is deleted, so nothing can reach it
            // halfway through its destruction.
            delete std::exchange(m_fadingOut, nullptr);
            // Dropping the effect lets the content paint directly again instead of through an
            // offscreen image.
            if (m_content)
                m_content->setGraphicsEffect(nullptr);
        });
    }
    // Stopping a fade midway does not emit finished, so the snapshot just stored is not deleted by
    // the old run.
    m_fade->stop();
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();
}

void ContextReminderView::resizeEvent(QResizeEvent* event)
{
    // The snapshot is in no layout, so it has to follow the scroll area by hand.
    QWidget::resizeEvent(event);
    if (m_fadingOut)
        m_fadingOut->setGeometry(m_scroll->geometry());
}

void ContextReminderView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The card is the pill's keyboard target while it shows: arrows step, Return is Done.
    setFocus();
}

void ContextReminderView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A card that goes off screen lets the pill close again.
    closeCustomTime();
}

void ContextReminderView::keyPressEvent(QKeyEvent* event)
{
    // Keys with a modifier go to the base class. The keypad flag is let through because Enter on
    // the number pad carries it.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        // The key is used up even when the arrow is hidden or disabled. Going through click()
        // gives keys and mouse the same path to the action.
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
    // The hold begins before the popup exists and only once, so choosing the item again while the
    // popup is up does not begin a second one.
    if (!m_held) {
        m_held = true;
        call(m_actions.beginCustomTimeInteraction);
    }
    // The first opening proposes one hour from now; later ones start from the time confirmed last.
    if (!m_customTime.isValid())
        m_customTime = QDateTime::currentDateTimeUtc().addSecs(3600);
    // A kept time may have passed, so it is raised to at least a minute ahead: 10:00 reopened at
    // 10:30 becomes 10:31.
    m_customTime = std::max(m_customTime, QDateTime::currentDateTimeUtc().addSecs(60));
    if (!m_customTimePopup) {
        auto* popup = new CustomTimePopup(
            m_language, m_customTime, [this](QDateTime moment) { confirmCustomTime(moment); },
            [this] {
                if (m_destroying)
                    return;
                // Cleared before the header is rebuilt, so that the arrows come back and the next
                // opening makes a new popup.
                m_customTimePopup = nullptr;
                releaseHold();
                rebuildHeader();
            },
            this);
        m_customTimePopup = popup;
        // The size must be settled first, because popupPosition() works from it.
        popup->adjustSize();
        popup->move(popupPosition(popup->size()));
        popup->show();
    }
    // Locks the previous and next arrows while the popup is up.
    rebuildHeader();
}

QPoint ContextReminderView::popupPosition(const QSize& size) const
{
    // Above Do Later when the screen has room there, else below it (a pill at the top edge);
    // always within the screen.
    const QPoint anchor = m_later->mapToGlobal(QPoint(0, 0));
    const QScreen* screen = m_later->screen();
    // With no screen the area is the popup's own rectangle at the anchor, so the limits below
    // place it exactly there.
    const QRect area = screen ? screen->availableGeometry() : QRect(anchor, size);
    // With the button at y = 40 and a popup 200 high, the origin would be -160; on a screen
    // starting at 0 it then moves below the button.
    QPoint origin(anchor.x(), anchor.y() - size.height());
    if (origin.y() < area.top())
        origin.setY(anchor.y() + m_later->height());
    // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide from 0, a
    // popup 300 wide may start at 1620 at most. The inner max keeps the upper limit from falling
    // under the lower one, which std::clamp forbids; a popup wider than the screen starts at its
    // left edge.
    origin.setX(std::clamp(origin.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - size.width())));
    origin.setY(std::clamp(origin.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - size.height())));
    return origin;
}

void ContextReminderView::closeCustomTime()
{
    if (m_customTimePopup)
        m_customTimePopup->close();
    // Also called directly, since there may be a hold without a popup; if the close callback has
    // already ended it, this does nothing.
    releaseHold();
}

void ContextReminderView::confirmCustomTime(const QDateTime& moment)
{
    m_customTime = moment;
    // The snooze is reported while the hold still stands, and the popup and hold end after it.
    if (m_actions.onCustomSnooze)
        m_actions.onCustomSnooze(moment);
    closeCustomTime();
}

void ContextReminderView::releaseHold()
{
    // The flag is cleared before the callback runs, so a nested call returns here and each begin
    // gets exactly one end.
    if (!std::exchange(m_held, false))
        return;
    call(m_actions.endCustomTimeInteraction);
}

} // namespace pinwell
