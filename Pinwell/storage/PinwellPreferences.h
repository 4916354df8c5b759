#pragma once

#include "Eavesly/NotchPlacement.h"
#include "Pinwell/languages/AppLanguage.h"
#include "Pinwell/languages/LocalizedMessage.h"
#include "Pinwell/model/CaptureHint.h"
#include "Pinwell/model/CueShortcut.h"
#include "Pinwell/model/NotchAnimationStyle.h"
#include "Pinwell/storage/CueSavedSound.h"
#include "Pinwell/storage/DashboardCardTextSize.h"
#include "Pinwell/storage/FileError.h"
#include "Pinwell/storage/PreferenceValues.h"
#include "Platform/DesktopApplications.h"
#include "Platform/LoginItem.h"
#include "Platform/Result.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace pinwell::platform {
class UserDefaults;
}

namespace pinwell {

class LanguageStore;

// Action raw value ("capture", "dashboard", "search", "pause") to its shortcut.
using ShortcutMap = QMap<QString, CueShortcut>;

// The program's settings. Each setting is read once from the user defaults when the object is
// built and written back under its own key the moment it is assigned, so there is no save step.
// The excluded applications, excluded websites and shortcuts are stored only through their own
// operations; assigning those lists directly changes memory alone. Launch at login lives in the
// autostart entry, not in the defaults. Main thread only.
class PinwellPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showTray READ showTray WRITE setShowTray NOTIFY showTrayChanged)
    Q_PROPERTY(bool isPaused READ isPaused WRITE setIsPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool showAttachedConfirmation READ showAttachedConfirmation WRITE
                   setShowAttachedConfirmation NOTIFY showAttachedConfirmationChanged)
    Q_PROPERTY(bool confirmationSound READ confirmationSound WRITE setConfirmationSound NOTIFY
                   confirmationSoundChanged)
    Q_PROPERTY(pinwell::CueSavedSound cueSavedSound READ cueSavedSound WRITE setCueSavedSound NOTIFY
                   cueSavedSoundChanged)
    Q_PROPERTY(pinwell::CueSavedSound cueReturnSound READ cueReturnSound WRITE setCueReturnSound
                   NOTIFY cueReturnSoundChanged)
    Q_PROPERTY(bool contextPeeks READ contextPeeks WRITE setContextPeeks NOTIFY contextPeeksChanged)
    Q_PROPERTY(pinwell::AppLanguage appLanguage READ appLanguage WRITE setAppLanguage NOTIFY
                   appLanguageChanged)
    Q_PROPERTY(bool localCompletionEnabled READ localCompletionEnabled WRITE
                   setLocalCompletionEnabled NOTIFY localCompletionEnabledChanged)
    Q_PROPERTY(bool captureHintEnabled READ captureHintEnabled WRITE setCaptureHintEnabled NOTIFY
                   captureHintEnabledChanged)
    Q_PROPERTY(pinwell::CaptureHintDwell captureHintDwell READ captureHintDwell WRITE
                   setCaptureHintDwell NOTIFY captureHintDwellChanged)
    Q_PROPERTY(pinwell::CaptureHintFrequency captureHintFrequency READ captureHintFrequency WRITE
                   setCaptureHintFrequency NOTIFY captureHintFrequencyChanged)
    Q_PROPERTY(bool contextReturnSound READ contextReturnSound WRITE setContextReturnSound NOTIFY
                   contextReturnSoundChanged)
    Q_PROPERTY(bool systemNotifications READ systemNotifications WRITE setSystemNotifications NOTIFY
                   systemNotificationsChanged)
    Q_PROPERTY(bool showNotch READ showNotch WRITE setShowNotch NOTIFY showNotchChanged)
    Q_PROPERTY(
        bool autoHideNotch READ autoHideNotch WRITE setAutoHideNotch NOTIFY autoHideNotchChanged)
    Q_PROPERTY(pinwell::IdleNotchSize idleNotchSize READ idleNotchSize WRITE setIdleNotchSize NOTIFY
                   idleNotchSizeChanged)
    Q_PROPERTY(pinwell::ExternalNotchSizingMap externalNotchSizing READ externalNotchSizing WRITE
                   setExternalNotchSizing NOTIFY externalNotchSizingChanged)
    Q_PROPERTY(pinwell::NotchDisplayMode notchDisplayMode READ notchDisplayMode WRITE
                   setNotchDisplayMode NOTIFY notchDisplayModeChanged)
    Q_PROPERTY(
        pinwell::NotchSize notchSize READ notchSize WRITE setNotchSize NOTIFY notchSizeChanged)
    Q_PROPERTY(eavesly::NotchPlacement notchPlacement READ notchPlacement WRITE setNotchPlacement
                   NOTIFY notchPlacementChanged)
    Q_PROPERTY(pinwell::NotchAnimationStyle notchAnimationStyle READ notchAnimationStyle WRITE
                   setNotchAnimationStyle NOTIFY notchAnimationStyleChanged)
    Q_PROPERTY(double hoverOpenDelay READ hoverOpenDelay WRITE setHoverOpenDelay NOTIFY
                   hoverOpenDelayChanged)
    Q_PROPERTY(double autoCloseDelay READ autoCloseDelay WRITE setAutoCloseDelay NOTIFY
                   autoCloseDelayChanged)
    Q_PROPERTY(bool showInFullScreen READ showInFullScreen WRITE setShowInFullScreen NOTIFY
                   showInFullScreenChanged)
    Q_PROPERTY(pinwell::DashboardSortOrder dashboardSortOrder READ dashboardSortOrder WRITE
                   setDashboardSortOrder NOTIFY dashboardSortOrderChanged)
    Q_PROPERTY(pinwell::DashboardCardTextSize dashboardCardTextSize READ dashboardCardTextSize WRITE
                   setDashboardCardTextSize NOTIFY dashboardCardTextSizeChanged)
    Q_PROPERTY(QList<pinwell::IgnoredApplication> ignoredApplications READ ignoredApplications WRITE
                   setIgnoredApplications NOTIFY ignoredApplicationsChanged)
    Q_PROPERTY(QStringList ignoredWebsites READ ignoredWebsites WRITE setIgnoredWebsites NOTIFY
                   ignoredWebsitesChanged)
    Q_PROPERTY(
        pinwell::ShortcutMap shortcuts READ shortcuts WRITE setShortcuts NOTIFY shortcutsChanged)
    Q_PROPERTY(bool automaticLinkPreviews READ automaticLinkPreviews WRITE setAutomaticLinkPreviews
                   NOTIFY automaticLinkPreviewsChanged)
    Q_PROPERTY(bool isRecordingShortcut READ isRecordingShortcut WRITE setIsRecordingShortcut NOTIFY
                   isRecordingShortcutChanged)
    Q_PROPERTY(std::optional<pinwell::LocalizedMessage> shortcutError READ shortcutError WRITE
                   setShortcutError NOTIFY shortcutErrorChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLoginValue NOTIFY
                   launchAtLoginChanged)
    Q_PROPERTY(std::optional<QString> launchAtLoginError READ launchAtLoginError NOTIFY
                   launchAtLoginErrorChanged)
