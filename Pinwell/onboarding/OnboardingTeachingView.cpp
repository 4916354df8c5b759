/*
 * Plays the teaching demo on a fixed-size stage whose content is rebuilt from the model. Clicks
 * call the model, its signals come back to showStage and showStepLine, and the new content
 * replaces the old. Entering the leaving phase starts a chain of two timers: the first tucks the
 * cue title away, the second tells the model that the cue has returned. Hiding the view stops the
 * chain, and showing it again in that phase restarts it from the beginning.
 */
#include "Pinwell/onboarding/OnboardingTeachingView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/onboarding/OnboardingCard.h"
#include "Pinwell/onboarding/OnboardingDemoButton.h"
#include "Pinwell/onboarding/OnboardingFade.h"
#include "Pinwell/onboarding/OnboardingMockNotch.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/CanonicalPeekImage.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pinwell {

namespace {

using Phase = OnboardingTeachingModel::Phase;
using Destination = OnboardingTeachingModel::Destination;

// Kept as the lookup key; each place that shows the title translates it while building its
// content, which is why a language change must rebuild the stage.
const QString cueTitleText = QStringLiteral("Finish pricing section");
constexpr QSize stageSize{440, 214};
constexpr std::array<AttachmentType, 4> kinds{AttachmentType::note, AttachmentType::checklist,
                                              AttachmentType::link, AttachmentType::file};

QString kindName(AttachmentType kind)
{
    // Capitalises only the first letter, so "note" would become "Note"; an empty raw value stays
    // empty.
    const QString raw = rawValue(kind);
    return raw.left(1).toUpper() + raw.mid(1);
}

QLabel* plainLabel(const LanguageStore& language, PinwellTextStyle style, const QColor& color,
                   const QString& text = {})
{
    // Created without a parent: the widget whose layout receives the label becomes its owner.
    auto* label = new QLabel(text);
    // Without this, QLabel guesses the format and could treat text containing tags as rich text.
    label->setTextFormat(Qt::PlainText);
    pinwellWindowText(label, style, color, std::nullopt, language);
    return label;
}

} // namespace

// Builds the lasting frame once: step line, stage and caption. Only the widget inside the stage is
// replaced later. The model, language store and clock come in by reference, and the first two are
// kept that way, so they must outlive the view.
OnboardingTeachingView::OnboardingTeachingView(LanguageStore& language,
                                               OnboardingTeachingModel& model,
                                               platform::Clock& clock, bool reduceMotion,
                                               QWidget* parent)
    : QWidget(parent), m_language(language), m_model(model), m_reduceMotion(reduceMotion),
      m_tuckTimer(clock.makeTimer()), m_returnTimer(clock.makeTimer())
{
    setObjectName(QStringLiteral("OnboardingTeachingView"));
    m_tuckTimer->setSingleShot(true);
    // The two timers are chained: tuck() starts the return timer, and that one only moves the
    // model. The view then redraws through phaseChanged like any other phase change.
    m_tuckTimer->onTimeout = [this] { tuck(); };
    m_returnTimer->setSingleShot(true);
    m_returnTimer->onTimeout = [this] { m_model.markReturned(); };

    auto* stepLine = new QHBoxLayout;
    stepLine->setSpacing(8);
    stepLine->addStretch();
    // Five labels, matching one for one the parts that showStepLine fills in; changing one count
    // means changing the other, and the arrow indices 1 and 3 below.
    for (int i = 0; i < 5; ++i) {
        auto* part =
            plainLabel(m_language, PinwellTextStyle::metadataMedium, PinwellPalette::grey600());
        m_stepLine.append(part);
        stepLine->addWidget(part);
    }
    stepLine->addStretch();
    // The arrows are drawn, not read.
    setHiddenFromAccessibility(m_stepLine.at(1), true);
    setHiddenFromAccessibility(m_stepLine.at(3), true);

    m_stage = new OnboardingCard(16);
    m_stage->setObjectName(QStringLiteral("TeachingStage"));
    m_stage->setFixedSize(stageSize);
    m_stageLayout = new QVBoxLayout(m_stage);
    m_stageLayout->setContentsMargins(0, 0, 0, 0);

    auto* caption = new SettingsText(m_language, QStringLiteral("Demo only · Nothing is saved"),
                                     PinwellTextStyle::metadata, PinwellPalette::grey600());
    caption->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addStretch();
    layout->addLayout(stepLine);
    layout->addWidget(m_stage, 0, Qt::AlignHCenter);
    layout->addWidget(caption);
    layout->addStretch();

    connect(&m_model, &OnboardingTeachingModel::phaseChanged, this,
            &OnboardingTeachingView::phaseChanged);
    // Picking another kind rebuilds the stage without the fade that a phase change gets. The
    // destination signal needs no connection, because chooseDestination changes the phase right
    // after it.
    connect(&m_model, &OnboardingTeachingModel::attachmentChanged, this,
            &OnboardingTeachingView::showStage);
    connect(&m_language, &LanguageStore::selectionChanged, this, [this] {
        showStepLine();
        showStage();
    });
    // Signals report only later changes, so the first content is built here, from whatever phase
    // the model is already in. No timer starts yet; showEvent does that if the phase is leaving.
    showStepLine();
    showStage();
}

