/*
 * Lets the user switch the sound of one cue moment on or off, choose it and listen to it. The
 * moment given at construction selects the wording, the pair of preferences read and written, and
 * the signals listened to. Clicks write to the preferences, and their change signals then refresh
 * the toggle and the button and fade the sound row. The picker is a popup created for each
 * opening, while the fade runs on a timer and time from the clock passed in. Switching off and
 * hiding the widget both close the picker and stop the preview.
 */
#include "Pinwell/settings/NotificationSoundSettings.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/SoundItem.h"
#include "Pinwell/settings/RichSoundPickerView.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellSecondaryControlChrome.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/TemplateImage.h"
#include "Platform/Clock.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace pinwell {

namespace {

// English source texts. The title and description go to the toggle row; soundLabel is looked up in
// the current language and becomes the sound button's accessible label.
struct MomentWords {
    QString title;
    QString description;
    QString soundLabel;
};

// Every moment other than leave gets the texts for returning, and the helpers below divide the
// moments the same way.
MomentWords momentTexts(CueSoundMoment moment)
{
    if (moment == CueSoundMoment::leave)
        return {QStringLiteral("Play a sound when I leave something"),
                QStringLiteral("Plays after you leave a note, checklist, link, or file."),
                QStringLiteral("Sound when I leave something")};
    return {QStringLiteral("Play a sound when something returns"),
            QStringLiteral("Plays a quiet sound when something you left wakes again."),
            QStringLiteral("Sound when something returns")};
}

// The setter in the toggle row and the choice of switchSignal must follow this same pairing.
// Otherwise the toggle would show one preference and change another.
bool switchValue(const PinwellPreferences& preferences, CueSoundMoment moment)
{
    return moment == CueSoundMoment::leave ? preferences.confirmationSound()
                                           : preferences.contextReturnSound();
}

// Read from the preferences at each call, so neither the button nor the widget holds a copy of the
// choice that could go stale.
CueSavedSound boundSound(const PinwellPreferences& preferences, CueSoundMoment moment)
{
    return moment == CueSoundMoment::leave ? preferences.cueSavedSound()
                                           : preferences.cueReturnSound();
}

// Shared by sizeHint() and paintEvent(). Both must add up the same steps, or the content would no
// longer fit the button's fixed width.
constexpr int soundButtonSpacing = 8;
constexpr qreal soundChevronSide = 9;

// The button that names the chosen sound and opens the picker: the sound glyph, the sound's name
// and a chevron on the secondary control's fill.
class SoundChoiceButton : public PinwellButtonBase, public AccessibleControl {
public:
    SoundChoiceButton(const LanguageStore& language, PinwellPreferences& preferences,
                      CueSoundMoment moment)
        : PinwellButtonBase(language), m_preferences(preferences), m_moment(moment),
          m_glyph(image(Hugeicon::sound)),
          m_chevron(TemplateImage::fromSvgFile(QStringLiteral(":/Symbols/chevron.down.svg")))
    {
        setObjectName(QStringLiteral("SoundChoiceButton"));
        // The button gets exactly its size hint, so a change of name has to be followed by
        // updateGeometry().
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Sets the accessible description for the first time. Within a constructor the call
        // resolves to this class's own override.
        languageChanged();
    }

    // The name in the current language. sizeHint() measures it and paintEvent() draws it, so both
    // have to take it from here.
    QString shownName() const
    {
        return store().lookup(item(boundSound(m_preferences, m_moment)).name);
    }

    QSize sizeHint() const override
    {
        const qreal text =
            QFontMetricsF(windowTextFont(PinwellTextStyle::navigation, std::nullopt, store()))
                .horizontalAdvance(shownName());
        // A name 60.3 wide gives 14 + 8 + 60.3 + 8 + 9 = 99.3, rounded up to 100 before the
        // padding of both sides is added. Plain conversion to int would cut the fraction off and
        // leave the text too little room.
        return {
            int(std::ceil(14 + soundButtonSpacing + text + soundButtonSpacing + soundChevronSide)) +
                2 * PinwellSecondaryControlChrome::horizontalPadding,
            32};
    }

