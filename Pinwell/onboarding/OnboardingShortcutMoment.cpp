/*
 * Turns a shortcut into key cap labels and plays them as an endless cycle of presses and releases.
 * Any change of shortcut or motion setting goes through rebuild, which refreshes the message and
 * the row and then restarts the animation. A single-shot timer drives the cycle: each step shows
 * one entry and sets the wait for the next. The animation runs only while the widget is visible,
 * motion is allowed and there are labels to press.
 */
#include "Pinwell/onboarding/OnboardingShortcutMoment.h"

#include "Pinwell/onboarding/OnboardingKeyRow.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QVBoxLayout>

namespace pinwell {

namespace {

// Counts whole code points, not UTF-16 units, so a letter stored as a surrogate pair still passes.
// An empty key or a name such as "F5" does not.
bool isSingleLetterOrDigit(const QString& key)
{
    const QList<uint> scalars = key.toUcs4();
    if (scalars.size() != 1)
        return false;
    return QChar::isLetterOrNumber(char32_t(scalars.first()));
}

} // namespace

QStringList onboardingKeyLabels(const std::optional<CueShortcut>& shortcut)
{
    // An empty list means there is no shortcut that can be shown; rebuild then hides the row and
    // changes the message.
    if (!shortcut || (shortcut->modifiers & CueShortcut::countedModifiers) == 0 ||
        !isSingleLetterOrDigit(shortcut->key))
        return {};
    // The caps read as the shortcut is written everywhere else: Shift, Super, K.
    return shortcut->modifierNames() << shortcut->key.toUpper();
}

QList<std::optional<QString>> onboardingPressSequence(const QStringList& labels)
{
    QList<std::optional<QString>> sequence;
    for (const QString& label : labels) {
        // The release after each press is an entry of its own, so n labels give 2n entries.
        sequence.append(label);
        sequence.append(std::nullopt);
    }
    return sequence;
}

OnboardingShortcutMoment::OnboardingShortcutMoment(const LanguageStore& language,
                                                   std::optional<CueShortcut> shortcut,
                                                   platform::Clock& clock, bool reduceMotion,
                                                   QWidget* parent)
    : QWidget(parent), m_shortcut(std::move(shortcut)), m_clock(clock),
      m_reduceMotion(reduceMotion), m_timer(clock.makeTimer())
{
    setObjectName(QStringLiteral("OnboardingShortcutMoment"));
    setMaximumWidth(480);
    setMinimumHeight(112);
    // The waits differ in length, so step starts the timer anew each time.
    m_timer->setSingleShot(true);
    m_timer->onTimeout = [this] { step(); };
    m_message = new SettingsText(language, {}, PinwellTextStyle::body, PinwellPalette::grey600());
    m_message->setAlignment(Qt::AlignCenter);
    m_row = new OnboardingKeyRow(language);
    // The message and the row were created without a parent; adding them to this layout makes them
    // children of this widget, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addStretch();
    layout->addWidget(m_message);
    layout->addWidget(m_row, 0, Qt::AlignHCenter);
    layout->addStretch();
    // Comes last because it uses the message, the row and the timer. The widget is not visible
    // yet, so the animation itself waits for showEvent.
    rebuild();
}

OnboardingShortcutMoment::~OnboardingShortcutMoment() = default;

std::optional<QString> OnboardingShortcutMoment::pressedKey() const
{
    return m_row->pressedKey();
}

QWidget* OnboardingShortcutMoment::keyRow() const
{
    return m_row;
}

void OnboardingShortcutMoment::setShortcut(std::optional<CueShortcut> shortcut)
{
    if (shortcut == m_shortcut)
        return;
    m_shortcut = std::move(shortcut);
    rebuild();
}

void OnboardingShortcutMoment::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    rebuild();
}

void OnboardingShortcutMoment::rebuild()
{
    const QStringList labels = keyLabels();
    m_message->setSourceText(labels.isEmpty()
                                 ? QStringLiteral("Set an Open composer shortcut in Settings → "
                                                  "Shortcuts.")
                                 : QStringLiteral("Open Composer from anywhere."));
    // Also lifts any pressed cap, since the labels may have changed.
    m_row->setLabels(labels, m_shortcut ? m_shortcut->displayString() : QString());
    m_row->setReduceMotion(m_reduceMotion);
    m_row->setVisible(!labels.isEmpty());
    restartAnimation();
}

void OnboardingShortcutMoment::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt marks the widget visible before it sends this event, so the visibility check in
    // restartAnimation passes here.
    restartAnimation();
}

void OnboardingShortcutMoment::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopAnimation();
}

void OnboardingShortcutMoment::stopAnimation()
{
    m_timer->stop();
    m_row->setPressedKey(std::nullopt);
    m_sequence.clear();
    // Together with the cleared sequence this puts the next run back at its start, since step
    // counts up before it reads.
    m_position = -1;
}

// Starts over with all keys up: a pause, then each cap pressed and released in turn, again and
// again while the moment is on screen.
void OnboardingShortcutMoment::restartAnimation()
{
    // Needed even if nothing starts afterwards: it cancels a pending timeout and releases a cap
    // left down when motion is reduced or the labels are gone.
    stopAnimation();
    if (m_reduceMotion || !isVisible())
        return;
    m_sequence = onboardingPressSequence(keyLabels());
    if (m_sequence.isEmpty())
        return;
    m_timer->start(pauseBeforeCycle);
}

void OnboardingShortcutMoment::step()
{
    ++m_position;
    // For Shift and K the sequence has 4 entries, shown at positions 0 to 3 for 220, 360, 220 and
    // 360 ms. Position 4 is past the end, so it goes back to -1 and waits 850 ms, which makes a
    // cycle of 2010 ms.
    if (m_position >= m_sequence.size()) {
        m_position = -1;
        m_timer->start(pauseBeforeCycle);
        return;
    }
    const std::optional<QString>& entry = m_sequence.at(m_position);
    m_row->setPressedKey(entry);
    m_timer->start(entry ? pressHold : releaseHold);
}

} // namespace pinwell
