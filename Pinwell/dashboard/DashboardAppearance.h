#pragma once

#include "Pinwell/model/RawValue.h"

#include <QObject>

namespace pinwell {

// The material of the dashboard's floating surfaces. Only `solid` is ever chosen; the other two
// cases keep their raw values so that a later look can be added without renaming anything.
enum class DashboardMaterial { solid, nativeGlass, darkGlass };

template <> struct EnumTexts<DashboardMaterial> {
    static constexpr std::array<std::u16string_view, 3> texts{u"solid", u"nativeGlass",
                                                              u"darkGlass"};
};

// The look the dashboard and the settings window share: the surface material and the opacity of
// the black backdrop behind the dashboard's whole content. One object lives for the whole process
// (the app coordinator makes it and hands it to both windows); nothing of it is stored, so every
// launch starts solid and fully opaque. Main thread only.
class DashboardAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(DashboardMaterial material READ material WRITE setMaterial NOTIFY materialChanged)
    Q_PROPERTY(double backgroundOpacity READ backgroundOpacity WRITE setBackgroundOpacity NOTIFY
                   backgroundOpacityChanged)
public:
    // The range the settings window's "Background opacity" slider offers.
    static constexpr double minimumBackgroundOpacity = 0.65;
    static constexpr double maximumBackgroundOpacity = 1.0;

    explicit DashboardAppearance(QObject* parent = nullptr);

    DashboardMaterial material() const { return m_material; }
    void setMaterial(DashboardMaterial material);

    double backgroundOpacity() const { return m_backgroundOpacity; }
    // A value that is not a finite number is ignored; others are held within 0…1.
    void setBackgroundOpacity(double opacity);

signals:
    void materialChanged();
    void backgroundOpacityChanged();

private:
    DashboardMaterial m_material = DashboardMaterial::solid;
    double m_backgroundOpacity = maximumBackgroundOpacity;
};

} // namespace pinwell
