#pragma once

#include "Pinwell/notch/NotchActiveDisplay.h"
#include "Pinwell/notch/NotchDisplay.h"

#include <QObject>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <type_traits>

namespace pinwell {

// The two contents one display's surface shows.
struct NotchSurfaceContents {
    std::function<QWidget*()> collapsed;
    std::function<QWidget*()> expanded;
};

// Keeps one presenter per target display, keyed by display id, and which display is active.
// `Presenter` offers isInstalled(), phase(), install(collapsed, expanded), uninstall(),
// setVisibleInFullScreen(bool), refreshPlacement() and collapse(); `Phase` is its phase type,
// whose `collapsed` value means at rest.
template <typename Presenter, typename Phase> class NotchSurfaceCoordinator {
public:
    using Factory = std::function<std::unique_ptr<Presenter>(const NotchDisplay&)>;
    using ContentSource = std::function<NotchSurfaceContents(const QString& id)>;

    struct Request {
        std::vector<NotchDisplay> displays;
        NotchDisplayMode mode = NotchDisplayMode::main;
        bool enabled = true;
        std::optional<QString> contextDisplayKey;
        bool showInFullScreen = false;
    };

    ~NotchSurfaceCoordinator()
    {
        for (auto& [id, presenter] : m_surfaces)
            release(std::move(presenter));
    }

    NotchActiveDisplay& active() { return m_active; }
    const std::optional<QString>& activeID() const { return m_active.activeID(); }
    void setActiveID(const std::optional<QString>& id) { m_active.setActiveID(id); }
    const std::vector<NotchDisplay>& targets() const { return m_targets; }

    Presenter* surface(const QString& id) const
    {
        auto it = m_surfaces.find(id);
        return it == m_surfaces.end() ? nullptr : it->second.get();
    }

    std::vector<std::pair<QString, Presenter*>> surfaces() const
    {
        std::vector<std::pair<QString, Presenter*>> all;
        for (const auto& [id, presenter] : m_surfaces)
            all.emplace_back(id, presenter.get());
        return all;
    }

    void reconcile(const Request& request, const Factory& factory, const ContentSource& contents)
    {
        m_targets = request.enabled ? NotchDisplay::targets(request.displays, request.mode)
                                    : std::vector<NotchDisplay>{};
        std::set<QString> ids;
        for (const NotchDisplay& d : m_targets)
            ids.insert(d.id);

        if (activeID() && !ids.contains(*activeID()))
            setActiveID(std::nullopt);

        std::vector<QString> gone;
        for (const auto& [id, presenter] : m_surfaces)
            if (!ids.contains(id))
                gone.push_back(id);
        for (const QString& id : gone) {
            std::unique_ptr<Presenter> presenter = std::move(m_surfaces[id]);
            m_surfaces.erase(id);
            presenter->uninstall();
            release(std::move(presenter));
        }

        for (const NotchDisplay& d : m_targets)
            if (!m_surfaces.contains(d.id))
                m_surfaces[d.id] = factory(d);

        if (!activeID())
            setActiveID(NotchDisplay::preferredID(request.contextDisplayKey, m_targets));

        for (const NotchDisplay& d : m_targets) {
            Presenter* presenter = surface(d.id);
            if (!presenter)
                continue;
            if (!presenter->isInstalled()) {
                NotchSurfaceContents c = contents(d.id);
                presenter->install(c.collapsed, c.expanded);
                presenter->setVisibleInFullScreen(request.showInFullScreen);
            }
            presenter->refreshPlacement();
        }
    }

    bool activate(const QString& id)
    {
        Presenter* chosen = surface(id);
        if (!chosen || !chosen->isInstalled())
            return false;
        setActiveID(id);
        for (const auto& [otherID, presenter] : m_surfaces)
            if (otherID != id && presenter->phase() != Phase::collapsed)
                presenter->collapse();
        return true;
    }

private:
    // A presenter may be released while one of its own signals is being delivered (a phase
    // change that leads to a reconcile): a Qt object is deleted once control is back in the
    // event loop, never under its own feet.
    static void release(std::unique_ptr<Presenter> presenter)
    {
        if constexpr (std::is_base_of_v<QObject, Presenter>)
            presenter.release()->deleteLater();
    }

    NotchActiveDisplay m_active;
    std::map<QString, std::unique_ptr<Presenter>> m_surfaces;
    std::vector<NotchDisplay> m_targets;
};

} // namespace pinwell
