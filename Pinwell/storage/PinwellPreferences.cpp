#include "PinwellPreferences.h"
#include "Platform/JsonDocumentText.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/WebsiteExclusion.h"
#include "Pinwell/storage/PreferenceSetting.h"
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
const QString localCompletionHistory = "sandbox.localCompletion.history";
const QString captureHintLastShown = "sandbox.captureHint.lastShown";
} // namespace keys

namespace {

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
    return platform::jsonDocumentText(QJsonDocument(object), QJsonDocument::Compact);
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
                                       LanguageStore& languageStore, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_loginItem(loginItem), m_applications(applications),
      m_languageStore(languageStore)
{
    m_launchAtLogin = m_loginItem.isEnabled();
    readSettings();
}

template <typename T> struct PinwellPreferences::Binding {
    T PinwellPreferences::*member;
    void (PinwellPreferences::*changed)();
    PreferenceSetting<T> setting;
    // False for the lists that are stored only through their own operations.
    bool storedOnAssign = true;
};

namespace {

template <typename E> std::optional<E> exactRawValue(const QString& text)
{
    return fromRawValue<E>(text);
}

template <typename E> QString rawText(E value)
{
    return rawValue(value);
}

std::optional<QStringList> websiteHosts(const platform::UserDefaults& defaults, const QString& key)
{
    QStringList hosts;
    for (const QString& stored : defaults.stringListValue(key).value_or(QStringList{})) {
        if (auto host = normalizedWebsiteHost(stored))
            hosts.append(*host);
    }
    return hosts;
}

} // namespace

const auto& PinwellPreferences::bindings()
{
    using P = PinwellPreferences;
    using namespace preference;
    static const auto all = std::make_tuple(
        Binding<bool>{&P::m_showTray, &P::showTrayChanged,
                      boolean("preferences.showMenuBar", true)},
        Binding<bool>{&P::m_isPaused, &P::isPausedChanged, boolean("preferences.paused", false)},
        Binding<bool>{&P::m_showAttachedConfirmation, &P::showAttachedConfirmationChanged,
                      boolean("preferences.showAttachedConfirmation", true)},
        Binding<bool>{&P::m_confirmationSound, &P::confirmationSoundChanged,
                      boolean("preferences.confirmationSound", true)},
        // Names of sounds that are gone read as their nearest sound.
        Binding<CueSavedSound>{
            &P::m_cueSavedSound, &P::cueSavedSoundChanged,
            text<CueSavedSound>(
                "preferences.cueSavedSound", CueSavedSound{},
                [](const QString& stored) { return cueSavedSoundFromLegacyName(stored); },
                rawText<CueSavedSound>)},
        Binding<CueSavedSound>{
            &P::m_cueReturnSound, &P::cueReturnSoundChanged,
            text<CueSavedSound>("preferences.cueReturnSound", CueSavedSound::bubble,
                                exactRawValue<CueSavedSound>, rawText<CueSavedSound>)},
        Binding<bool>{&P::m_contextPeeks, &P::contextPeeksChanged,
                      boolean("preferences.contextPeeks", true)},
        Binding<AppLanguage>{&P::m_appLanguage, &P::appLanguageChanged,
                             text<AppLanguage>("sandbox.language", AppLanguage::system,
                                               appLanguageFromRawValue, rawText<AppLanguage>)},
        Binding<bool>{&P::m_localCompletionEnabled, &P::localCompletionEnabledChanged,
                      boolean("sandbox.localCompletion.enabled", true)},
        Binding<bool>{&P::m_captureHintEnabled, &P::captureHintEnabledChanged,
                      lenientBoolean("sandbox.captureHint.enabled")},
        // Minutes, stored as an integer; any number is read, clamped first.
        Binding<CaptureHintDwell>{
            &P::m_captureHintDwell,
            &P::captureHintDwellChanged,
            {"sandbox.captureHint.dwellMinutes", CaptureHintDwell::three,
             [](const platform::UserDefaults& defaults, const QString& key) {
                 return captureHintDwellFromRawValue(
                     int(std::clamp<qint64>(lenientInteger(defaults, key), -1, 1000)));
             },
             [](platform::UserDefaults& defaults, const QString& key,
                const CaptureHintDwell& value) { defaults.setInt(key, rawValue(value)); }}},
        Binding<CaptureHintFrequency>{
            &P::m_captureHintFrequency, &P::captureHintFrequencyChanged,
            text<CaptureHintFrequency>(
                "sandbox.captureHint.frequency", CaptureHintFrequency::session,
                exactRawValue<CaptureHintFrequency>, rawText<CaptureHintFrequency>)},
        Binding<bool>{&P::m_contextReturnSound, &P::contextReturnSoundChanged,
                      boolean("preferences.contextReturnSound", true)},
        Binding<bool>{&P::m_systemNotifications, &P::systemNotificationsChanged,
                      boolean("preferences.systemNotifications", false)},
        Binding<bool>{&P::m_showNotch, &P::showNotchChanged,
                      boolean("preferences.showNotch", true)},
        Binding<bool>{&P::m_autoHideNotch, &P::autoHideNotchChanged,
                      lenientBoolean("preferences.autoHideNotch")},
        Binding<IdleNotchSize>{
            &P::m_idleNotchSize, &P::idleNotchSizeChanged,
            text<IdleNotchSize>("preferences.idleNotchSize", IdleNotchSize::standard,
                                idleNotchSizeFromRawValue, rawText<IdleNotchSize>)},
        Binding<ExternalNotchSizingMap>{
            &P::m_externalNotchSizing, &P::externalNotchSizingChanged,
            data<ExternalNotchSizingMap>("preferences.externalNotchSizing", {},
                                         decodeExternalNotchSizing, encodeExternalNotchSizing)},
        Binding<NotchDisplayMode>{
            &P::m_notchDisplayMode, &P::notchDisplayModeChanged,
            text<NotchDisplayMode>("preferences.notchDisplayMode", NotchDisplayMode::main,
                                   notchDisplayModeFromRawValue, rawText<NotchDisplayMode>)},
        Binding<NotchSize>{&P::m_notchSize, &P::notchSizeChanged,
                           text<NotchSize>("preferences.notchSize", NotchSize::standard,
                                           notchSizeFromRawValue, rawText<NotchSize>)},
        Binding<eavesly::NotchPlacement>{
            &P::m_notchPlacement, &P::notchPlacementChanged,
            text<eavesly::NotchPlacement>(
                "preferences.notchPlacement", eavesly::NotchPlacement::top,
                // Only the top and the bottom are offered; other stored places read as the top.
                [](const QString& stored) -> std::optional<eavesly::NotchPlacement> {
                    if (stored == QLatin1String("bottom"))
                        return eavesly::NotchPlacement::bottom;
                    return std::nullopt;
                },
                [](eavesly::NotchPlacement placement) { return eavesly::rawValue(placement); })},
        Binding<NotchAnimationStyle>{&P::m_notchAnimationStyle, &P::notchAnimationStyleChanged,
                                     text<NotchAnimationStyle>("preferences.notchAnimationStyle",
                                                               NotchAnimationStyle::smooth,
                                                               exactRawValue<NotchAnimationStyle>,
                                                               rawText<NotchAnimationStyle>)},
        Binding<double>{&P::m_hoverOpenDelay, &P::hoverOpenDelayChanged,
                        number("preferences.hoverDelay", 0)},
        Binding<double>{&P::m_autoCloseDelay, &P::autoCloseDelayChanged,
                        number("preferences.closeDelay", 0.18)},
        Binding<bool>{&P::m_showInFullScreen, &P::showInFullScreenChanged,
                      boolean("preferences.fullScreen", true)},
        Binding<DashboardSortOrder>{
            &P::m_dashboardSortOrder, &P::dashboardSortOrderChanged,
            text<DashboardSortOrder>("preferences.dashboardSort", DashboardSortOrder::newest,
                                     dashboardSortOrderFromRawValue, rawText<DashboardSortOrder>)},
        Binding<DashboardCardTextSize>{
            &P::m_dashboardCardTextSize, &P::dashboardCardTextSizeChanged,
            text<DashboardCardTextSize>(
                "preferences.dashboardCardTextSize", DashboardCardTextSize{},
                DashboardCardTextSize::fromStoredText,
                [](const DashboardCardTextSize& size) { return size.storedText(); })},
        Binding<QList<IgnoredApplication>>{
            &P::m_ignoredApplications, &P::ignoredApplicationsChanged,
            data<QList<IgnoredApplication>>("preferences.ignoredApplications", {},
                                            decodeIgnoredApplications, encodeIgnoredApplications),
            false},
        Binding<QStringList>{&P::m_ignoredWebsites,
                             &P::ignoredWebsitesChanged,
                             {"preferences.ignoredWebsites",
                              {},
                              websiteHosts,
                              [](platform::UserDefaults& defaults, const QString& key,
                                 const QStringList& hosts) { defaults.setStringList(key, hosts); }},
                             false},
        // A stored set is used as it is: missing actions stay without a shortcut.
        Binding<ShortcutMap>{&P::m_shortcuts, &P::shortcutsChanged,
                             data<ShortcutMap>("preferences.shortcuts",
                                               CueShortcut::defaultShortcuts(), decodeShortcuts,
                                               encodeShortcuts),
                             false},
        Binding<bool>{&P::m_automaticLinkPreviews, &P::automaticLinkPreviewsChanged,
                      lenientBoolean("preferences.automaticLinkPreviews")});
    return all;
}

void PinwellPreferences::readSettings()
{
    std::apply(
        [this](const auto&... binding) {
            ((this->*binding.member = binding.setting.read(m_defaults)), ...);
        },
        bindings());
    // The old "mute" saved sound meant no confirmation sound; the key is left as it is.
    withBinding(&PinwellPreferences::m_cueSavedSound, [this](const Binding<CueSavedSound>& saved) {
        if (m_defaults.stringValue(saved.setting.key).value_or(QString()).toLower() == "mute")
            m_confirmationSound = false;
    });
    m_languageStore.setSelection(m_appLanguage);
}

template <typename T>
void PinwellPreferences::publish(T& field, const T& value, void (PinwellPreferences::*signal)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*signal)();
}

