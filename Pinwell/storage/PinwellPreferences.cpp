#include "PinwellPreferences.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/WebsiteExclusion.h"
#include "Pinwell/storage/StorageFiles.h"
#include "Platform/UserDefaults.h"

#include <QCollator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>
#include <QTextBoundaryFinder>
#include <cmath>

namespace pinwell {

using platform::fail;
using platform::ok;

namespace keys {
const QString showMenuBar = "preferences.showMenuBar";
const QString showDock = "preferences.showDock";
const QString isPaused = "preferences.paused";
const QString showAttachedConfirmation = "preferences.showAttachedConfirmation";
const QString confirmationSound = "preferences.confirmationSound";
const QString cueSavedSound = "preferences.cueSavedSound";
const QString cueReturnSound = "preferences.cueReturnSound";
const QString contextPeeks = "preferences.contextPeeks";
const QString appLanguage = "sandbox.language";
const QString localCompletionEnabled = "sandbox.localCompletion.enabled";
const QString captureHintEnabled = "sandbox.captureHint.enabled";
const QString captureHintDwell = "sandbox.captureHint.dwellMinutes";
const QString captureHintFrequency = "sandbox.captureHint.frequency";
const QString contextReturnSound = "preferences.contextReturnSound";
const QString systemNotifications = "preferences.systemNotifications";
const QString showNotch = "preferences.showNotch";
const QString autoHideNotch = "preferences.autoHideNotch";
const QString idleNotchSize = "preferences.idleNotchSize";
const QString externalNotchSizing = "preferences.externalNotchSizing";
const QString notchDisplayMode = "preferences.notchDisplayMode";
const QString notchSize = "preferences.notchSize";
const QString notchPlacement = "preferences.notchPlacement";
const QString notchAnimationStyle = "preferences.notchAnimationStyle";
const QString hoverOpenDelay = "preferences.hoverDelay";
const QString autoCloseDelay = "preferences.closeDelay";
const QString showInFullScreen = "preferences.fullScreen";
const QString dashboardSortOrder = "preferences.dashboardSort";
const QString dashboardCardTextSize = "preferences.dashboardCardTextSize";
const QString ignoredApplications = "preferences.ignoredApplications";
const QString ignoredWebsites = "preferences.ignoredWebsites";
const QString shortcuts = "preferences.shortcuts";
const QString automaticLinkPreviews = "preferences.automaticLinkPreviews";
const QString localCompletionHistory = "sandbox.localCompletion.history";
const QString captureHintLastShown = "sandbox.captureHint.lastShown";
} // namespace keys

namespace {

// The stored value only when it is a Boolean.
bool objectBool(const platform::UserDefaults& defaults, const QString& key, bool fallback)
{
    return defaults.boolValue(key).value_or(fallback);
}

// The store's own Boolean reading: numbers are true when not zero, texts when they say so.
bool booleanGetter(const platform::UserDefaults& defaults, const QString& key)
{
    const auto value = defaults.value(key);
    if (!value)
        return false;
    if (const bool* b = std::get_if<bool>(&*value))
        return *b;
    if (const qint64* n = std::get_if<qint64>(&*value))
        return *n != 0;
    if (const double* d = std::get_if<double>(&*value))
        return *d != 0;
    if (const QString* text = std::get_if<QString>(&*value)) {
        const QString lower = text->trimmed().toLower();
        return lower == "true" || lower == "yes" || lower.toLongLong() != 0;
    }
    return false;
}

// The store's integer reading: a missing or unreadable value is 0.
qint64 integerGetter(const platform::UserDefaults& defaults, const QString& key)
{
    const auto value = defaults.value(key);
    if (!value)
        return 0;
    if (const qint64* n = std::get_if<qint64>(&*value))
        return *n;
    if (const double* d = std::get_if<double>(&*value))
        return std::isfinite(*d) && std::fabs(*d) < 1e18 ? qint64(*d) : 0;
    if (const bool* b = std::get_if<bool>(&*value))
        return *b ? 1 : 0;
    if (const QString* text = std::get_if<QString>(&*value))
        return text->trimmed().toLongLong();
    return 0;
}

double objectNumber(const platform::UserDefaults& defaults, const QString& key, double fallback)
{
    return defaults.doubleValue(key).value_or(fallback);
}

QString text(const platform::UserDefaults& defaults, const QString& key)
{
    return defaults.stringValue(key).value_or(QString());
}

std::optional<ShortcutMap> decodeShortcuts(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    ShortcutMap map;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto shortcut = fromJson<CueShortcut>(it.value());
        if (!shortcut)
            return std::nullopt;
        map.insert(it.key(), shortcut.value());
    }
    return map;
}

QByteArray encodeShortcuts(const ShortcutMap& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

ShortcutMap defaultShortcutMap()
{
    return CueShortcut::defaultShortcuts();
}

// One user-perceived character.
bool isOneCharacter(const QString& text)
{
    if (text.isEmpty())
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    return finder.toNextBoundary() == text.size();
}

// Every code point a letter, a mark or a digit; the empty text passes.
bool isSingleLetterOrNumber(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            break;
        default:
            return false;
        }
    }
    return true;
}

