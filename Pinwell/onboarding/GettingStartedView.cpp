/*
 * Builds a page whose header and footer stay while the stage between them is replaced at each
 * step. Buttons and shortcuts call the flow and accessibility models, and the models' signals come
 * back to stepChanged, showTrust and showFooter, which redraw from the models' state. m_shownStep
 * remembers the step on show, so that stepChanged knows which one is being left. Trust polling
 * starts on entering the accessibility step and has to be stopped on the ways out: moving on,
 * going back, closing or hiding.
 */
#include "Pinwell/onboarding/GettingStartedView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/onboarding/OnboardingAccessibilityModel.h"
#include "Pinwell/onboarding/OnboardingCard.h"
#include "Pinwell/onboarding/OnboardingFade.h"
#include "Pinwell/onboarding/OnboardingFlowModel.h"
#include "Pinwell/onboarding/OnboardingShortcutMoment.h"
#include "Pinwell/onboarding/OnboardingStepCounter.h"
#include "Pinwell/onboarding/OnboardingTeachingModel.h"
#include "Pinwell/onboarding/OnboardingTeachingView.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/CanonicalPeekImage.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace pinwell {

namespace {

// Header and footer keep these heights whatever they hold, so the stage alone takes up changes in
// the window's height.
constexpr int headerHeight = 96;
constexpr int footerHeight = 36;
constexpr int mascotSide = 192;
const QString captureAction = QStringLiteral("capture");

// The accessibility status: one element read by its name ("Accessibility, Enabled"); the glyph and
// the text on it are not read apart.
class StatusCard final : public OnboardingCard, public AccessibleControl {
public:
    StatusCard() : OnboardingCard(16) { adoptControlAccessibility(this); }
    // A static text rather than a button, since the card reports a state and has nothing to press.
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
};

// Both texts are English sources, translated when they are put on the header. An empty subtitle
// means that the line is hidden.
struct StepHeading {
    QString title;
    QString subtitle;
};

StepHeading heading(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome:
        return {QStringLiteral("Welcome to Pinwell."),
                QStringLiteral("Leave the next step where you'll need it again.")};
    case OnboardingStep::howItWorks:
        return {QStringLiteral("How Pinwell works."),
                QStringLiteral("Try leaving a thought, then see it return.")};
    case OnboardingStep::accessibility:
        return {QStringLiteral("Accessibility"),
                QStringLiteral("Helps Pinwell recognize the app, window, and supported browser "
                               "page you're working in.")};
    case OnboardingStep::ready:
        return {QStringLiteral("Ready when you are."), {}};
    }
    // Reached only by a value that is none of the cases above. The switch has no default, so a
    // compiler can warn when a new step is given no heading.
    return {};
}

// Copies the entry out of the map, so the caller's value doesn't change with the preferences.
// Without an entry for capture the result is empty, not a default shortcut.
std::optional<CueShortcut> captureShortcut(const PinwellPreferences& preferences)
{
    const ShortcutMap& shortcuts = preferences.shortcuts();
    const auto found = shortcuts.constFind(captureAction);
    return found == shortcuts.constEnd() ? std::nullopt : std::optional<CueShortcut>(*found);
}

// The text is made without a parent; the layout it is added to gives it one, and with that an
// owner.
SettingsText* note(const LanguageStore& language, const QString& english, const QColor& color,
                   PinwellTextStyle style = PinwellTextStyle::body)
{
    return new SettingsText(language, english, style, color);
}

} // namespace