template <typename T, typename Visit>
void PinwellPreferences::withBinding(T PinwellPreferences::*member, Visit&& visit)
{
    const auto one = [&](const auto& binding) {
        if constexpr (std::is_same_v<decltype(binding.member), T PinwellPreferences::*>) {
            if (binding.member == member)
                visit(binding);
        }
    };
    std::apply([&](const auto&... binding) { (one(binding), ...); }, bindings());
}

template <typename T> void PinwellPreferences::assign(T PinwellPreferences::*member, const T& value)
{
    withBinding(member, [&](const Binding<T>& binding) {
        if (binding.storedOnAssign)
            binding.setting.write(m_defaults, value);
        publish(this->*member, value, binding.changed);
    });
}

template <typename T> void PinwellPreferences::store(T PinwellPreferences::*member)
{
    withBinding(member, [&](const Binding<T>& binding) {
        binding.setting.write(m_defaults, this->*member);
    });
}

// The setters in the header; one for each type of stored setting.
template void PinwellPreferences::assign(bool PinwellPreferences::*, const bool&);
template void PinwellPreferences::assign(double PinwellPreferences::*, const double&);
template void PinwellPreferences::assign(CueSavedSound PinwellPreferences::*, const CueSavedSound&);
template void PinwellPreferences::assign(CaptureHintDwell PinwellPreferences::*,
                                         const CaptureHintDwell&);