QString loginItemErrorText(platform::LoginItemError error)
{
    switch (error) {
    case platform::LoginItemError::cannotWrite:
        return QStringLiteral("Pinwell couldn’t be set to open at login because its autostart "
                              "folder can’t be written.");
    case platform::LoginItemError::cannotRemove:
        break;
    }
    return QStringLiteral(
        "Pinwell couldn’t stop opening at login because its autostart entry can’t be removed.");
}

} // namespace

PinwellPreferences::PinwellPreferences(platform::UserDefaults& defaults,
                                       platform::LoginItem& loginItem,
                                       const platform::DesktopApplications& applications,
                                       LanguageStore* languageStore, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_loginItem(loginItem), m_applications(applications),
      m_languageStore(languageStore ? languageStore : &LanguageStore::shared())
{
    m_launchAtLogin = m_loginItem.isEnabled();
    readSettings();
}

void PinwellPreferences::readSettings()
{
    const auto& d = m_defaults;
    m_dashboardCardTextSize =
        DashboardCardTextSize::fromStoredText(text(d, keys::dashboardCardTextSize))
            .value_or(DashboardCardTextSize{});
    m_automaticLinkPreviews = booleanGetter(d, keys::automaticLinkPreviews);
    m_showMenuBar = objectBool(d, keys::showMenuBar, true);
    m_showDock = objectBool(d, keys::showDock, false);
    m_isPaused = objectBool(d, keys::isPaused, false);
    m_showAttachedConfirmation = objectBool(d, keys::showAttachedConfirmation, true);
    m_confirmationSound = objectBool(d, keys::confirmationSound, true);
    m_cueSavedSound =
        cueSavedSoundFromLegacyName(d.stringValue(keys::cueSavedSound).value_or(QString()));
    m_cueReturnSound =
        fromRawValue<CueSavedSound>(text(d, keys::cueReturnSound)).value_or(CueSavedSound::bubble);
    // The old "mute" saved sound meant no confirmation sound; the key is left as it is.
    if (text(d, keys::cueSavedSound).toLower() == "mute")
        m_confirmationSound = false;
    m_contextPeeks = objectBool(d, keys::contextPeeks, true);
    m_appLanguage =
        appLanguageFromRawValue(text(d, keys::appLanguage)).value_or(AppLanguage::system);
    m_languageStore->setSelection(m_appLanguage);
    m_localCompletionEnabled = objectBool(d, keys::localCompletionEnabled, true);
    m_captureHintEnabled = booleanGetter(d, keys::captureHintEnabled);
    m_captureHintDwell =
        captureHintDwellFromRawValue(
            int(std::clamp<qint64>(integerGetter(d, keys::captureHintDwell), -1, 1000)))
            .value_or(CaptureHintDwell::three);
    m_captureHintFrequency = text(d, keys::captureHintFrequency) == "occasionally"
                                 ? CaptureHintFrequency::occasionally
                                 : CaptureHintFrequency::session;
    m_contextReturnSound = objectBool(d, keys::contextReturnSound, true);
    m_systemNotifications = objectBool(d, keys::systemNotifications, false);
    m_showNotch = objectBool(d, keys::showNotch, true);
    m_autoHideNotch = booleanGetter(d, keys::autoHideNotch);
    m_idleNotchSize = text(d, keys::idleNotchSize) == "compact" ? IdleNotchSize::compact
                                                                : IdleNotchSize::standard;
    m_externalNotchSizing =
        decodeExternalNotchSizing(d.dataValue(keys::externalNotchSizing).value_or(QByteArray()))
            .value_or(ExternalNotchSizingMap{});
    m_notchDisplayMode = notchDisplayModeFromRawValue(text(d, keys::notchDisplayMode))
                             .value_or(NotchDisplayMode::main);
    m_notchSize = notchSizeFromRawValue(text(d, keys::notchSize)).value_or(NotchSize::standard);
    m_notchPlacement = text(d, keys::notchPlacement) == "bottom" ? eavesly::NotchPlacement::bottom
                                                                 : eavesly::NotchPlacement::top;
    m_notchAnimationStyle = fromRawValue<NotchAnimationStyle>(text(d, keys::notchAnimationStyle))
                                .value_or(NotchAnimationStyle::smooth);
    m_hoverOpenDelay = objectNumber(d, keys::hoverOpenDelay, 0);
    m_autoCloseDelay = objectNumber(d, keys::autoCloseDelay, 0.18);
    m_showInFullScreen = objectBool(d, keys::showInFullScreen, true);
    m_dashboardSortOrder = text(d, keys::dashboardSortOrder) == "oldest"
                               ? DashboardSortOrder::oldest
                               : DashboardSortOrder::newest;
    m_ignoredApplications =
        decodeIgnoredApplications(d.dataValue(keys::ignoredApplications).value_or(QByteArray()))
            .value_or(QList<IgnoredApplication>{});
    for (const QString& stored : d.stringListValue(keys::ignoredWebsites).value_or(QStringList{})) {
        if (auto host = normalizedWebsiteHost(stored))
            m_ignoredWebsites.append(*host);
    }
    // A stored set is used as it is: missing actions stay without a shortcut.
    m_shortcuts = decodeShortcuts(d.dataValue(keys::shortcuts).value_or(QByteArray()))
                      .value_or(defaultShortcutMap());
}

template <typename T>
void PinwellPreferences::publish(T& field, const T& value, void (PinwellPreferences::*signal)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*signal)();
}