public:
    // Reads every setting from `defaults`; launch at login is read from `loginItem`, and excluded
    // applications are described by `applications`; the language read is handed to
    // `languageStore` (all four must outlive the object).
    PinwellPreferences(platform::UserDefaults& defaults, platform::LoginItem& loginItem,
                       const platform::DesktopApplications& applications,
                       LanguageStore& languageStore, QObject* parent = nullptr);

    bool showTray() const { return m_showTray; }
    bool isPaused() const { return m_isPaused; }
    bool showAttachedConfirmation() const { return m_showAttachedConfirmation; }
    bool confirmationSound() const { return m_confirmationSound; }
    const pinwell::CueSavedSound& cueSavedSound() const { return m_cueSavedSound; }
    const pinwell::CueSavedSound& cueReturnSound() const { return m_cueReturnSound; }
    bool contextPeeks() const { return m_contextPeeks; }
    const pinwell::AppLanguage& appLanguage() const { return m_appLanguage; }
    bool localCompletionEnabled() const { return m_localCompletionEnabled; }
    bool captureHintEnabled() const { return m_captureHintEnabled; }
    const pinwell::CaptureHintDwell& captureHintDwell() const { return m_captureHintDwell; }
    const pinwell::CaptureHintFrequency& captureHintFrequency() const
    {
        return m_captureHintFrequency;
    }
    bool contextReturnSound() const { return m_contextReturnSound; }
    bool systemNotifications() const { return m_systemNotifications; }
    bool showNotch() const { return m_showNotch; }
    bool autoHideNotch() const { return m_autoHideNotch; }
    const pinwell::IdleNotchSize& idleNotchSize() const { return m_idleNotchSize; }
    const pinwell::ExternalNotchSizingMap& externalNotchSizing() const
    {
        return m_externalNotchSizing;
    }
    const pinwell::NotchDisplayMode& notchDisplayMode() const { return m_notchDisplayMode; }
    const pinwell::NotchSize& notchSize() const { return m_notchSize; }
    const eavesly::NotchPlacement& notchPlacement() const { return m_notchPlacement; }
    const pinwell::NotchAnimationStyle& notchAnimationStyle() const
    {
        return m_notchAnimationStyle;
    }
    double hoverOpenDelay() const { return m_hoverOpenDelay; }
    double autoCloseDelay() const { return m_autoCloseDelay; }
    bool showInFullScreen() const { return m_showInFullScreen; }
    const pinwell::DashboardSortOrder& dashboardSortOrder() const { return m_dashboardSortOrder; }
    const pinwell::DashboardCardTextSize& dashboardCardTextSize() const
    {
        return m_dashboardCardTextSize;
    }
    const QList<pinwell::IgnoredApplication>& ignoredApplications() const
    {
        return m_ignoredApplications;
    }
    const QStringList& ignoredWebsites() const { return m_ignoredWebsites; }
    const pinwell::ShortcutMap& shortcuts() const { return m_shortcuts; }
    bool automaticLinkPreviews() const { return m_automaticLinkPreviews; }

    void setShowTray(bool value) { assign(&PinwellPreferences::m_showTray, value); }
    void setIsPaused(bool value) { assign(&PinwellPreferences::m_isPaused, value); }
    void setShowAttachedConfirmation(bool value)
    {
        assign(&PinwellPreferences::m_showAttachedConfirmation, value);
    }
    void setConfirmationSound(bool value)
    {
        assign(&PinwellPreferences::m_confirmationSound, value);
    }
    void setCueSavedSound(const pinwell::CueSavedSound& value)
    {
        assign(&PinwellPreferences::m_cueSavedSound, value);
    }
    void setCueReturnSound(const pinwell::CueSavedSound& value)
    {
        assign(&PinwellPreferences::m_cueReturnSound, value);
    }
    void setContextPeeks(bool value) { assign(&PinwellPreferences::m_contextPeeks, value); }
    void setAppLanguage(const pinwell::AppLanguage& value);
    void setLocalCompletionEnabled(bool value)
    {
        assign(&PinwellPreferences::m_localCompletionEnabled, value);
    }
    void setCaptureHintEnabled(bool value)
    {
        assign(&PinwellPreferences::m_captureHintEnabled, value);
    }
    void setCaptureHintDwell(const pinwell::CaptureHintDwell& value)
    {
        assign(&PinwellPreferences::m_captureHintDwell, value);
    }
    void setCaptureHintFrequency(const pinwell::CaptureHintFrequency& value)
    {
        assign(&PinwellPreferences::m_captureHintFrequency, value);
    }
    void setContextReturnSound(bool value)
    {
        assign(&PinwellPreferences::m_contextReturnSound, value);
    }
    void setSystemNotifications(bool value)
    {
        assign(&PinwellPreferences::m_systemNotifications, value);
    }
    void setShowNotch(bool value) { assign(&PinwellPreferences::m_showNotch, value); }
    void setAutoHideNotch(bool value) { assign(&PinwellPreferences::m_autoHideNotch, value); }
    void setIdleNotchSize(const pinwell::IdleNotchSize& value)
    {
        assign(&PinwellPreferences::m_idleNotchSize, value);
    }
    void setExternalNotchSizing(const pinwell::ExternalNotchSizingMap& value)
    {
        assign(&PinwellPreferences::m_externalNotchSizing, value);
    }
    void setNotchDisplayMode(const pinwell::NotchDisplayMode& value)
    {
        assign(&PinwellPreferences::m_notchDisplayMode, value);
    }
    void setNotchSize(const pinwell::NotchSize& value)
    {
        assign(&PinwellPreferences::m_notchSize, value);
    }
    void setNotchPlacement(const eavesly::NotchPlacement& value)
    {
        assign(&PinwellPreferences::m_notchPlacement, value);
    }
    void setNotchAnimationStyle(const pinwell::NotchAnimationStyle& value)
    {
        assign(&PinwellPreferences::m_notchAnimationStyle, value);
    }
    void setHoverOpenDelay(double value) { assign(&PinwellPreferences::m_hoverOpenDelay, value); }
    void setAutoCloseDelay(double value) { assign(&PinwellPreferences::m_autoCloseDelay, value); }
    void setShowInFullScreen(bool value) { assign(&PinwellPreferences::m_showInFullScreen, value); }
    void setDashboardSortOrder(const pinwell::DashboardSortOrder& value)
    {
        assign(&PinwellPreferences::m_dashboardSortOrder, value);
    }
    void setDashboardCardTextSize(const pinwell::DashboardCardTextSize& value)
    {
        assign(&PinwellPreferences::m_dashboardCardTextSize, value);
    }
    void setIgnoredApplications(const QList<pinwell::IgnoredApplication>& value)
    {
        assign(&PinwellPreferences::m_ignoredApplications, value);
    }
    void setIgnoredWebsites(const QStringList& value)
    {
        assign(&PinwellPreferences::m_ignoredWebsites, value);
    }
    void setShortcuts(const pinwell::ShortcutMap& value)
    {
        assign(&PinwellPreferences::m_shortcuts, value);
    }
    void setAutomaticLinkPreviews(bool value)
    {
        assign(&PinwellPreferences::m_automaticLinkPreviews, value);
    }

    // Working state of the settings screens; never stored.
    bool isRecordingShortcut() const { return m_isRecordingShortcut; }
    void setIsRecordingShortcut(bool value);
    // Why the last shortcut change or hot-key registration was refused, kept as catalog keys so
    // that it reads in the language shown.
    const std::optional<LocalizedMessage>& shortcutError() const { return m_shortcutError; }
    void setShortcutError(const std::optional<LocalizedMessage>& value);
    // An extra check run last before a shortcut set is accepted: a refusal, or nothing.
    std::function<std::optional<LocalizedMessage>(const ShortcutMap&)> validateShortcuts;

    // Whether the autostart entry is in place. Assigning changes only the published value; the
    // entry changes through setLaunchAtLogin.
    bool launchAtLogin() const { return m_launchAtLogin; }
    void setLaunchAtLoginValue(bool value);
    const std::optional<QString>& launchAtLoginError() const { return m_launchAtLoginError; }
    // Writes or removes the autostart entry, then reads its state back from the file.
    void setLaunchAtLogin(bool enabled);

    // Excluded applications, identified by their desktop-file id.
    bool isIgnoredApplication(const std::optional<QString>& applicationId) const;
    // Adds the application described by the desktop entry at `url`; an entry that cannot be read
    // or is not an application fails with readCorruptFile and changes nothing.
    platform::Status<FileError> addIgnoredApplication(const QUrl& url);
    void removeIgnoredApplication(const QString& applicationId);

    // Excluded websites, kept as bare host names; a host also excludes its subdomains.
    bool addIgnoredWebsite(const QString& text);
    void removeIgnoredWebsite(const QString& host);
    bool isIgnoredWebsite(const std::optional<QString>& text) const;

    // Two keys kept for other parts of the program.
    std::optional<QByteArray> localCompletionHistory() const;
    void setLocalCompletionHistory(const std::optional<QByteArray>& data);
    std::optional<QDateTime> captureHintLastShown() const;
    void setCaptureHintLastShown(const QDateTime& date);

    // While a control changes settings many times a second (a slider being dragged), the file
    // writes of the changes are held back; the settings themselves change at once. Each hold
    // is released once; the file is then written once, off the main thread, so that a drag
    // never waits for the disk.
    void holdWrites();
    void releaseWrites();

    // Derived settings.
    PinwellAppearance appearance() const;
    void setAppearance(PinwellAppearance appearance);
    eavesly::NotchPlacement effectiveNotchPlacement() const;
    ExternalNotchSizing notchSizing(const QString& displayIdentifier, bool isBuiltIn) const;

    // Shortcut changes pass the checks of applyShortcuts; a refusal explains itself in
    // shortcutError and leaves the stored set alone.
    bool assignShortcut(const std::optional<CueShortcut>& shortcut, CueShortcutAction action);
    bool applyShortcuts(const ShortcutMap& shortcuts);

