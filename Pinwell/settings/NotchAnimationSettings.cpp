/*
 * Builds the settings group for the notch's motion and keeps its menu, note and miniature in step
 * with the preferences and the desktop's reduce-motion setting. A menu choice is only written to
 * the preferences; their change signal then stops a running preview and refreshes the display, so
 * a change made elsewhere takes the same path. The preview button starts the playback, whose phase
 * changes are passed on to the miniature. The reduce-motion state is cached here and updated when
 * the system reports a change.
 */
#include "Pinwell/settings/NotchAnimationSettings.h"

#include "Eavesly/ReduceMotion.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/NotchAnimationPreviewPlayback.h"
#include "Pinwell/settings/NotchAnimationSample.h"
#include "Pinwell/settings/NotchSettingNames.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>

namespace pinwell {

namespace names = notch_setting_names;

namespace {

// The menu's options are built from this list in this order; a style missing here could not be
// picked there.
constexpr std::array styles{NotchAnimationStyle::smooth, NotchAnimationStyle::gentleSpring,
                            NotchAnimationStyle::bouncy, NotchAnimationStyle::fluid,
                            NotchAnimationStyle::minimal};

// The preview button, which tells assistive technology whether a run is playing.
class PreviewButton : public PinwellButton, public AccessibleControl {
public:
    PreviewButton(const LanguageStore& language, const NotchAnimationPreviewPlayback& playback)
        : PinwellButton(language, QStringLiteral("Preview animation"),
                        PinwellSecondaryButtonStyle{true}),
          m_playback(playback)
    {
        setLeadingIcon(Hugeicon::play);
        // Called explicitly because a virtual call made in the base constructor would not reach
        // this class's override, and the description would stay unset.
        languageChanged();
        adoptControlAccessibility(this);
        // The state is said with the description, so a change of it is told as one.
        connect(&playback, &NotchAnimationPreviewPlayback::isPlayingChanged, this, [this] {
            // Skips building the event when no assistive technology is listening.
            if (!QAccessible::isActive())
                return;
            QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
        });
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return text(); }
    // Read from the playback at the time of asking, so there is no copy of the state to keep up to
    // date.
    QString accessibleValue() const override
    {
        return store().lookup(m_playback.isPlaying() ? QStringLiteral("Playing")
                                                     : QStringLiteral("Ready"));
    }
    const LanguageStore* accessibleLanguage() const override { return &store(); }
    // Goes through click(), so a press by assistive technology emits the same clicked signal that
    // starts the preview.
    void accessiblePress() override { click(); }

protected:
    void languageChanged() override
    {
        PinwellButton::languageChanged();
        setAccessibleDescription(
            store().lookup(QStringLiteral("Plays a sample here without opening the real notch")));
    }

private:
    const NotchAnimationPreviewPlayback& m_playback;
};

} // namespace

NotchAnimationSettings::NotchAnimationSettings(const LanguageStore& language,
                                               PinwellPreferences& preferences,
                                               platform::Clock& clock, QWidget* parent)
    : SettingsGroup(language, QStringLiteral("Animation"), parent), m_preferences(preferences),
      m_playback(new NotchAnimationPreviewPlayback(clock, this)),
      m_note(new SettingsText(store(), {}, PinwellTextStyle::metadata, PinwellPalette::grey600())),
      m_sample(new NotchAnimationSample(clock)), m_reduceMotion(systemReducesMotion())
{
    setObjectName(QStringLiteral("NotchAnimationSettings"));
    QList<PinwellSelectionMenu::Option> options;
    for (NotchAnimationStyle style : styles)
        options.append(names::option(style));
    m_style =
        new PinwellSelectionMenu(store(), QStringLiteral("Notch animation"), {}, true, options);
    m_style->setFixedWidth(190);
    auto* styleRow = new QHBoxLayout;
    styleRow->setSpacing(16);
    styleRow->addWidget(new SettingsText(store(), QStringLiteral("Style"),
                                         PinwellTextStyle::navigationMedium,
                                         PinwellPalette::grey880()),
                        1);
    styleRow->addWidget(m_style);
    auto* styleLine = new QWidget;
    styleLine->setLayout(styleRow);
    styleRow->setContentsMargins(0, 0, 0, 0);

    m_preview = new PreviewButton(store(), *m_playback);
    auto* previewRow = new QHBoxLayout;
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->setSpacing(12);
    previewRow->addWidget(new SettingsText(store(),
                                           QStringLiteral("Preview only · No cues changed"),
                                           PinwellTextStyle::metadata, PinwellPalette::grey600()),
                          1);
    previewRow->addWidget(m_preview);
    auto* previewLine = new QWidget;
    previewLine->setLayout(previewRow);

    addRow(styleLine);
    addRow(m_note);
    addRow(m_sample);
    addRow(previewLine);

    // Writes the preference and nothing more; the miniature and menu follow from
    // notchAnimationStyleChanged below.
    connect(m_style, &PinwellSelectionMenu::selectionChanged, this,
            [&preferences](const QVariant& chosen) {
                preferences.setNotchAnimationStyle(names::valueOf<NotchAnimationStyle>(chosen));
            });
    connect(m_preview, &QAbstractButton::clicked, m_playback, &NotchAnimationPreviewPlayback::play);
    connect(&preferences, &PinwellPreferences::notchAnimationStyleChanged, this, [this] {
        // Stopped first, so the phase is back at collapsed when the new style is shown and no run
        // mixes two styles.
        m_playback->stop();
        showStyle();
    });
    connect(&eavesly::reduceMotionChanges(), &eavesly::ReduceMotionChanges::changed, this,
            &NotchAnimationSettings::showMotionSetting);
    connect(m_playback, &NotchAnimationPreviewPlayback::phaseChanged, this,
            &NotchAnimationSettings::showPhase);
    // Shared by the first fill and by each language change, since the description is stored as
    // translated text and would otherwise stay in the old language.
    const auto describeStyleMenu = [this] {
        m_style->setAccessibleDescription(
            store().lookup(QStringLiteral("Changes the notch’s opening and closing motion")));
    };
    connect(&store(), &LanguageStore::selectionChanged, this, describeStyleMenu);
    describeStyleMenu();
    // The connections above report later changes only, so the initial style and note are set by
    // hand.
    showStyle();
    m_note->setSourceText(note());
}

// Gives the untranslated phrase that serves as the source text of the note's label.
QString NotchAnimationSettings::note() const
{
    return m_reduceMotion
               ? QStringLiteral("Reduce Motion is on. Pinwell uses reduced motion for every style.")
               : QStringLiteral("Changes the motion, not when a cue appears or how long it stays.");
}

void NotchAnimationSettings::showStyle()
{
    const NotchAnimationStyle style = m_preferences.notchAnimationStyle();
    // Without this, setting the menu from the preferences could emit selectionChanged and write
    // the value straight back to them.
    const QSignalBlocker quiet(m_style);
    m_style->setValue(names::name(style));
    m_style->setSelection(int(style));
    showPhase();
}

void NotchAnimationSettings::showMotionSetting()
{
    const bool reduce = systemReducesMotion();
    // A notification that leaves the value as it was must not end a running preview.
    if (reduce == m_reduceMotion)
        return;
    // Stored before stop(), which can emit phaseChanged and so run showPhase() at once; that call
    // must already see the new value.
    m_reduceMotion = reduce;
    m_playback->stop();
    m_note->setSourceText(note());
    showPhase();
}

// Takes style, phase and reduced motion from where they are kept, so any handler can call it
// without passing state.
void NotchAnimationSettings::showPhase()
{
    m_sample->show(m_preferences.notchAnimationStyle(), m_playback->phase(), m_reduceMotion);
}

void NotchAnimationSettings::hideEvent(QHideEvent* event)
{
    SettingsGroup::hideEvent(event);
    // Leaves the notch collapsed; showing the group again does not resume the run.
    m_playback->stop();
}

} // namespace pinwell