#define PINWELL_BOOL_SETTING(Name, member)                                                         \
    void PinwellPreferences::set##Name(bool value)                                                 \
    {                                                                                              \
        m_defaults.setBool(keys::member, value);                                                   \
        publish(m_##member, value, &PinwellPreferences::member##Changed);                          \
    }
#define PINWELL_TEXT_SETTING(Name, member, Type, toText)                                           \
    void PinwellPreferences::set##Name(const Type& value)                                          \
    {                                                                                              \
        m_defaults.setString(keys::member, toText(value));                                         \
        publish(m_##member, value, &PinwellPreferences::member##Changed);                          \
    }

PINWELL_BOOL_SETTING(ShowMenuBar, showMenuBar)
PINWELL_BOOL_SETTING(ShowDock, showDock)
PINWELL_BOOL_SETTING(IsPaused, isPaused)
PINWELL_BOOL_SETTING(ShowAttachedConfirmation, showAttachedConfirmation)
PINWELL_BOOL_SETTING(ConfirmationSound, confirmationSound)
PINWELL_BOOL_SETTING(ContextPeeks, contextPeeks)
PINWELL_BOOL_SETTING(LocalCompletionEnabled, localCompletionEnabled)
PINWELL_BOOL_SETTING(CaptureHintEnabled, captureHintEnabled)
PINWELL_BOOL_SETTING(ContextReturnSound, contextReturnSound)
PINWELL_BOOL_SETTING(SystemNotifications, systemNotifications)
PINWELL_BOOL_SETTING(ShowNotch, showNotch)
PINWELL_BOOL_SETTING(AutoHideNotch, autoHideNotch)
PINWELL_BOOL_SETTING(ShowInFullScreen, showInFullScreen)
PINWELL_BOOL_SETTING(AutomaticLinkPreviews, automaticLinkPreviews)

PINWELL_TEXT_SETTING(CueSavedSound, cueSavedSound, CueSavedSound, rawValue)
PINWELL_TEXT_SETTING(CueReturnSound, cueReturnSound, CueSavedSound, rawValue)
PINWELL_TEXT_SETTING(CaptureHintFrequency, captureHintFrequency, CaptureHintFrequency, rawValue)
PINWELL_TEXT_SETTING(IdleNotchSize, idleNotchSize, IdleNotchSize, rawValue)
PINWELL_TEXT_SETTING(NotchDisplayMode, notchDisplayMode, NotchDisplayMode, rawValue)
PINWELL_TEXT_SETTING(NotchSize, notchSize, NotchSize, rawValue)
PINWELL_TEXT_SETTING(NotchPlacement, notchPlacement, eavesly::NotchPlacement, eavesly::rawValue)
PINWELL_TEXT_SETTING(NotchAnimationStyle, notchAnimationStyle, NotchAnimationStyle, rawValue)
PINWELL_TEXT_SETTING(DashboardSortOrder, dashboardSortOrder, DashboardSortOrder, rawValue)

#undef PINWELL_BOOL_SETTING
#undef PINWELL_TEXT_SETTING

void PinwellPreferences::setAppLanguage(const AppLanguage& value)
{
    m_defaults.setString(keys::appLanguage, rawValue(value));
    publish(m_appLanguage, value, &PinwellPreferences::appLanguageChanged);
    m_languageStore->setSelection(value);
}

void PinwellPreferences::setCaptureHintDwell(const CaptureHintDwell& value)
{
    m_defaults.setInt(keys::captureHintDwell, rawValue(value));
    publish(m_captureHintDwell, value, &PinwellPreferences::captureHintDwellChanged);
}

void PinwellPreferences::setExternalNotchSizing(const ExternalNotchSizingMap& value)
{
    m_defaults.setData(keys::externalNotchSizing, encodeExternalNotchSizing(value));
    publish(m_externalNotchSizing, value, &PinwellPreferences::externalNotchSizingChanged);
}

void PinwellPreferences::setHoverOpenDelay(double value)
{
    m_defaults.setDouble(keys::hoverOpenDelay, value);
    publish(m_hoverOpenDelay, value, &PinwellPreferences::hoverOpenDelayChanged);
}

void PinwellPreferences::setAutoCloseDelay(double value)
{
    m_defaults.setDouble(keys::autoCloseDelay, value);
    publish(m_autoCloseDelay, value, &PinwellPreferences::autoCloseDelayChanged);
}

void PinwellPreferences::setDashboardCardTextSize(const DashboardCardTextSize& value)
{
    m_defaults.setString(keys::dashboardCardTextSize, value.storedText());
    publish(m_dashboardCardTextSize, value, &PinwellPreferences::dashboardCardTextSizeChanged);
}

void PinwellPreferences::setIgnoredApplications(const QList<IgnoredApplication>& value)
{
    publish(m_ignoredApplications, value, &PinwellPreferences::ignoredApplicationsChanged);
}

void PinwellPreferences::setIgnoredWebsites(const QStringList& value)
{
    publish(m_ignoredWebsites, value, &PinwellPreferences::ignoredWebsitesChanged);
}

void PinwellPreferences::setShortcuts(const ShortcutMap& value)
{
    publish(m_shortcuts, value, &PinwellPreferences::shortcutsChanged);
}

void PinwellPreferences::setIsRecordingShortcut(bool value)
{
    publish(m_isRecordingShortcut, value, &PinwellPreferences::isRecordingShortcutChanged);
}

void PinwellPreferences::setShortcutError(const std::optional<QString>& value)
{
    publish(m_shortcutError, value, &PinwellPreferences::shortcutErrorChanged);
}

void PinwellPreferences::setLaunchAtLoginValue(bool value)
{
    publish(m_launchAtLogin, value, &PinwellPreferences::launchAtLoginChanged);
}

void PinwellPreferences::setLaunchAtLoginError(const std::optional<QString>& value)
{
    publish(m_launchAtLoginError, value, &PinwellPreferences::launchAtLoginErrorChanged);
}

void PinwellPreferences::setLaunchAtLogin(bool enabled)
{
    setLaunchAtLoginError(std::nullopt);
    const auto result = m_loginItem.setEnabled(enabled);
    setLaunchAtLoginValue(m_loginItem.isEnabled());
    if (!result)
        setLaunchAtLoginError(m_languageStore->lookup(loginItemErrorText(result.error())));
}

// Excluded applications

bool PinwellPreferences::isIgnoredApplication(const std::optional<QString>& bundleIdentifier) const
{
    if (!bundleIdentifier)
        return false;
    return std::any_of(
        m_ignoredApplications.begin(), m_ignoredApplications.end(),
        [&](const IgnoredApplication& a) { return a.bundleIdentifier == *bundleIdentifier; });
}

platform::Status<FileError> PinwellPreferences::addIgnoredApplication(const QUrl& url)
{
    const FileError corrupt = FileError::of(FileError::Code::readCorruptFile, url.toString());
    if (!url.isLocalFile())
        return fail(corrupt);
    const QString path = url.toLocalFile();
    const std::optional<platform::DesktopApplication> application =
        m_applications.applicationInEntry(path);
    if (!application)
        return fail(corrupt);
    // The identifier the rest of the program reports for this application's windows.
    const QString name = application->name.trimmed();
    const IgnoredApplication entry{application->bundleIdentifier(),
                                   name.isEmpty() ? QFileInfo(path).completeBaseName() : name,
                                   path};

    QList<IgnoredApplication> list;
    for (const IgnoredApplication& existing : m_ignoredApplications) {
        if (existing.bundleIdentifier != entry.bundleIdentifier)
            list.append(existing);
    }
    list.append(entry);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(),
                     [&](const IgnoredApplication& a, const IgnoredApplication& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    setIgnoredApplications(list);
    storeIgnoredApplications();
    return ok();
}

void PinwellPreferences::removeIgnoredApplication(const QString& bundleIdentifier)
{
    QList<IgnoredApplication> list;
    for (const IgnoredApplication& existing : m_ignoredApplications) {
        if (existing.bundleIdentifier != bundleIdentifier)
            list.append(existing);
    }
    setIgnoredApplications(list);
    storeIgnoredApplications();
}

void PinwellPreferences::storeIgnoredApplications()
{
    m_defaults.setData(keys::ignoredApplications, encodeIgnoredApplications(m_ignoredApplications));
}

// Excluded websites

bool PinwellPreferences::addIgnoredWebsite(const QString& text)
{
    const auto host = normalizedWebsiteHost(text);
    if (!host)
        return false;
    QSet<QString> hosts(m_ignoredWebsites.begin(), m_ignoredWebsites.end());
    hosts.insert(*host);
    QStringList sorted(hosts.begin(), hosts.end());
    std::sort(sorted.begin(), sorted.end());
    setIgnoredWebsites(sorted);
    storeIgnoredWebsites();
    return true;
}

void PinwellPreferences::removeIgnoredWebsite(const QString& host)
{
    QStringList list = m_ignoredWebsites;
    list.removeAll(host);
    setIgnoredWebsites(list);
    storeIgnoredWebsites();
}

bool PinwellPreferences::isIgnoredWebsite(const std::optional<QString>& text) const
{
    const auto host = text ? normalizedWebsiteHost(*text) : std::nullopt;
    if (!host)
        return false;
    return std::any_of(
        m_ignoredWebsites.begin(), m_ignoredWebsites.end(),
        [&](const QString& entry) { return *host == entry || host->endsWith("." + entry); });
}

void PinwellPreferences::storeIgnoredWebsites()
{
    m_defaults.setStringList(keys::ignoredWebsites, m_ignoredWebsites);
}

// Keys kept for other parts

std::optional<QByteArray> PinwellPreferences::localCompletionHistory() const
{
    return m_defaults.dataValue(keys::localCompletionHistory);
}

void PinwellPreferences::setLocalCompletionHistory(const std::optional<QByteArray>& data)
{
    if (data)
        m_defaults.setData(keys::localCompletionHistory, *data);
    else
        m_defaults.remove(keys::localCompletionHistory);
}

std::optional<QDateTime> PinwellPreferences::captureHintLastShown() const
{
    const auto seconds = m_defaults.doubleValue(keys::captureHintLastShown);
    if (!seconds || !std::isfinite(*seconds) || std::fabs(*seconds) > 1e14)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*seconds * 1000)), Qt::UTC);
}

