/*
 * Records a keyboard shortcut for one action. startRecording and stopRecording bracket the shared
 * state: the keyboard grab, the application-wide event filter, the time limit and the preferences'
 * recording flag. In between, event() sends key presses and releases to keyDown and keyUp, which
 * track the held keys and show them through showLive. Letting go of the ordinary key hands the
 * combination to commit; a success ends the recording, while a refusal leaves it running with a
 * warning. m_valueTitle keeps the stored shortcut's text throughout, so that any way of stopping
 * can put it back.
 */
#include "Pinwell/settings/ShortcutRecorder.h"
#include "Pinwell/ui-kit/ShortcutText.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/BundledFonts.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Platform/Clock.h"
#include "Platform/ShortcutKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>
#include <cmath>

namespace pinwell {

namespace {

// Pairs the flag a shortcut stores with the Qt modifier that modifierText needs to name it.
struct ModifierName {
    quint64 flag;
    Qt::KeyboardModifier modifier;
};

// The order every shortcut is written in, as in CueShortcut::displayString.
constexpr ModifierName modifierNames[] = {
    {CueShortcut::control, Qt::ControlModifier},
    {CueShortcut::alt, Qt::AltModifier},
    {CueShortcut::shift, Qt::ShiftModifier},
    {CueShortcut::super, Qt::MetaModifier},
};

// The flag a modifier key holds; 0 for every other key. On X11 a modifier's own press arrives
// without its flag and its release with it, so the recorder follows these keys itself.
quint64 modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return CueShortcut::shift;
    case Qt::Key_Control:
        return CueShortcut::control;
    case Qt::Key_Alt:
        return CueShortcut::alt;
    case Qt::Key_Meta:
    // The Super keys and Meta count as one modifier, whichever of them the keyboard reports.
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return CueShortcut::super;
    default:
        return 0;
    }
}

