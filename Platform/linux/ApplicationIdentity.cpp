/*
 * Turns what a window says about itself into an application identity: the window is first looked
 * up in the desktop entries, and the id found there leads the names tried for the application
 * identifier. A first pass over those names accepts only known identifiers; a second takes the
 * first one that is not empty. Nothing is kept between calls.
 */
#include "ApplicationIdentity.h"

namespace pinwell::platform {

namespace {

std::optional<DesktopEntry> findEntry(const WindowIdentity& window,
                                      const DesktopEntryIndex& entries)
{
    if (auto entry = entries.byId(window.gtkApplicationId))
        return entry;
    // Both names are tried as StartupWMClass before either is tried as an id, so an instance that
    // matches here beats a class that is another entry's id.
    for (const QString& name : {window.windowClass, window.instance}) {
        if (auto entry = entries.byStartupWMClass(name))
            return entry;
    }
    for (const QString& name : {window.windowClass, window.instance}) {
        if (auto entry = entries.byId(name))
            return entry;
    }
    if (auto entry = entries.byIdLastComponent(window.windowClass))
        return entry;
    return entries.byExecutable(window.instance);
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

ApplicationIdentity identifyApplication(const WindowIdentity& window,
                                        const DesktopEntryIndex& entries)
{
    const std::optional<DesktopEntry> entry = findEntry(window, entries);
    ApplicationIdentity identity;
    if (entry)
        identity.desktopFileId = entry->id;
    const QString entryId = entry ? entry->id : QString();
    for (const QString& name :
         {entryId, window.gtkApplicationId, window.windowClass, window.instance}) {
        if (auto known = knownApplicationIdentifier(name)) {
            identity.applicationId = known;
            break;
        }
    }
    // When all four names are empty, the identifier stays unset.
    if (!identity.applicationId) {
        for (const QString& name :
             {entryId, window.gtkApplicationId, window.windowClass, window.instance}) {
            if ((identity.applicationId = nonEmpty(name)))
                break;
        }
    }
    identity.name = entry && !entry->name.isEmpty() ? entry->name : nonEmpty(window.windowClass);
    return identity;
}

} // namespace pinwell::platform