    // Run when the stored sound changes. Another sound has another name, so the button needs a new
    // width as well as a repaint.
    void refresh()
    {
        languageChanged();
        updateGeometry();
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override
    {
        return store().lookup(momentTexts(m_moment).soundLabel);
    }
    // The sound's name and what it sounds like.
    QString accessibleValue() const override
    {
        const SoundItem& sound = item(boundSound(m_preferences, m_moment));
        // The pattern goes through the language store too, and the two parts are looked up before
        // they are put into it.
        return store().lookupFilled(
            QStringLiteral("{0}, {1}"),
            {store().lookup(sound.name), store().lookup(sound.description)});
    }
    const LanguageStore* accessibleLanguage() const override { return &store(); }
    void accessiblePress() override { click(); }

protected:
    void languageChanged() override
    {
        setAccessibleDescription(store().lookup(QStringLiteral("Choose a sound")));
        updateGeometry();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PinwellSecondaryControlChrome{false}.paint(painter, QRectF(rect()), isHovering());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Positions are worked out from left to right and mirrored here for right-to-left layouts.
        // In a button 150 wide, a rectangle from 12 to 26 moves to 124 to 138, which keeps its
        // distance of 12 from the edge.
        const auto visual = [&](const QRectF& logical) {
            return rtl ? QRectF(width() - logical.right(), logical.top(), logical.width(),
                                logical.height())
                       : logical;
        };
        qreal x = PinwellSecondaryControlChrome::horizontalPadding;
        if (m_glyph)
            m_glyph->paint(painter, visual({x, (height() - 14) / 2.0, 14, 14}),
                           PinwellPalette::grey(1));
        // Advances even when the glyph could not be loaded, so the text stays where sizeHint()
        // planned it.
        x += 14 + soundButtonSpacing;
        const QFont font = windowTextFont(PinwellTextStyle::navigation, std::nullopt, store());
        const QString name = shownName();
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(name);
        painter.setFont(font);
        painter.setPen(PinwellPalette::grey(1));
        // The extra pixel is slack for rounding. The chevron's position is computed from textWidth
        // alone and does not shift with it.
        painter.drawText(visual({x, 0, textWidth + 1, qreal(height())}),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
        x += textWidth + soundButtonSpacing;
        if (m_chevron)
            m_chevron->paint(painter,
                             visual({x, (height() - soundChevronSide) / 2.0, soundChevronSide,
                                     soundChevronSide}),
                             PinwellPalette::grey(0.6));
    }

private:
    PinwellPreferences& m_preferences;
    CueSoundMoment m_moment;
    std::optional<TemplateImage> m_glyph;
    std::optional<TemplateImage> m_chevron;
};

} // namespace

NotificationSoundSettings::NotificationSoundSettings(const LanguageStore& language,
                                                     PinwellPreferences& preferences,
                                                     CueSoundMoment moment, Sounds sounds,
                                                     platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_language(language), m_preferences(preferences), m_moment(moment),
      m_sounds(std::move(sounds)), m_clock(clock)
{
    const MomentWords words = momentTexts(moment);
    setObjectName(moment == CueSoundMoment::leave ? QStringLiteral("LeaveSoundSettings")
                                                  : QStringLiteral("ReturnSoundSettings"));
    // The setter only stores the value. The sound row reacts in showSwitch(), once the preference
    // reports its change.
    m_toggle = new SettingsToggleRow(m_language, words.title, words.description,
                                     {[this] { return isOn(); },
                                      [this](bool on) {
                                          if (m_moment == CueSoundMoment::leave)
                                              m_preferences.setConfirmationSound(on);
                                          else
                                              m_preferences.setContextReturnSound(on);
                                      }});

    // Kept under its own type for the signal below: m_soundButton is a pointer to the base class,
    // and refresh() exists only in SoundChoiceButton.
    auto* soundButton = new SoundChoiceButton(m_language, preferences, moment);
    m_soundButton = soundButton;
    // A click while the picker exists closes it, otherwise it opens one.
    connect(m_soundButton, &QAbstractButton::clicked, this,
            [this] { setPickerPresented(!m_picker); });
    m_previewButton = new PinwellButton(m_language, QStringLiteral("Play Preview"),
                                        PinwellSecondaryButtonStyle{false});
    m_previewButton->setLeadingIcon(Hugeicon::play);
    m_previewButton->setAccessibleDescription(
        m_language.lookup(QStringLiteral("Plays the selected sound")));
    // The row can still be clicked while it fades out, so the switch is checked at the moment of
    // the click.
    connect(m_previewButton, &QAbstractButton::clicked, this, [this] {
        if (isOn())
            preview(sound());
    });

    m_soundRow = new QWidget;
    m_soundRow->setObjectName(QStringLiteral("SoundRow"));
    auto* rowColumn = new QVBoxLayout(m_soundRow);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(14);
    rowColumn->addWidget(new PinwellDivider);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_soundButton);
    buttons->addWidget(m_previewButton);
    buttons->addStretch();
    rowColumn->addLayout(buttons);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_toggle);
    column->addWidget(m_soundRow);