OnboardingTeachingView::~OnboardingTeachingView() = default;

QString OnboardingTeachingView::scopeTitle(Destination destination)
{
    switch (destination) {
    case Destination::page:
        return QStringLiteral("This page");
    case Destination::website:
        return QStringLiteral("This website");
    case Destination::app:
        return QStringLiteral("This app");
    }
    return {};
}

// Gives only the part that tells the scopes apart: the path for a page, the domain for a website,
// the browser's name for the app.
QString OnboardingTeachingView::scopeDetail(Destination destination)
{
    switch (destination) {
    case Destination::page:
        return examplePath;
    case Destination::website:
        return exampleDomain;
    case Destination::app:
        return exampleBrowser;
    }
    return {};
}

void OnboardingTeachingView::phaseChanged()
{
    showStepLine();
    showStage();
    // Must follow showStage, which has just put the new widget into m_content; earlier, the fade
    // would run on the outgoing one.
    fadeIn(m_content, m_reduceMotion);
    // Every phase other than leaving stops both timers, so a pending tuck or return cannot fire
    // into a later phase.
    if (m_model.phase() == Phase::leaving)
        startLeavingSequence();
    else
        stopLeavingSequence();
}

// The line lights up cumulatively: "Leave" is white from the start, "Choose where" from the
// destination phase on, "Return" only at the end. In the leaving phase, the first two are white
// and the third is grey.
void OnboardingTeachingView::showStepLine()
{
    const Phase phase = m_model.phase();
    const QString arrow = m_language.isRightToLeft() ? QStringLiteral("←") : QStringLiteral("→");
    const QList<std::pair<QString, bool>> parts{
        {m_language.lookup(QStringLiteral("Leave")), true},
        {arrow, false},
        {m_language.lookup(QStringLiteral("Choose where")), phase != Phase::draft},
        {arrow, false},
        {m_language.lookup(QStringLiteral("Return")), phase == Phase::returned},
    };
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QLabel* label = m_stepLine.at(i);
        label->setText(parts.at(i).first);
        pinwellWindowText(label, PinwellTextStyle::metadataMedium,
                          parts.at(i).second ? QColor(Qt::white) : PinwellPalette::grey600(),
                          std::nullopt, m_language);
    }
}