template void PinwellPreferences::assign(CaptureHintFrequency PinwellPreferences::*,
                                         const CaptureHintFrequency&);
template void PinwellPreferences::assign(IdleNotchSize PinwellPreferences::*, const IdleNotchSize&);
template void PinwellPreferences::assign(ExternalNotchSizingMap PinwellPreferences::*,
                                         const ExternalNotchSizingMap&);
template void PinwellPreferences::assign(NotchDisplayMode PinwellPreferences::*,
                                         const NotchDisplayMode&);
template void PinwellPreferences::assign(NotchSize PinwellPreferences::*, const NotchSize&);
template void PinwellPreferences::assign(eavesly::NotchPlacement PinwellPreferences::*,
                                         const eavesly::NotchPlacement&);
template void PinwellPreferences::assign(NotchAnimationStyle PinwellPreferences::*,
                                         const NotchAnimationStyle&);
template void PinwellPreferences::assign(DashboardSortOrder PinwellPreferences::*,
                                         const DashboardSortOrder&);
template void PinwellPreferences::assign(DashboardCardTextSize PinwellPreferences::*,
                                         const DashboardCardTextSize&);
template void PinwellPreferences::assign(QList<IgnoredApplication> PinwellPreferences::*,
                                         const QList<IgnoredApplication>&);