    const auto switchSignal = moment == CueSoundMoment::leave
                                  ? &PinwellPreferences::confirmationSoundChanged
                                  : &PinwellPreferences::contextReturnSoundChanged;
    connect(&preferences, switchSignal, this, &NotificationSoundSettings::showSwitch);
    const auto soundSignal = moment == CueSoundMoment::leave
                                 ? &PinwellPreferences::cueSavedSoundChanged
                                 : &PinwellPreferences::cueReturnSoundChanged;
    connect(&preferences, soundSignal, this, [soundButton] { soundButton->refresh(); });
    // The description is stored as text already looked up, so a change of language has to set it
    // again.
    connect(&m_language, &LanguageStore::selectionChanged, this, [this] {
        m_previewButton->setAccessibleDescription(
            m_language.lookup(QStringLiteral("Plays the selected sound")));
    });
    // The row takes ownership of the effect. It stays installed for good, and fades change only
    // its opacity.
    m_rowOpacity = new QGraphicsOpacityEffect(m_soundRow);
    m_rowOpacity->setOpacity(1);
    m_soundRow->setGraphicsEffect(m_rowOpacity);
    m_fadeTimer = clock.makeTimer();
    m_fadeTimer->onTimeout = [this] { stepFade(); };
    // The first state is set directly, so opening the page shows no fade.
    m_soundRow->setVisible(isOn());
}

NotificationSoundSettings::~NotificationSoundSettings()
{
    // The picker is created without this widget as its parent, and its callbacks capture this, so
    // it must not outlive the widget. Deleting it in the destructor's body happens while the
    // members are still alive. If it is already gone the pointer is null and the delete does
    // nothing.
    delete m_picker.data();
}

bool NotificationSoundSettings::isOn() const
{
    return switchValue(m_preferences, m_moment);
}

CueSavedSound NotificationSoundSettings::sound() const
{
    return boundSound(m_preferences, m_moment);
}

// Defined here because the conversion to QAbstractButton needs the complete PinwellButtonBase,
// which the header only forward-declares.
QAbstractButton& NotificationSoundSettings::soundButton() const
{
    return *m_soundButton;
}

void NotificationSoundSettings::setPickerPresented(bool presented)
{
    // Closing is enough: the popup deletes itself on close, and m_picker, being a QPointer, turns
    // null by itself when that happens.
    if (!presented) {
        if (m_picker)
            m_picker->close();
        return;
    }
    // At most one picker exists, and none opens while the switch is off, so a repeated request has
    // no effect.
    if (m_picker || !isOn())
        return;
    // The callbacks store a chosen sound, play one for listening, and stop the playing. The
    // button's name is not updated here; it follows from the preference's change signal.
    auto* picker = new RichSoundPickerView(m_language, m_moment, sound(),
                                           {[this](CueSavedSound chosen) {
                                                if (m_moment == CueSoundMoment::leave)
                                                    m_preferences.setCueSavedSound(chosen);
                                                else
                                                    m_preferences.setCueReturnSound(chosen);
                                            },
                                            [this](CueSavedSound heard) {
                                                if (isOn())
                                                    preview(heard);
                                            },
                                            [this] { stopPreview(); }},
                                           m_clock);
    picker->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    setAccessiblePopup(m_soundButton, picker);
    // Asked before show(), because a popup can take the focus away from the button.
    picker->setOpenedByKeyboard(m_soundButton->hasKeyboardFocus());
    // Without a parent the popup does not inherit the direction, so it is passed on.
    picker->setLayoutDirection(layoutDirection());
    // Under the button, centred on it, kept on the button's screen.
    const QRect button(m_soundButton->mapToGlobal(QPoint(0, 0)), m_soundButton->size());
    // QRect::bottom() is the last row inside the rectangle. A button at 100 with a height of 32
    // has its bottom at 131, so the popup starts at 137 with five clear rows between them.
    QPoint origin(button.center().x() - picker->width() / 2, button.bottom() + 6);
    if (const QScreen* screen = m_soundButton->screen()) {
        const QRect area = screen->availableGeometry();
        // right() is inclusive as well, hence the + 1. On an area from 0 to 1919 a popup 300 wide
        // can start at 1620 at the latest. std::clamp requires the popup to be no wider than the
        // area.
        origin.setX(std::clamp(origin.x(), area.left(), area.right() + 1 - picker->width()));
    }
    picker->move(origin);
    m_picker = picker;
    picker->show();
}

// Runs on each change of the preference, whether it came from this toggle or from elsewhere.
// Switching off also ends what depends on the switch: the open picker and a preview that is still
// playing.
void NotificationSoundSettings::showSwitch()
{
    const bool on = isOn();
    m_toggle->refresh();
    fadeSoundRow(on);
    if (!on) {
        setPickerPresented(false);
        stopPreview();
    }
}

void NotificationSoundSettings::fadeSoundRow(bool shown)
{
    // A fade may still be running in the other direction; its timer must not go on with the new
    // values.
    m_fadeTimer->stop();
    if (systemReducesMotion()) {
        // Full opacity is restored here because an interrupted fade may have left the row half
        // transparent.
        m_rowOpacity->setOpacity(1);
        m_soundRow->setVisible(shown);
        return;
    }
    // A hidden row rests at opacity 1, so it has to be counted as 0 explicitly. A visible one
    // starts from its present opacity: if a fade-out is reversed at 0.4, the row goes from 0.4 to
    // 1 without a jump, over the full duration. isHidden() looks at the row's own state, so a page
    // that is not on screen does not count as hidden.
    m_fadeFrom = m_soundRow->isHidden() ? 0 : m_rowOpacity->opacity();
    m_fadeShows = shown;
    m_fadeStart = m_clock.monotonic();
    // Set before show(), or the row could appear at full opacity for a moment.
    m_rowOpacity->setOpacity(m_fadeFrom);
    m_soundRow->show();
    // Fires until stepFade() stops it, about ten times for a fade of 160 ms.
    m_fadeTimer->start(std::chrono::milliseconds(16));
}

void NotificationSoundSettings::stepFade()
{
    // Progress comes from elapsed time and not from the number of ticks, so late ticks do not
    // stretch the fade. Both counts are in nanoseconds, and the cap at 1 covers a tick that
    // arrives after the end.
    const double progress =
        std::min(1.0, double((m_clock.monotonic() - m_fadeStart).count()) /
                          double(std::chrono::nanoseconds(fadeDuration).count()));
    const qreal target = m_fadeShows ? 1 : 0;
    const qreal eased = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(progress);
    // For a fade-out from 1, after 40 of 160 ms, progress is 0.25, the eased value 0.125 and the
    // opacity 0.875.
    m_rowOpacity->setOpacity(m_fadeFrom + (target - m_fadeFrom) * eased);
    if (progress < 1)
        return;
    m_fadeTimer->stop();
    // Leaves the effect at rest for the next fade. A row that faded out is hidden in the same
    // call, before it can be painted at full opacity, and only then gives up its space in the
    // layout.
    m_rowOpacity->setOpacity(1);
    m_soundRow->setVisible(m_fadeShows);
}

void NotificationSoundSettings::preview(CueSavedSound sound)
{
    // Calling an empty std::function throws, so a widget built without a play callback stays
    // silent instead.
    if (m_sounds.play)
        m_sounds.play(sound);
}

// Called without knowing whether anything is playing, so the stop callback has to accept that
// case.
void NotificationSoundSettings::stopPreview()
{
    if (m_sounds.stop)
        m_sounds.stop();
}

void NotificationSoundSettings::hideEvent(QHideEvent* event)
{
    // The picker is a window of its own and would stay open when the page around this widget is
    // hidden.
    setPickerPresented(false);
    stopPreview();
    QWidget::hideEvent(event);
}

} // namespace pinwell