// The services are moved into m_services first, and the later initialisers read the member, not
// the emptied parameter. This relies on m_services being declared ahead of m_shownStep in the
// class.
GettingStartedView::GettingStartedView(GettingStartedServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)),
      m_teaching(new OnboardingTeachingModel(this)), m_shownStep(m_services.flow.step()),
      m_reduceMotion(systemReducesMotion())
{
    setObjectName(QStringLiteral("GettingStartedView"));
    // Without this a plain child widget doesn't paint its Window colour, and the black set below
    // wouldn't show.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::black);
    setPalette(page);

    m_header = new QWidget;
    m_header->setFixedHeight(headerHeight);
    auto* headerLayout = new QVBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(10);
    m_title = new SettingsText(m_services.language, {}, PinwellTextStyle::title, Qt::white);
    m_title->setObjectName(QStringLiteral("GettingStartedTitle"));
    m_subtitle = new SettingsText(m_services.language, {}, PinwellTextStyle::body,
                                  PinwellPalette::grey600());
    headerLayout->addWidget(m_title);
    headerLayout->addWidget(m_subtitle);
    headerLayout->addStretch();

    // This holder stays for the life of the page. What changes with the step is its one child,
    // m_stage.
    auto* stage = new QWidget;
    stage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stageLayout = new QVBoxLayout(stage);
    m_stageLayout->setContentsMargins(0, 0, 0, 0);

    m_footer = new QWidget;
    m_footer->setFixedHeight(footerHeight);
    m_footerLayout = new QHBoxLayout(m_footer);
    m_footerLayout->setContentsMargins(0, 0, 0, 0);
    m_back = new PinwellButton(m_services.language, QStringLiteral("Back"),
                               PinwellSecondaryButtonStyle{true});
    m_notNow = new PinwellButton(m_services.language, QStringLiteral("Not now"),
                                 PinwellSecondaryButtonStyle{true});
    m_primary = new PinwellButton(m_services.language, QStringLiteral("Continue"),
                                  PinwellPrimaryButtonStyle{});
    m_primary->setObjectName(QStringLiteral("GettingStartedPrimary"));
    // Gets the footer as parent at once because it is usually placed by hand, outside the layout.
    // The buttons get theirs when showFooter adds them to the layout.
    m_counter = new OnboardingStepCounter(m_services.language, m_footer);
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        m_services.accessibility.stopPolling();
        m_services.flow.goBack();
    });
    // Moves on without requesting access, so the step can be passed with trust still off.
    connect(m_notNow, &QAbstractButton::clicked, this, [this] {
        m_services.accessibility.stopPolling();
        m_services.flow.goForward();
    });
    connect(m_primary, &QAbstractButton::clicked, this, &GettingStartedView::pressPrimary);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 52, 36, 28);
    layout->setSpacing(20);
    layout->addWidget(m_header);
    layout->addWidget(stage, 1);
    layout->addWidget(m_footer);

    // Qt tells the main Return key from the Enter key of the keypad, so each needs a shortcut.
    // Both go through click() and so take the same path as the mouse, wherever in the window the
    // focus is.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_primary->isEnabled())
                m_primary->click();
        });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &GettingStartedView::close);

    OnboardingAccessibilityModel& accessibility = m_services.accessibility;
    connect(&m_services.flow, &OnboardingFlowModel::stepChanged, this,
            &GettingStartedView::stepChanged);
    connect(&m_services.flow, &OnboardingFlowModel::completionConsumedChanged, this,
            &GettingStartedView::showFooter);
    // Trust shows in two places: the status card, and the footer, where it decides the primary
    // title, "Not now" and the place of the counter.
    connect(&accessibility, &OnboardingAccessibilityModel::isTrustedChanged, this, [this] {
        showTrust();
        showFooter();
    });
    connect(&accessibility, &OnboardingAccessibilityModel::requestAttemptedChanged, this,
            &GettingStartedView::showFooter);
    connect(m_teaching, &OnboardingTeachingModel::phaseChanged, this, [this] {
        showFooter();
        // The demo's rows are gone; Continue, enabled now, is the next thing to press (the
        // focus would otherwise wander on to Back and take Return there).
        if (m_teaching->phase() == OnboardingTeachingModel::Phase::returned)
            m_primary->setFocus(Qt::OtherFocusReason);
    });
    // A new language can change the footer's layout as well as its words, since the counter sits
    // inline only outside English.
    connect(&m_services.language, &LanguageStore::selectionChanged, this,
            &GettingStartedView::showFooter);
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    // The switch may have been changed while another application was in front, so
                    // the state is read at once on return and not at the next poll.
                    if (state == Qt::ApplicationActive &&
                        m_services.flow.step() == OnboardingStep::accessibility)
                        m_services.accessibility.refresh();
                });

    // The first step appears without the fades that stepChanged adds.
    showHeader();
    showStage();
    showFooter();
    // No stepChanged call comes for the step the page opens on, so a flow that is already at
    // accessibility needs its polling started here.
    if (m_shownStep == OnboardingStep::accessibility) {
        accessibility.refresh();
        accessibility.startPolling();
    }
    m_primary->setFocus(Qt::OtherFocusReason);
}