// Replaces the whole stage content instead of updating it, so each builder can read the model's
// current values once and need not track changes.
void OnboardingTeachingView::showStage()
{
    QWidget* next = nullptr;
    switch (m_model.phase()) {
    case Phase::draft:
        next = draftContent();
        break;
    case Phase::destination:
        next = destinationContent();
        break;
    // Both phases share one builder; refreshLeaving, called at its end, sets what differs between
    // them.
    case Phase::leaving:
    case Phase::returned:
        next = leavingContent();
        break;
    }
    // The old content may be what was just clicked: it is hidden now and goes later.
    if (m_content) {
        // Deletion waits for the event loop, so the old widget leaves the layout now and does not
        // share it with its successor.
        m_stageLayout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    m_stageLayout->addWidget(next);
    next->show();
    // The row is found by its object name, which destinationContent takes from the raw value of
    // Destination::page. If that text changed, the search would find nothing and the focus would
    // silently stay where it was.
    if (m_model.phase() == Phase::destination) {
        // The first scope takes the focus.
        if (auto* first = next->findChild<QWidget*>(QStringLiteral("page")))
            first->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* OnboardingTeachingView::draftContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("TeachingDraft"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(22);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(5);
    chips->addStretch();
    for (AttachmentType kind : kinds) {
        auto* chip =
            new OnboardingDemoButton(m_language, OnboardingDemoButton::Shape::chip, kindName(kind));
        chip->setObjectName(rawValue(kind));
        chip->setGlyph(kindIcon(kind));
        // Selection is fixed when the chip is built. Clicking another kind changes the model,
        // whose signal rebuilds the chips with the new one selected; clicking the current kind
        // emits nothing and rebuilds nothing.
        chip->setSelected(kind == m_model.attachment());
        chip->setAccessibleName(
            m_language.lookup(QStringLiteral("Example {0}"))
                .replace(QStringLiteral("{0}"), m_language.lookup(rawValue(kind))));
        connect(chip, &QAbstractButton::clicked, this,
                [this, kind] { m_model.chooseAttachment(kind); });
        chips->addWidget(chip);
    }
    chips->addStretch();
    layout->addLayout(chips);

    auto* cue = new QHBoxLayout;
    cue->setSpacing(8);
    auto* glyph = new HugeiconView(kindIcon(m_model.attachment()));
    glyph->setColor(PinwellPalette::grey600());
    cue->addWidget(glyph);
    cue->addWidget(plainLabel(m_language, PinwellTextStyle::strong, Qt::white,
                              m_language.lookup(cueTitleText)));
    cue->addStretch();
    layout->addLayout(cue);

    auto* place = new QHBoxLayout;
    // Browser, domain and path are joined into one line: "Firefox  ·  example.com/pricing".
    place->addWidget(
        plainLabel(m_language, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                   exampleBrowser + QStringLiteral("  ·  ") + exampleDomain + examplePath));
    place->addSpacing(8);
    place->addStretch();
    auto* leave =
        new PinwellButton(m_language, QStringLiteral("Leave it here"), PinwellPrimaryButtonStyle{});
    leave->setObjectName(QStringLiteral("leave"));
    connect(leave, &QAbstractButton::clicked, this, [this] { m_model.beginChoosingDestination(); });
    place->addWidget(leave);
    layout->addLayout(place);
    return content;
}

// Offers one row per entry of allDestinations, in that order. A click stores the scope and moves
// the model to leaving, which replaces these rows at once.
QWidget* OnboardingTeachingView::destinationContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("TeachingDestination"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    layout->addWidget(plainLabel(m_language, PinwellTextStyle::bodyMedium, Qt::white,
                                 m_language.lookup(cueTitleText)));
    for (Destination destination : OnboardingTeachingModel::allDestinations) {
        auto* row = new OnboardingDemoButton(m_language, OnboardingDemoButton::Shape::row,
                                             scopeTitle(destination));
        row->setObjectName(OnboardingTeachingModel::rawValue(destination));
        // Paths and domains read left to right even in a right-to-left language, so the detail is
        // wrapped as its own run. The accessible name below uses the plain text instead.
        row->setDetail(m_language.textForm().leftToRightRun(scopeDetail(destination)));
        row->setAccessibleName(m_language.lookupFilled(
            QStringLiteral("{0}, {1}"),
            {m_language.lookup(scopeTitle(destination)), scopeDetail(destination)}));
        row->setAccessibleDescription(m_language.lookup(
            QStringLiteral("Leave the example here and demonstrate its return.")));
        connect(row, &QAbstractButton::clicked, this,
                [this, destination] { m_model.chooseDestination(destination); });
        layout->addWidget(row);
    }
    layout->addStretch();
    return content;
}

QWidget* OnboardingTeachingView::leavingContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("TeachingLeaving"));
    auto* layout = new QVBoxLayout(content);
    // No top margin, here or in the stage layout, so the mock notch sits against the upper edge of
    // the stage.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(10);
    m_notch = new OnboardingMockNotch(m_language, loadCanonicalPeekImage());
    layout->addWidget(m_notch, 0, Qt::AlignHCenter);
    // Verbatim, because refreshLeaving passes text that is already translated and may have a place
    // filled in.
    m_status = new SettingsText(m_language, {}, PinwellTextStyle::metadata,
                                PinwellPalette::grey600(), SettingsText::Lookup::verbatim);
    m_status->setObjectName(QStringLiteral("TeachingStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);
    m_cueTitle = plainLabel(m_language, PinwellTextStyle::strong, Qt::white,
                            m_language.lookup(cueTitleText));
    m_cueTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_cueTitle);
    m_replay = new PinwellButton(m_language, QStringLiteral("Try again"),
                                 PinwellSecondaryButtonStyle{true});
    m_replay->setObjectName(QStringLiteral("replay"));
    QSizePolicy keepsPlace = m_replay->sizePolicy();
    // The hidden button keeps its space, so the layout is the same height while leaving as after
    // the return, when the button appears.
    keepsPlace.setRetainSizeWhenHidden(true);
    m_replay->setSizePolicy(keepsPlace);
    connect(m_replay, &QAbstractButton::clicked, this, [this] { m_model.reset(); });
    layout->addWidget(m_replay, 0, Qt::AlignHCenter);
    layout->addStretch();
    // Comes last because it touches the notch, status, title and button, which must all exist by
    // then.
    refreshLeaving();
    return content;
}

// Shows the leaving content as the phase and the tuck have it.
void OnboardingTeachingView::refreshLeaving()
{
    // The four parts belong to the same content widget, so testing the notch stands for the
    // others; their guarded pointers become null when that content is deleted.
    if (!m_notch)
        return;
    const bool returned = m_model.phase() == Phase::returned;
    m_notch->setCueShown(returned);
    if (returned) {
        const std::optional<Destination> destination = m_model.destination();
        const QString place = destination
                                  ? m_language.textForm().leftToRightRun(scopeDetail(*destination))
                                  : m_language.lookup(QStringLiteral("this place"));
        // The place is filled in after the lookup, so a translation can put {0} anywhere. With the
        // website scope, the English text reads "Back at example.com".
        m_status->setSourceText(
            m_language.lookup(QStringLiteral("Back at {0}")).replace(QStringLiteral("{0}"), place));
    } else {
        m_status->setSourceText(m_language.lookup(QStringLiteral("Left here")));
    }
    // Testing the phase matters: m_cueTucked is still true when the cue returns, and the title
    // must show again regardless. It is cleared only when the next leaving sequence starts.
    const bool hidden = !returned && m_cueTucked;
    fadeTo(m_cueTitle, hidden ? 0 : 1, m_reduceMotion);
    m_replay->setVisible(returned);
    m_replay->setEnabled(returned);
}

void OnboardingTeachingView::startLeavingSequence()
{
    // Stopping first gives a restart its full delays. The flag is cleared before the refresh so
    // the title is visible again, then hides after 80 ms and returns 570 ms later, 650 ms in all.
    stopLeavingSequence();
    m_cueTucked = false;
    refreshLeaving();
    m_tuckTimer->start(tuckDelay);
}

void OnboardingTeachingView::stopLeavingSequence()
{
    m_tuckTimer->stop();
    m_returnTimer->stop();
}

// The middle of the sequence: the title fades out, and only now does the return delay begin to
// count.
void OnboardingTeachingView::tuck()
{
    m_cueTucked = true;
    refreshLeaving();
    m_returnTimer->start(returnDelay);
}

void OnboardingTeachingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Covers a view shown while the phase is already leaving, either after hideEvent stopped the
    // timers or because the model was there before the view was built. An active timer means the
    // sequence is under way and must not start over.
    if (m_model.phase() == Phase::leaving && !m_tuckTimer->isActive() && !m_returnTimer->isActive())
        startLeavingSequence();
}

void OnboardingTeachingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The model stays in the leaving phase, which is what lets showEvent recognise an interrupted
    // sequence and replay it.
    stopLeavingSequence();
}

} // namespace pinwell