void PinwellPreferences::setCaptureHintLastShown(const QDateTime& date)
{
    m_defaults.setDouble(keys::captureHintLastShown, double(date.toMSecsSinceEpoch()) / 1000.0);
}

// Derived settings

PinwellAppearance PinwellPreferences::appearance() const
{
    if (!m_showNotch)
        return PinwellAppearance::menuBar;
    return m_autoHideNotch ? PinwellAppearance::autoHide : PinwellAppearance::visible;
}

void PinwellPreferences::setAppearance(PinwellAppearance appearance)
{
    if (appearance == PinwellAppearance::menuBar)
        setShowMenuBar(true);
    setAutoHideNotch(appearance == PinwellAppearance::autoHide);
    setShowNotch(appearance != PinwellAppearance::menuBar);
}

eavesly::NotchPlacement PinwellPreferences::effectiveNotchPlacement() const
{
    if (!m_showNotch)
        return eavesly::NotchPlacement::floating;
    return m_notchPlacement == eavesly::NotchPlacement::bottom ? eavesly::NotchPlacement::bottom
                                                               : eavesly::NotchPlacement::top;
}

ExternalNotchSizing PinwellPreferences::notchSizing(const QString& displayIdentifier,
                                                    bool isBuiltIn) const
{
    if (isBuiltIn)
        return {m_idleNotchSize, m_notchSize};
    return m_externalNotchSizing.value(displayIdentifier, ExternalNotchSizing{});
}