GettingStartedView::~GettingStartedView() = default;

QString GettingStartedView::primaryTitle() const
{
    const OnboardingStep step = m_services.flow.step();
    const OnboardingAccessibilityModel& accessibility = m_services.accessibility;
    if (step == OnboardingStep::ready)
        return QStringLiteral("Start using Pinwell");
    if (step == OnboardingStep::accessibility && !accessibility.isTrusted())
        // Turning the switch on is all this desktop can be asked for; when it stayed off, the
        // button asks again.
        return accessibility.requestAttempted() ? QStringLiteral("Try again")
                                                : QStringLiteral("Enable Accessibility");
    // Also the title on the accessibility step once trust is there, because a press then moves on.
    return QStringLiteral("Continue");
}

bool GettingStartedView::primaryEnabled() const
{
    switch (m_services.flow.step()) {
    // The demo has to be played through to its returned phase before Continue can be pressed.
    case OnboardingStep::howItWorks:
        return m_teaching->phase() == OnboardingTeachingModel::Phase::returned;
    // The button finishes here instead of going forward, so canGoForward has no say.
    case OnboardingStep::ready:
        return true;
    default:
        return m_services.flow.canGoForward();
    }
}

// All three conditions must hold. Without trust, "Not now" takes extra room on the right, which
// leaves less for a counter in the middle. German without trust gives true; British English gives
// false, since only the language is compared and not the country; with trust it is false in every
// language.
bool GettingStartedView::stepCounterInline() const
{
    return m_services.flow.step() == OnboardingStep::accessibility &&
           !m_services.accessibility.isTrusted() &&
           m_services.language.locale().language() != QLocale::English;
}

void GettingStartedView::pressPrimary()
{
    OnboardingAccessibilityModel& accessibility = m_services.accessibility;
    switch (m_services.flow.step()) {
    case OnboardingStep::ready:
        // Polling ends before the callback, which may close the window. The callback is tested
        // first because calling an empty std::function throws.
        accessibility.stopPolling();
        if (m_services.onDone)
            m_services.onDone();
        return;
    case OnboardingStep::accessibility: {
        // Read before the request, which may itself change the trust. A press that began without
        // trust stays on this step even if trust arrives during the call: the card can then show
        // "Enabled", and a second press, now on Continue, goes forward.
        const bool wasTrusted = accessibility.isTrusted();
        accessibility.requestAccess();
        if (wasTrusted) {
            accessibility.stopPolling();
            m_services.flow.goForward();
        }
        return;
    }
    default:
        accessibility.stopPolling();
        m_services.flow.goForward();
    }
}

// Hides QWidget::close inside this class: it closes nothing itself but leaves that to onClose. The
// flow is not touched, so it stays uncompleted.
void GettingStartedView::close()
{
    m_services.accessibility.stopPolling();
    if (m_services.onClose)
        m_services.onClose();
}

