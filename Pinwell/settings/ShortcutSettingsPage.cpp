/*
 * Builds a settings page of three groups: a recorder for each shortcut action, then the fixed
 * combinations of the dashboard and of the browser, drawn as chips. The preferences hold the
 * shortcuts and the error; the page reads them again whenever they signal a change. The recorder
 * group and the browser group each create their widgets, connect the signals and then call a show
 * method once for the first state. That order matters, because the show methods write to widgets
 * through m_error and m_stepTwo. Recorder feedback takes another path, a callback that sets the
 * two lines under its own row.
 */
#include "Pinwell/settings/ShortcutSettingsPage.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsGroup.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/ShortcutRecorder.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellSecondaryControlChrome.h"
#include "Pinwell/ui-kit/ShortcutText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace pinwell {

namespace {

// A key combination that cannot be changed here, shown on the secondary control's chrome. It is
// not a control; it reads its accessible label.
class KeyChip : public SettingsText {
public:
    // `keys` names the keys in the chosen language.
    KeyChip(const LanguageStore& language, std::function<QString()> keys,
            const QString& accessibleLabel)
        : SettingsText(language, keys(), PinwellTextStyle::metadataMedium,
                       PinwellPalette::grey950(), Lookup::verbatim),
          m_keys(std::move(keys)), m_label(accessibleLabel)
    {
        setWordWrap(false);
        // The same 32 pixels as ShortcutRecorder::fixedHeight, so fixed chips and recorders are
        // equally tall.
        setFixedHeight(32);
        setContentsMargins(PinwellSecondaryControlChrome::horizontalPadding, 0,
                           PinwellSecondaryControlChrome::horizontalPadding, 0);
        setAlignment(Qt::AlignCenter);
        // A fixed policy holds the chip to the size its text and padding ask for, leaving the
        // spare width to the stretch in fixedRow().
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        relabel();
        connect(&store(), &LanguageStore::selectionChanged, this, [this] { relabel(); });
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PinwellSecondaryControlChrome{true}.paint(painter, rect(), underMouse());
        // Qt allows one active painter per widget, so this one ends before the base class paints
        // over the chrome.
        painter.end();
        SettingsText::paintEvent(event);
    }
    // The chrome reads underMouse() while painting, so entering and leaving must each ask for a
    // repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    void relabel()
    {
        // The key names depend on the language, so they are asked for again on each change instead
        // of being kept as text.
        setSourceText(m_keys());
        setAccessibleName(store().lookup(m_label));
    }

    // The base class is initialised before the members, so the constructor's call of keys() runs
    // before the function is moved in here.
    std::function<QString()> m_keys;
    // Kept as the source text, not its translation, so that relabel() can look it up again in
    // whatever language is chosen next.
    QString m_label;
};

// A fixed shortcut: its title, and its keys at the trailing end.
QWidget* fixedRow(const LanguageStore& language, const QString& title,
                  std::function<QString()> keys, const QString& accessibleLabel,
                  std::optional<Hugeicon> glyph = std::nullopt)
{
    // Created without a parent; the caller hands the row to a group, and the layout makes the
    // icon, title and chip its children.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (glyph) {
        layout->setSpacing(8);
        auto* icon = new HugeiconView(*glyph);
        icon->setColor(PinwellPalette::grey880());
        layout->addWidget(icon, 0, Qt::AlignVCenter);
    }
    auto* label =
        new SettingsText(language, title, PinwellTextStyle::navigation, PinwellPalette::grey880());
    label->setWordWrap(false);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    // Takes all spare width, which pushes the chip to the trailing end.
    layout->addStretch(1);
    layout->addWidget(new KeyChip(language, std::move(keys), accessibleLabel), 0, Qt::AlignVCenter);
    return row;
}

} // namespace

ShortcutSettingsPage::ShortcutSettingsPage(const LanguageStore& language, Services services,
                                           QWidget* parent)
    : SettingsPage(language, QStringLiteral("Shortcuts"),
                   QStringLiteral("Quick ways to leave something or find your cues."), parent),
      m_services(services)
{
    setObjectName(QStringLiteral("ShortcutSettingsPage"));
    addContent(pinwellGroup());
    addContent(dashboardGroup());
    addContent(browserGroup());
}