// Shortcuts

bool PinwellPreferences::assignShortcut(const std::optional<CueShortcut>& shortcut,
                                        CueShortcutAction action)
{
    ShortcutMap map = m_shortcuts;
    if (shortcut)
        map.insert(rawValue(action), *shortcut);
    else
        map.remove(rawValue(action));
    return applyShortcuts(map);
}

bool PinwellPreferences::applyShortcuts(const ShortcutMap& shortcuts)
{
    for (const CueShortcut& shortcut : shortcuts) {
        if (!(shortcut.modifiers & CueShortcut::countedModifiers)) {
            setShortcutError(QString("At least one modifier is required."));
            return false;
        }
        if (!isOneCharacter(shortcut.key) || !isSingleLetterOrNumber(shortcut.key)) {
            setShortcutError(QString("Use a letter or number with a modifier."));
            return false;
        }
    }
    QSet<QString> signatures;
    for (const CueShortcut& shortcut : shortcuts) {
        const QString signature = QString("%1:%2")
                                      .arg(shortcut.keyCode)
                                      .arg(shortcut.modifiers & CueShortcut::countedModifiers);
        if (signatures.contains(signature)) {
            setShortcutError(
                QString("That shortcut is already assigned to another Pinwell action."));
            return false;
        }
        signatures.insert(signature);
    }
    if (validateShortcuts) {
        if (auto refusal = validateShortcuts(shortcuts)) {
            setShortcutError(*refusal);
            return false;
        }
    }
    setShortcuts(shortcuts);
    storeShortcuts();
    setShortcutError(std::nullopt);
    return true;
}

void PinwellPreferences::storeShortcuts()
{
    m_defaults.setData(keys::shortcuts, encodeShortcuts(m_shortcuts));
}

} // namespace pinwell