signals:
    void showTrayChanged();
    void isPausedChanged();
    void showAttachedConfirmationChanged();
    void confirmationSoundChanged();
    void cueSavedSoundChanged();
    void cueReturnSoundChanged();
    void contextPeeksChanged();
    void appLanguageChanged();
    void localCompletionEnabledChanged();
    void captureHintEnabledChanged();
    void captureHintDwellChanged();
    void captureHintFrequencyChanged();
    void contextReturnSoundChanged();
    void systemNotificationsChanged();
    void showNotchChanged();
    void autoHideNotchChanged();
    void idleNotchSizeChanged();
    void externalNotchSizingChanged();
    void notchDisplayModeChanged();
    void notchSizeChanged();
    void notchPlacementChanged();
    void notchAnimationStyleChanged();
    void hoverOpenDelayChanged();
    void autoCloseDelayChanged();
    void showInFullScreenChanged();
    void dashboardSortOrderChanged();
    void dashboardCardTextSizeChanged();
    void ignoredApplicationsChanged();
    void ignoredWebsitesChanged();
    void shortcutsChanged();
    void automaticLinkPreviewsChanged();
    void isRecordingShortcutChanged();
    void shortcutErrorChanged();
    void launchAtLoginChanged();
    void launchAtLoginErrorChanged();