// Fills m_recorders and m_error. Each recorder row is followed by a divider, the last one too,
// which separates the recorders from the footnote.
QWidget* ShortcutSettingsPage::pinwellGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    auto* group = new SettingsGroup(store(), QStringLiteral("Pinwell"));
    for (CueShortcutAction action : allCases<CueShortcutAction>()) {
        group->addRow(shortcutRow(action));
        group->addRow(new PinwellDivider);
    }
    group->addRow(new SettingsFootnote(
        store(),
        QStringLiteral(
            "Click a shortcut and press a new combination. Escape cancels; Delete clears it. "
            "Settings uses Ctrl+,.")));
    m_error = new SettingsStatusRow(store(), Hugeicon::warning, {}, true);
    m_error->setObjectName(QStringLiteral("ShortcutError"));
    group->addRow(m_error);
    auto* restore = new PinwellButton(store(), QStringLiteral("Restore Defaults"),
                                      PinwellSecondaryButtonStyle{true});
    // A recording under way is ended first, and only then are the defaults applied. The lambda
    // holds the preferences by reference, so they must outlive the page, as the references in
    // m_services already require.
    connect(restore, &QAbstractButton::clicked, this, [&preferences] {
        preferences.setIsRecordingShortcut(false);
        preferences.applyShortcuts(CueShortcut::defaultShortcuts());
    });
    group->addRow(restore);
    // Without an alignment the layout would be free to stretch the button across the group.
    group->layout()->setAlignment(restore, Qt::AlignLeading);
    connect(&preferences, &PinwellPreferences::shortcutErrorChanged, this,
            &ShortcutSettingsPage::showShortcutError);
    // The error line depends on the recording state as well as on the error, so both signals lead
    // to the same method.
    connect(&preferences, &PinwellPreferences::isRecordingShortcutChanged, this,
            &ShortcutSettingsPage::showShortcutError);
    // An error may already be set when the page is built, and no signal would announce it.
    showShortcutError();
    return group;
}

// Lays out one action: title and recorder side by side, with two feedback lines beneath that stay
// hidden until the recorder reports something.
QWidget* ShortcutSettingsPage::shortcutRow(CueShortcutAction action)
{
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    auto* title = new SettingsText(store(), actionTitle(action), PinwellTextStyle::navigation,
                                   PinwellPalette::grey880());
    line->addWidget(title, 1, Qt::AlignVCenter);
    auto* recorder = new ShortcutRecorder(store(), action, m_services);
    line->addWidget(recorder, 0, Qt::AlignVCenter);
    column->addLayout(line);

    auto* recording =
        new SettingsText(store(), QStringLiteral("Recording…"), PinwellTextStyle::metadata,
                         PinwellPalette::grey600(), SettingsText::Lookup::localized);
    recording->setObjectName(QStringLiteral("ShortcutRecording"));
    // Hidden explicitly, because Qt shows the other children together with their parent.
    recording->hide();
    auto* warning =
        new SettingsText(store(), {}, PinwellTextStyle::metadata, PinwellPalette::grey880());
    warning->setObjectName(QStringLiteral("ShortcutWarning"));
    warning->hide();
    column->addWidget(recording);
    column->addWidget(warning);
    // The row follows the recorder after the recorder's own event has been handled.
    QPointer<QWidget> guard(row);
    recorder->onFeedback = [guard, recording,
                            warning](bool active, const std::optional<LocalizedMessage>& text) {
        // The state is captured by value, since the call runs from the event loop, when the
        // recorder's own warning may have changed again.
        QTimer::singleShot(0, guard, [guard, recording, warning, active, text] {
            recording->setVisible(active);
            warning->setMessage(text.value_or(LocalizedMessage()));
            // A warning needs both a recording and a text: once recording has ended the line is
            // hidden, even if a text came with that last report.
            warning->setVisible(active && text.has_value());
        });
    };
    // recorder() looks the widget up here and returns null for an action without an entry.
    m_recorders.insert(action, recorder);
    return row;
}