// keyDown drops these keys, so pressing Caps Lock halfway neither becomes the shortcut's key nor
// clears a warning on screen.
bool isLockOrOtherModifier(int key)
{
    switch (key) {
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_AltGr:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// The characters a key gives without modifiers, lower-cased: its Latin-1 character, nothing for
// keys without one (function keys, arrows, Return).
QString keyText(Qt::Key key)
{
    const int code = int(key);
    // In these two ranges a Qt key code equals its Latin-1 character: Key_A is 0x41, which gives
    // "A" and then "a". Key_F1 lies far above them and gives an empty text.
    const bool printable = (code >= Qt::Key_Space && code <= Qt::Key_AsciiTilde) ||
                           (code >= Qt::Key_nobreakspace && code <= Qt::Key_ydiaeresis);
    return printable ? QString(QChar(char16_t(code))).toLower() : QString();
}

QFont capFont(qreal size)
{
    QFont font(bundledFontFamily);
    font.setPixelSize(qRound(size));
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

// Other Qt modifiers, such as the keypad's, have no flag and are dropped.
quint64 shortcutModifiers(Qt::KeyboardModifiers modifiers)
{
    quint64 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= CueShortcut::shift;
    if (modifiers & Qt::ControlModifier)
        flags |= CueShortcut::control;
    if (modifiers & Qt::AltModifier)
        flags |= CueShortcut::alt;
    if (modifiers & Qt::MetaModifier)
        flags |= CueShortcut::super;
    return flags;
}

// The modifier is tested first. F1 alone therefore brings the first sentence, and F1 with a
// counted modifier the second, as keyText gives it no text. No value means the combination may be
// tried; the preferences can still refuse it in commit.
std::optional<LocalizedMessage> shortcutKeyWarning(quint64 modifiers, const QString& key)
{
    if (!(modifiers & CueShortcut::countedModifiers))
        return LocalizedMessage("At least one modifier is required.");
    if (!isOneCharacter(key) || !isSingleLetterOrNumber(key))
        return LocalizedMessage("Use a letter or number with a modifier.");
    return std::nullopt;
}

ShortcutRecorder::ShortcutRecorder(const LanguageStore& language, CueShortcutAction action,
                                   Services services, QWidget* parent)
    : PinwellButtonBase(language, parent), m_action(action), m_services(services),
      m_limit(services.clock.makeTimer())
{
    installControlAccessibility();
    registerBundledFonts();
    setObjectName(QStringLiteral("ShortcutRecorder"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(narrowestWidth, fixedHeight);
    setAccessibleName(accessibleLabel());
    m_limit->setSingleShot(true);
    // Running out of time ends the recording and leaves the stored shortcut as it was.
    m_limit->onTimeout = [this] { stopRecording(); };
    connect(this, &QAbstractButton::clicked, this, &ShortcutRecorder::startRecording);
    PinwellPreferences& preferences = m_services.preferences;
    connect(&preferences, &PinwellPreferences::shortcutsChanged, this,
            &ShortcutRecorder::refreshValueTitle);
    // The flag lives in the preferences, so other code can end a recording by clearing it.
    // stopRecording resets m_recording before it clears the flag itself, so that change does not
    // come back through here.
    connect(&preferences, &PinwellPreferences::isRecordingShortcutChanged, this, [this] {
        if (m_recording && !m_services.preferences.isRecordingShortcut())
            stopRecording();
    });
    refreshValueTitle();
}

ShortcutRecorder::~ShortcutRecorder()
{
    // The keyboard grab and the preferences' flag belong to objects that outlive this widget, and
    // would stay set if it were destroyed in the middle of a recording.
    stopRecording();
}

QString ShortcutRecorder::accessibleLabel() const
{
    // The action's title is looked up on its own first, then filled into the looked-up sentence.
    return store().lookupFilled(QStringLiteral("Shortcut for {0}"),
                                {store().lookup(actionTitle(m_action))});
}

QString ShortcutRecorder::accessibleValue() const
{
    // While recording this is the live keys or the recording notice, otherwise the stored
    // shortcut.
    return text();
}

void ShortcutRecorder::refreshValueTitle()
{
    const ShortcutMap& shortcuts = m_services.preferences.shortcuts();
    const auto stored = shortcuts.constFind(rawValue(m_action));
    m_valueTitle = stored != shortcuts.constEnd() ? shortcutText(*stored, store())
                                                  : store().lookup(QStringLiteral("Not set"));
    // During a recording the text belongs to showLive. The new title is kept all the same, and
    // stopRecording shows it afterwards.
    if (!m_recording) {
        setText(m_valueTitle);
        setAccessibleDescription(m_valueTitle);
    }
    // Wide enough for the whole shortcut in the language's key names ("Súper+Mayús+Espacio").
    if (const int fitting = fittingWidth(); fitting != width()) {
        setFixedSize(fitting, fixedHeight);
        updateGeometry();
    }
    update();
}

QFont ShortcutRecorder::valueFont()
{
    QFont font(bundledFontFamily);
    font.setPixelSize(13);
    return font;
}

int ShortcutRecorder::fittingWidth() const
{
    const qreal text = QFontMetricsF(valueFont()).horizontalAdvance(m_valueTitle);
    // A text 61.2 pixels wide needs 62 plus both insets plus 2. The 2 spare pixels keep
    // paintEvent, which takes off the insets again, from eliding a text that just fits.
    return std::max(narrowestWidth, int(std::ceil(text)) + 2 * textInset + 2);
}

void ShortcutRecorder::languageChanged()
{
    refreshValueTitle();
    // The live keys hold translated names, so they are built again from the held state. The
    // warning on screen is passed back in and thereby kept.
    if (m_recording)
        showLive(m_heldModifiers | (m_heldPrimary ? m_heldPrimary->modifiers : 0),
                 m_heldPrimary ? m_heldPrimary->text : QString(), m_warning);
}

void ShortcutRecorder::startRecording()
{
    if (!isEnabled() || m_recording || !isVisible())
        return;
    // Focus comes before the grab: a recorder that loses it stops in its focusOutEvent, releasing
    // the keyboard and clearing the flag. Were this one to grab first, that release would undo its
    // grab.
    setFocus(Qt::MouseFocusReason);
    m_recording = true;
    m_heldPrimary.reset();
    m_heldModifiers = 0;
    // A missing window handle or a failed grab does not stop the recording; keys then arrive
    // through the focus alone.
    if (QWindow* handle = window()->windowHandle())
        m_services.keyboard.grab(*handle);
    // Clicks on other widgets never reach this one, so eventFilter has to watch the whole
    // application for them.
    qApp->installEventFilter(this);
    m_limit->start(recordingLimit);
    showLive(m_heldModifiers, {}, std::nullopt);
    if (!m_services.preferences.isRecordingShortcut())
        m_services.preferences.setIsRecordingShortcut(true);
}

void ShortcutRecorder::stopRecording()
{
    qApp->removeEventFilter(this);
    m_limit->stop();
    m_services.keyboard.release();
    // The flag is reset before anything below can call back. A nested call, for instance from the
    // preferences' signal, returns here and the feedback is given once. The three lines above run
    // even when nothing is being recorded.
    if (!std::exchange(m_recording, false))
        return;
    m_heldPrimary.reset();
    m_heldModifiers = 0;
    m_liveKeys.clear();
    m_warning.reset();
    setText(m_valueTitle);
    setPlainToolTip(this, {});
    setAccessibleDescription(m_valueTitle);
    update();
    if (onFeedback)
        onFeedback(false, std::nullopt);
    if (m_services.preferences.isRecordingShortcut())
        m_services.preferences.setIsRecordingShortcut(false);
}

bool ShortcutRecorder::event(QEvent* event)
{
    if (m_recording) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Every key belongs to the recorder: no window shortcut runs meanwhile.
            event->accept();
            return true;
        // Keys are handled here and kept from the button, so Space cannot click it and Tab cannot
        // move the focus during a recording.
        case QEvent::KeyPress:
            keyDown(static_cast<const QKeyEvent&>(*event));
            return true;
        case QEvent::KeyRelease:
            keyUp(static_cast<const QKeyEvent&>(*event));
            return true;
        case QEvent::WindowDeactivate:
            stopRecording();
            // Unlike the keys, this event still goes on to the base class.
            break;
        default:
            break;
        }
    }
    return PinwellButtonBase::event(event);
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event)
{
    // A click anywhere but on the recorder ends the recording.
    if (m_recording && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The press is not swallowed, so the clicked control still reacts to it.
        if (widget != this && !isAncestorOf(widget))
            stopRecording();
    }
    return PinwellButtonBase::eventFilter(watched, event);
}

void ShortcutRecorder::focusOutEvent(QFocusEvent* event)
{
    stopRecording();
    PinwellButtonBase::focusOutEvent(event);
}

void ShortcutRecorder::hideEvent(QHideEvent* event)
{
    stopRecording();
    PinwellButtonBase::hideEvent(event);
}

// Shift+1 on a US layout reports "!" as its key, which would fail the letter or number check. The
// scan code leads back to "1". An event without a scan code, or one the keyboard does not know,
// keeps the key it reports.
Qt::Key ShortcutRecorder::unmodifiedKey(const QKeyEvent& event) const
{
    if (event.nativeScanCode() != 0) {
        if (auto key = m_services.keyboard.unmodifiedKey(event.nativeScanCode()))
            return *key;
    }
    return Qt::Key(event.key());
}

void ShortcutRecorder::keyDown(const QKeyEvent& event)
{
    if (modifierOfKey(event.key())) {
        modifierChanged(event, true);
        return;
    }
    if (isLockOrOtherModifier(event.key()))
        return;
    // Escape and the two deleting keys are tested before the modifiers are looked at, so they act
    // the same with modifiers held and cannot be recorded themselves.
    if (event.key() == Qt::Key_Escape) {
        stopRecording();
        return;
    }
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) {
        // An empty value asks the preferences to remove the shortcut. If they refuse, the
        // recording goes on and shows their reason.
        if (!commit(std::nullopt))
            showLive(0, {}, m_services.preferences.shortcutError());
        return;
    }
    if (event.isAutoRepeat())
        return;
    // Modifiers reported with an ordinary key are reliable; they also catch a modifier pressed
    // before the recording began.
    m_heldModifiers |= shortcutModifiers(event.modifiers());
    const Qt::Key key = unmodifiedKey(event);
    // A second ordinary key replaces the first. After A and then B, letting go of A does nothing,
    // because keyUp waits for B.
    m_heldPrimary = HeldKey{key, keyText(key), m_heldModifiers};
    showLive(m_heldModifiers, m_heldPrimary->text,
             shortcutKeyWarning(m_heldModifiers, m_heldPrimary->text));
}

void ShortcutRecorder::modifierChanged(const QKeyEvent& event, bool pressed)
{
    const quint64 modifier = modifierOfKey(event.key());
    if (pressed)
        m_heldModifiers |= modifier;
    else
        m_heldModifiers &= ~modifier;
    if (m_heldPrimary) {
        // Modifiers are added to the held key but not taken away, so the order of release does not
        // matter. With Ctrl+K, letting go of Ctrl empties m_heldModifiers while the key keeps its
        // control flag, and the release of K still records Ctrl+K.
        m_heldPrimary->modifiers |= m_heldModifiers;
        showLive(m_heldModifiers, m_heldPrimary->text,
                 shortcutKeyWarning(m_heldPrimary->modifiers, m_heldPrimary->text));
    } else {
        // Letting go of the keys after a refusal keeps its sentence on screen until the next
        // attempt begins.
        showLive(m_heldModifiers, {}, pressed ? std::nullopt : m_warning);
    }
}

void ShortcutRecorder::keyUp(const QKeyEvent& event)
{
    if (modifierOfKey(event.key())) {
        modifierChanged(event, false);
        return;
    }
    // X11 sends a release with every auto-repeat, which must not end the attempt early. The other
    // tests skip keys that were down before the recording began or were replaced by a later one.
    if (event.isAutoRepeat() || !m_heldPrimary || unmodifiedKey(event) != m_heldPrimary->key)
        return;
    // The held key is taken out first, so the next press starts a new attempt whether or not this
    // one is accepted.
    const HeldKey held = *std::exchange(m_heldPrimary, std::nullopt);
    if (const auto warning = shortcutKeyWarning(held.modifiers, held.text)) {
        showLive(held.modifiers, held.text, warning);
        return;
    }
    const quint64 modifiers = held.modifiers & CueShortcut::countedModifiers;
    // A key without a known code is stored with code 0 and its text.
    const CueShortcut shortcut{CueShortcut::keyCodeFor(held.key).value_or(0), held.text, modifiers};
    if (!commit(shortcut))
        showLive(modifiers, held.text, m_services.preferences.shortcutError());
}

bool ShortcutRecorder::commit(const std::optional<CueShortcut>& shortcut)
{
    // On a refusal nothing has changed here; the callers then show the preferences' shortcutError.
    if (!m_services.preferences.assignShortcut(shortcut, m_action))
        return false;
    // The title is renewed before the recording stops, because stopRecording puts m_valueTitle
    // back on the button.
    refreshValueTitle();
    stopRecording();
    return true;
}

void ShortcutRecorder::showLive(quint64 modifiers, const QString& key,
                                const std::optional<LocalizedMessage>& warning)
{
    m_liveKeys.clear();
    // The names follow the table's order, not the order of pressing: Shift, then Ctrl, then K
    // gives Ctrl, Shift, "K".
    for (const ModifierName& entry : modifierNames) {
        if (modifiers & entry.flag)
            m_liveKeys.append(modifierText(entry.modifier, store()));
    }
    if (!key.isEmpty())
        m_liveKeys.append(key.toUpper());
    m_warning = warning;
    const QString recording = QStringLiteral("Recording…");
    // The text is set although paintEvent draws caps instead, since accessibleValue and the
    // accessible description are taken from it.
    setText(m_liveKeys.isEmpty() ? store().lookup(recording) : m_liveKeys.join(QLatin1Char(' ')));
    setPlainToolTip(this,
                    warning ? store().lookup(recording) + QLatin1Char(' ') + warning->text(store())
                            : store().lookup(recording));
    setAccessibleDescription(text());
    if (onFeedback)
        onFeedback(true, warning);
    update();
}

void ShortcutRecorder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scales every opacity below: a disabled button's fill is 0.42 * 0.10 = 0.042.
    const qreal e = isEnabled() ? 1.0 : 0.42;
    QPainterPath path;
    // The half pixel inset puts the 1 pixel outline on whole pixels and keeps it inside the
    // widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const bool hovering = isHovering() && isEnabled();
    const qreal fill = isDown() ? 0.14 : hovering ? 0.12 : 0.10;
    painter.fillPath(path, PinwellPalette::white(e * fill));
    const bool outlined = isEnabled() && (m_recording || hasFocus());
    const QColor border =
        outlined ? PinwellPalette::grey(0.5) : PinwellPalette::white(e * (hovering ? 0.24 : 0.12));
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
    // With no key held yet, the recording notice is drawn below as ordinary text.
    if (m_recording && !m_liveKeys.isEmpty()) {
        paintKeyCaps(painter, e);
        return;
    }
    painter.setFont(valueFont());
    painter.setPen(PinwellPalette::white(e));
    const QRectF textRect = QRectF(rect()).adjusted(textInset, 0, -textInset, 0);
    const QString shown =
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(textRect.width()));
    painter.drawText(textRect, Qt::AlignCenter, shown);
}