private:
    // Each stored setting is described once, in the source file, by a binding: the member that
    // holds it, the signal that announces it and its `PreferenceSetting`.
    template <typename T> struct Binding;
    static const auto& bindings();
    // Calls `visit` with the binding of `member`.
    template <typename T, typename Visit>
    static void withBinding(T PinwellPreferences::*member, Visit&& visit);
    // Publishes a stored setting and, unless it is kept only through its own operations,
    // writes it under its key.
    template <typename T> void assign(T PinwellPreferences::*member, const T& value);
    // Writes a stored setting's current value under its key.
    template <typename T> void store(T PinwellPreferences::*member);
    template <typename T>
    void publish(T& field, const T& value, void (PinwellPreferences::*signal)());
    void readSettings();
    void setLaunchAtLoginError(const std::optional<QString>& value);

    platform::UserDefaults& m_defaults;
    platform::LoginItem& m_loginItem;
    const platform::DesktopApplications& m_applications;
    LanguageStore& m_languageStore;

    bool m_showTray{};
    bool m_isPaused{};
    bool m_showAttachedConfirmation{};
    bool m_confirmationSound{};
    pinwell::CueSavedSound m_cueSavedSound{};
    pinwell::CueSavedSound m_cueReturnSound{};
    bool m_contextPeeks{};
    pinwell::AppLanguage m_appLanguage{};
    bool m_localCompletionEnabled{};
    bool m_captureHintEnabled{};
    pinwell::CaptureHintDwell m_captureHintDwell{};
    pinwell::CaptureHintFrequency m_captureHintFrequency{};
    bool m_contextReturnSound{};
    bool m_systemNotifications{};
    bool m_showNotch{};
    bool m_autoHideNotch{};
    pinwell::IdleNotchSize m_idleNotchSize{};
    pinwell::ExternalNotchSizingMap m_externalNotchSizing{};
    pinwell::NotchDisplayMode m_notchDisplayMode{};
    pinwell::NotchSize m_notchSize{};
    eavesly::NotchPlacement m_notchPlacement{};
    pinwell::NotchAnimationStyle m_notchAnimationStyle{};
    double m_hoverOpenDelay{};
    double m_autoCloseDelay{};
    bool m_showInFullScreen{};
    pinwell::DashboardSortOrder m_dashboardSortOrder{};
    pinwell::DashboardCardTextSize m_dashboardCardTextSize{};
    QList<pinwell::IgnoredApplication> m_ignoredApplications{};
    QStringList m_ignoredWebsites{};
    pinwell::ShortcutMap m_shortcuts{};
    bool m_automaticLinkPreviews{};
    bool m_isRecordingShortcut = false;
    std::optional<LocalizedMessage> m_shortcutError;
    bool m_launchAtLogin = false;
    std::optional<QString> m_launchAtLoginError;
};

} // namespace pinwell