template void PinwellPreferences::assign(QStringList PinwellPreferences::*, const QStringList&);
template void PinwellPreferences::assign(ShortcutMap PinwellPreferences::*, const ShortcutMap&);

void PinwellPreferences::setAppLanguage(const AppLanguage& value)
{
    assign(&PinwellPreferences::m_appLanguage, value);
    m_languageStore.setSelection(value);
}

void PinwellPreferences::setIsRecordingShortcut(bool value)
{
    publish(m_isRecordingShortcut, value, &PinwellPreferences::isRecordingShortcutChanged);
}

void PinwellPreferences::setShortcutError(const std::optional<LocalizedMessage>& value)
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
        setLaunchAtLoginError(m_languageStore.lookup(loginItemErrorText(result.error())));
}

// Excluded applications

bool PinwellPreferences::isIgnoredApplication(const std::optional<QString>& applicationId) const
{
    if (!applicationId)
        return false;
    return std::any_of(
        m_ignoredApplications.begin(), m_ignoredApplications.end(),
        [&](const IgnoredApplication& a) { return a.applicationId == *applicationId; });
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
    const IgnoredApplication entry{application->applicationId(),
                                   name.isEmpty() ? QFileInfo(path).completeBaseName() : name,
                                   path};

    QList<IgnoredApplication> list;
    for (const IgnoredApplication& existing : m_ignoredApplications) {
        if (existing.applicationId != entry.applicationId)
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
    store(&PinwellPreferences::m_ignoredApplications);
    return ok();
}

void PinwellPreferences::removeIgnoredApplication(const QString& applicationId)
{
    QList<IgnoredApplication> list;
    for (const IgnoredApplication& existing : m_ignoredApplications) {
        if (existing.applicationId != applicationId)
            list.append(existing);
    }
    setIgnoredApplications(list);
    store(&PinwellPreferences::m_ignoredApplications);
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
    store(&PinwellPreferences::m_ignoredWebsites);
    return true;
}

void PinwellPreferences::removeIgnoredWebsite(const QString& host)
{
    QStringList list = m_ignoredWebsites;
    list.removeAll(host);
    setIgnoredWebsites(list);
    store(&PinwellPreferences::m_ignoredWebsites);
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

void PinwellPreferences::holdWrites()
{
    m_defaults.holdWrites();
}

void PinwellPreferences::releaseWrites()
{
    m_defaults.releaseWritesInBackground();
}

PinwellAppearance PinwellPreferences::appearance() const
{
    if (!m_showNotch)
        return PinwellAppearance::trayOnly;
    return m_autoHideNotch ? PinwellAppearance::autoHide : PinwellAppearance::visible;
}

void PinwellPreferences::setAppearance(PinwellAppearance appearance)
{
    if (appearance == PinwellAppearance::trayOnly)
        setShowTray(true);
    setAutoHideNotch(appearance == PinwellAppearance::autoHide);
    setShowNotch(appearance != PinwellAppearance::trayOnly);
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
            setShortcutError(LocalizedMessage("At least one modifier is required."));
            return false;
        }
        if (!isOneCharacter(shortcut.key) || !isSingleLetterOrNumber(shortcut.key)) {
            setShortcutError(LocalizedMessage("Use a letter or number with a modifier."));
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
                LocalizedMessage("That shortcut is already assigned to another Pinwell action."));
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
    store(&PinwellPreferences::m_shortcuts);
    setShortcutError(std::nullopt);
    return true;
}

} // namespace pinwell