// Each key in its own cap, 4 pixels apart, the row centred; a cap is at least 22 pixels square
// and as wide as its name needs.
void ShortcutRecorder::paintKeyCaps(QPainter& painter, qreal emphasis) const
{
    constexpr qreal gap = 4, height = 22, padding = 5;
    QFont font = capFont(13);
    QList<qreal> widths;
    qreal total = 0;
    const auto measure = [&] {
        widths.clear();
        // Starting at minus one gap cancels the gap added after the last cap. Names 12, 20 and 12
        // pixels wide give caps of 22, 30 and 22, and a total of -4 + 26 + 34 + 26 = 82.
        total = -gap;
        const QFontMetricsF metrics(font);
        for (const QString& key : m_liveKeys) {
            widths.append(std::max(height, metrics.horizontalAdvance(key) + 2 * padding));
            total += widths.last() + gap;
        }
    };
    measure();
    // Leaves at least 4 pixels free at either end. The smaller font is tried once, and measure
    // sees it because it captures the font by reference.
    if (total > width() - 8) {
        font = capFont(10);
        measure();
    }
    painter.setFont(font);
    // A total of 82 in a width of 120 starts the row at 19.
    qreal x = (width() - total) / 2;
    const qreal y = (this->height() - height) / 2;
    for (int i = 0; i < m_liveKeys.size(); ++i) {
        const QRectF cap(x, y, widths[i], height);
        QPainterPath path;
        path.addRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.fillPath(path, PinwellPalette::white(emphasis * 0.07));
        painter.setPen(QPen(PinwellPalette::white(emphasis * 0.16), 1));
        painter.drawPath(path);
        painter.setPen(PinwellPalette::white(emphasis * 0.88));
        painter.drawText(cap, Qt::AlignCenter, m_liveKeys[i]);
        x += widths[i] + gap;
    }
}

} // namespace pinwell