void GettingStartedView::stepChanged()
{
    const OnboardingStep step = m_services.flow.step();
    // A signal without a real change of step must not rebuild the stage, which would discard its
    // widgets and fade the page again.
    if (step == m_shownStep)
        return;
    OnboardingAccessibilityModel& accessibility = m_services.accessibility;
    // m_shownStep still names the step being left, so this has to come before the assignment
    // below. It covers changes of step that came from outside the page's own buttons too.
    if (m_shownStep == OnboardingStep::accessibility)
        accessibility.stopPolling();
    m_shownStep = step;
    if (step == OnboardingStep::accessibility) {
        // The state is refreshed before the stage is built, so the new card starts from the latest
        // reading.
        accessibility.refresh();
        accessibility.startPolling();
    }
    showHeader();
    showStage();
    showFooter();
    // By now m_stage is the new content, so the fade applies to that and not to the widget on its
    // way out. The footer changes without a fade.
    fadeIn(m_header, m_reduceMotion);
    fadeIn(m_stage, m_reduceMotion);
    m_primary->setFocus(Qt::OtherFocusReason);
}

void GettingStartedView::showHeader()
{
    const StepHeading shown = heading(m_services.flow.step());
    m_title->setSourceText(shown.title);
    m_title->setAccessibleName(m_services.language.lookup(shown.title));
    m_subtitle->setSourceText(shown.subtitle);
    // The ready step has no subtitle. Hiding the line doesn't shift the stage, because the
    // header's height is fixed.
    m_subtitle->setVisible(!shown.subtitle.isEmpty());
}

void GettingStartedView::showStage()
{
    QWidget* next = nullptr;
    switch (m_services.flow.step()) {
    case OnboardingStep::welcome:
        next = welcomeStage();
        break;
    case OnboardingStep::howItWorks:
        // The view is made anew on each visit, but the model it gets belongs to the page and
        // outlives it.
        next = new OnboardingTeachingView(m_services.language, *m_teaching, m_services.clock,
                                          m_reduceMotion);
        break;
    case OnboardingStep::accessibility:
        next = accessibilityStage();
        break;
    case OnboardingStep::ready:
        next = readyStage();
        break;
    }
    // The old content may be what was just clicked: it is hidden now and goes later.
    if (m_stage) {
        // Taking the widget out of the layout neither hides nor deletes it, so both are done
        // separately. deleteLater waits for the event loop, which lets a click handler still
        // running inside the old content finish.
        m_stageLayout->removeWidget(m_stage);
        m_stage->hide();
        m_stage->deleteLater();
    }
    m_stage = next;
    m_stageLayout->addWidget(next);
    next->show();
}

