#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QIcon>
#include <QWidget>
#include <optional>

class QPainter;

namespace pinwell {

class ContextApplicationIconCache;

// Draws an application's icon stretched over `square`: its own icon from `cache`, else (with
// `genericFallback`) the desktop's generic application icon, else a rounded square of white at
// 11 % (corner radius 0.24 x its side). Every view that shows an application without an icon
// shows it this way.
void paintApplicationIcon(QPainter& painter, const QRectF& square,
                          ContextApplicationIconCache* cache,
                          const std::optional<QString>& applicationId, bool genericFallback = true);
// The same for an icon already looked up (none: the application has none).
void paintApplicationIcon(QPainter& painter, const QRectF& square, std::optional<QIcon> icon,
                          bool genericFallback = true);
// The desktop's icon for applications in general, looked up once; none when the theme has none.
const std::optional<QIcon>& genericApplicationIconOnce();

// An application's icon in a `size` x `size` square, from an icon cache. Without an
// icon it draws nothing, or, when `showsPlaceholder`, the desktop's generic application icon
// (with `usesGenericApplicationFallback`) or a rounded square of white at 11 % (corner radius
// 0.24 x size). Hidden from assistive technology.
class ContextApplicationIcon : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    // `cache` must outlive the view.
    ContextApplicationIcon(ContextApplicationIconCache& cache, std::optional<QString> applicationId,
                           int size, bool showsPlaceholder = true,
                           bool usesGenericApplicationFallback = false, QWidget* parent = nullptr);

    std::optional<QString> applicationId() const { return m_applicationId; }
    void setApplicationId(std::optional<QString> identifier);
    int side() const { return m_size; }

    QSize sizeHint() const override { return {m_size, m_size}; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    bool accessibleHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_applicationId;
    int m_size;
    bool m_showsPlaceholder;
    bool m_usesGenericApplicationFallback;
    ContextApplicationIconCache& m_cache;
};

} // namespace pinwell