QWidget* ShortcutSettingsPage::dashboardGroup()
{
    auto* group = new SettingsGroup(store(), QStringLiteral("In Dashboard"));
    // The chips keep the lambdas below and call them at each language change, long after this
    // method returns. Capturing this reference refers to the store itself, not to the local name,
    // so the store has to outlive the chips.
    const LanguageStore& language = store();
    group->addRow(fixedRow(
        language, QStringLiteral("Open search and actions"),
        [&language] { return shortcutText(QKeySequence(Qt::CTRL | Qt::Key_K), language); },
        QStringLiteral("Ctrl+K, in Dashboard")));
    group->addRow(new SettingsFootnote(
        store(),
        QStringLiteral("In Dashboard, press Ctrl+K to find a cue or action. Use ↑/↓ to choose, "
                       "then Enter to open.")));
    group->addRow(new PinwellDivider);
    group->addRow(fixedRow(
        language, QStringLiteral("Zoom Grid in or out"),
        [&language] {
            // Scrolling is not a key, so a QKeySequence cannot express it; the text is a looked-up
            // template instead. With a modifier named "Ctrl", "{0} + Scroll" becomes "Ctrl +
            // Scroll".
            return language.lookupFilled(QStringLiteral("{0} + Scroll"),
                                         {modifierText(Qt::ControlModifier, language)});
        },
        QStringLiteral("Hold Ctrl and scroll, in Dashboard Grid")));
    group->addRow(new SettingsFootnote(
        store(),
        QStringLiteral("In Grid view, hold Ctrl and scroll with your mouse or touchpad to zoom. "
                       "This gesture is always available.")));
    return group;
}

// Explains the browser workflow in numbered steps. Steps one and three are fixed texts, while step
// two changes with the preferences.
QWidget* ShortcutSettingsPage::browserGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    auto* group = new SettingsGroup(store(), QStringLiteral("Browser → Pinwell workflow"));
    const LanguageStore& language = store();
    group->addRow(fixedRow(
        language, QStringLiteral("Capture the current webpage"),
        [&language] { return shortcutText(QKeySequence(Qt::CTRL | Qt::Key_L), language); },
        QStringLiteral("Ctrl+L, browser shortcut, not configurable here"), Hugeicon::link));
    group->addRow(new SettingsFootnote(
        store(), QStringLiteral("1. In a supported browser, press Ctrl+L to select its address.")));
    // Starts empty; showStepTwo() supplies the text at the end of this method.
    m_stepTwo = new SettingsFootnote(store(), {});
    m_stepTwo->setObjectName(QStringLiteral("ShortcutStepTwo"));
    group->addRow(m_stepTwo);
    group->addRow(new SettingsFootnote(
        store(),
        QStringLiteral("3. Link mode opens with the URL filled. Add an optional message, then "
                       "choose Leave it here.")));
    group->addRow(new PinwellDivider);
    group->addRow(new SettingsFootnote(
        store(),
        QStringLiteral("Press Ctrl+L in your browser, then open Pinwell. Your link is ready—no "
                       "copying or pasting needed.")));
    // Step two names the capture shortcut and may mention the notch, so a change of either
    // rewrites it.
    connect(&preferences, &PinwellPreferences::shortcutsChanged, this,
            &ShortcutSettingsPage::showStepTwo);
    connect(&preferences, &PinwellPreferences::showNotchChanged, this,
            &ShortcutSettingsPage::showStepTwo);
    showStepTwo();
    return group;
}

// Shows the preferences' error below the recorders, but not during a recording, when the row being
// recorded has its own warning line. The message is set even while hidden, and the end of the
// recording brings the line back if an error remains.
void ShortcutSettingsPage::showShortcutError()
{
    const PinwellPreferences& preferences = m_services.preferences;
    const std::optional<LocalizedMessage>& error = preferences.shortcutError();
    m_error->setMessage(error.value_or(LocalizedMessage()));
    m_error->setVisible(error && !preferences.isRecordingShortcut());
}

// Picks one of four texts, from whether the capture action has a shortcut and whether the notch is
// shown.
void ShortcutSettingsPage::showStepTwo()
{
    const PinwellPreferences& preferences = m_services.preferences;
    const auto capture = preferences.shortcuts().constFind(rawValue(CueShortcutAction::capture));
    const bool notch = preferences.showNotch();
    // No entry means the action has no shortcut, so there are no keys to name and the text asks
    // the user to set one.
    if (capture == preferences.shortcuts().constEnd()) {
        m_stepTwo->setSourceText(
            notch ? QStringLiteral("2. Open Composer by hovering Pinwell’s notch, or set an Open "
                                   "composer shortcut above.")
                  : QStringLiteral(
                        "2. Set an Open composer shortcut above, then use it to open Composer."));
        return;
    }
    const QString keys = shortcutText(*capture, store());
    // With "Shift+Super+K" stored and the notch shown, this reads "2. Press Shift+Super+K to open
    // Composer, or hover Pinwell’s notch."
    m_stepTwo->setTemplate(
        notch ? QStringLiteral("2. Press {0} to open Composer, or hover Pinwell’s notch.")
              : QStringLiteral("2. Press {0} to open Composer."),
        keys);
}

} // namespace pinwell