QWidget* GettingStartedView::welcomeStage()
{
    auto* stage = new QWidget;
    stage->setObjectName(QStringLiteral("WelcomeStage"));
    auto* layout = new QVBoxLayout(stage);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without the image the stage is left empty but valid, so the step still works.
    const std::optional<QImage> image = loadCanonicalPeekImage();
    if (!image)
        return stage;
    auto* mascot = new QLabel;
    mascot->setObjectName(QStringLiteral("Mascot"));
    // Scaled to device pixels, then tagged with the ratio so that it is drawn at its logical size.
    // At a ratio of 2 the image is fitted into 384 x 384 pixels and shown within 192 x 192; an
    // image that isn't square keeps its shape and is centred by the label.
    const qreal ratio = devicePixelRatioF();
    QImage scaled = image->scaled(QSize(mascotSide, mascotSide) * ratio, Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    mascot->setPixmap(QPixmap::fromImage(scaled));
    mascot->setFixedSize(mascotSide, mascotSide);
    mascot->setAlignment(Qt::AlignCenter);
    mascot->setAccessibleName(m_services.language.lookup(
        QStringLiteral("Cue, the white character peeking from the notch")));
    layout->addWidget(mascot, 0, Qt::AlignCenter);
    return stage;
}

QWidget* GettingStartedView::accessibilityStage()
{
    auto* stage = new QWidget;
    stage->setObjectName(QStringLiteral("AccessibilityStage"));
    auto* column = new QWidget;
    column->setFixedWidth(440);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    // The card, glyph, text and note are kept in QPointers, which turn null by themselves when
    // this stage is deleted. showTrust depends on that.
    m_trustCard = new StatusCard;
    m_trustCard->setObjectName(QStringLiteral("AccessibilityStatus"));
    auto* card = new QHBoxLayout(m_trustCard);
    card->setContentsMargins(22, 22, 22, 22);
    card->setSpacing(14);
    // The member is a plain QWidget pointer. The casts to HugeiconView here and in showTrust hold
    // because this is the only assignment to it.
    m_trustGlyph = new HugeiconView(Hugeicon::privacy, HugeiconSize::card);
    static_cast<HugeiconView*>(m_trustGlyph.data())->setColor(Qt::white);
    m_trustText = new SettingsText(m_services.language, {}, PinwellTextStyle::strong, Qt::white);
    m_trustText->setObjectName(QStringLiteral("AccessibilityStatusText"));
    // The card's own accessible name already says this, and a screen reader would otherwise meet
    // the status twice.
    setHiddenFromAccessibility(m_trustText, true);
    card->addWidget(m_trustGlyph);
    card->addWidget(m_trustText, 1);
    layout->addWidget(m_trustCard);

    m_trustNote = note(m_services.language, QStringLiteral("App-level cues still work without it."),
                       PinwellPalette::grey600());
    layout->addWidget(m_trustNote);
    // What the switch is on this desktop, in plain words.
    auto* explanation = new QVBoxLayout;
    explanation->setSpacing(6);
    // Kept as UTF-8 literals and converted with fromUtf8 because of the curly apostrophes.
    for (const char* text :
         {"Enable Accessibility turns on your desktop’s accessibility switch, so apps and "
          "browsers can tell Pinwell which window and page you’re in.",
          "Browsers that were already open show their pages after you restart them.",
          "Your desktop keeps this switch with its accessibility settings."})
        explanation->addWidget(note(m_services.language, QString::fromUtf8(text),
                                    PinwellPalette::grey600(), PinwellTextStyle::metadata));
    layout->addLayout(explanation);
    layout->addStretch();

    // The stretch after the fixed-width column keeps it at the leading edge, whatever the width of
    // the stage.
    auto* outer = new QHBoxLayout(stage);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(column);
    outer->addStretch();
    // The status text is still empty here. This call fills it in and must come after all four
    // parts exist.
    showTrust();
    return stage;
}

void GettingStartedView::showTrust()
{
    // Trust can change on any step, also before this stage is first built or after it is gone. The
    // four parts live and die with the same stage, so testing one is enough.
    if (!m_trustCard)
        return;
    const bool trusted = m_services.accessibility.isTrusted();
    static_cast<HugeiconView*>(m_trustGlyph.data())
        ->setIcon(trusted ? Hugeicon::confirmed : Hugeicon::privacy);
    const QString status = trusted ? QStringLiteral("Enabled") : QStringLiteral("Not enabled");
    m_trustText->setSourceText(status);
    // The whole phrase is one lookup key, not two words joined, so a translation can arrange it
    // freely.
    m_trustCard->setAccessibleName(
        m_services.language.lookup(trusted ? QStringLiteral("Accessibility, Enabled")
                                           : QStringLiteral("Accessibility, Not enabled")));
    m_trustNote->setVisible(!trusted);
}

QWidget* GettingStartedView::readyStage()
{
    // The lambdas below capture this reference by reference, which binds them to the preferences
    // object itself and not to the local name, so they stay valid after this method returns.
    PinwellPreferences& preferences = m_services.preferences;
    auto* stage = new QWidget;
    stage->setObjectName(QStringLiteral("ReadyStage"));
    auto* layout = new QVBoxLayout(stage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(28);

    auto* moment = new OnboardingShortcutMoment(m_services.language, captureShortcut(preferences),
                                                m_services.clock, m_reduceMotion);
    // The moment is the connection's context object, so the connection ends with it and the
    // captured pointer is not used after its deletion. The same holds for the row and the error
    // text below.
    connect(&preferences, &PinwellPreferences::shortcutsChanged, moment,
            [moment, &preferences] { moment->setShortcut(captureShortcut(preferences)); });
    layout->addWidget(moment, 0, Qt::AlignHCenter);

    auto* card = new OnboardingCard(16);
    card->setFixedWidth(480);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(22, 22, 22, 22);
    cardLayout->setSpacing(16);
    // The row gets a reader and a writer instead of a value. The signal connected below refreshes
    // it when the preference is changed from elsewhere.
    auto* launch =
        new SettingsToggleRow(m_services.language, QStringLiteral("Launch Pinwell at login"),
                              QStringLiteral("Start Pinwell automatically when you sign in."),
                              {[&preferences] { return preferences.launchAtLogin(); },
                               [&preferences](bool on) { preferences.setLaunchAtLogin(on); }},
                              {PinwellTextStyle::strong, Qt::white, PinwellTextStyle::body,
                               PinwellPalette::grey600(), 6});
    launch->setObjectName(QStringLiteral("LaunchAtLogin"));
    connect(&preferences, &PinwellPreferences::launchAtLoginChanged, launch,
            &SettingsToggleRow::refresh);
    cardLayout->addWidget(launch);
    auto* error = new SettingsText(m_services.language, {}, PinwellTextStyle::metadata,
                                   PinwellPalette::grey880());
    error->setObjectName(QStringLiteral("LaunchAtLoginError"));
    // Without an error the text is emptied and the line hidden. It runs once directly as well as
    // on the signal, so that an error from before this stage was built is shown too.
    const auto showError = [error, &preferences] {
        const std::optional<QString> text = preferences.launchAtLoginError();
        error->setSourceText(text.value_or(QString()));
        error->setVisible(text.has_value());
    };
    connect(&preferences, &PinwellPreferences::launchAtLoginErrorChanged, error, showError);
    showError();
    cardLayout->addWidget(error);
    layout->addWidget(card, 0, Qt::AlignHCenter);
    layout->addStretch();
    return stage;
}

void GettingStartedView::showFooter()
{
    const OnboardingFlowModel& flow = m_services.flow;
    const bool notNow =
        flow.step() == OnboardingStep::accessibility && !m_services.accessibility.isTrusted();
    // Empties the row before it is filled again; otherwise each call would add another set of
    // items. Only the layout items and stretches are deleted: the buttons and the counter are
    // children of the footer and live on.
    while (m_footerLayout->count() > 0)
        delete m_footerLayout->takeAt(0);
    m_back->setVisible(flow.canGoBack());
    m_notNow->setVisible(notNow);
    m_footerLayout->addWidget(m_back);
    m_footerLayout->addStretch();
    const bool inlineCounter = stepCounterInline();
    // With a stretch on each side, the counter sits midway in the gap between Back and the
    // right-hand buttons. Otherwise it stays out of the layout and is centred by placeStepCounter.
    if (inlineCounter) {
        m_footerLayout->addWidget(m_counter);
        m_footerLayout->addStretch();
    }
    m_footerLayout->addWidget(m_notNow);
    m_footerLayout->addWidget(m_primary);
    // The step is set before the placing at the end, which works from the counter's size hint.
    m_counter->setStep(flow.step());
    m_primary->setTitle(primaryTitle());
    m_primary->setEnabled(primaryEnabled());
    placeStepCounter();
}

// Over the middle of the footer, unless it sits in the row.
void GettingStartedView::placeStepCounter()
{
    // In the row the layout sets the geometry, and a position given here would work against it.
    if (stepCounterInline())
        return;
    // Centred on the whole footer, not on the gap between the buttons. At a page width of 620 the
    // footer is 620 - 2 x 36 = 548 wide, so a counter of 48 x 8 would go to x = 250, y = 14.
    const QSize size = m_counter->sizeHint();
    m_counter->setGeometry(QRect(
        QPoint((m_footer->width() - size.width()) / 2, (m_footer->height() - size.height()) / 2),
        size));
    m_counter->raise();
}

void GettingStartedView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A counter outside the layout isn't moved by it, so it has to be centred again for the new
    // width.
    placeStepCounter();
}

void GettingStartedView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Also covers a window closed by other means than the page's buttons or Escape, so that
    // polling doesn't go on behind a hidden page.
    m_services.accessibility.stopPolling();
}

} // namespace pinwell
