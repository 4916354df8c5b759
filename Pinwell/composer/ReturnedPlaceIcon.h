#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/notch-model/NotchModelTypes.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace pinwell {

class ContextApplicationIconCache;

// The small icon of the place a woken cue belongs to: the website's icon for a cue left at a
// website by name, the folder's icon for a file manager folder, otherwise the application's
// icon (drawn as every view draws an application without one when it has none); nothing when
// the place names none of these.
class ReturnedPlaceIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 14;

    ReturnedPlaceIcon(const Continuation& cue, const PlaceIconMap& placeIcons,
                      ContextApplicationIconCache* applications, QWidget* parent = nullptr);

    // Follows a change of the cached site icons.
    void setPlaceIcons(const PlaceIconMap& placeIcons);

    enum class Source { website, folder, application, none };
    Source source() const { return m_source; }
    // The website's icon (made legible) or the folder's; an application's icon is drawn as it is
    // painted.
    const std::optional<QImage>& image() const { return m_image; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resolve(const PlaceIconMap& placeIcons);

    Continuation m_cue;
    ContextApplicationIconCache* m_applications;
    Source m_source = Source::none;
    std::optional<QImage> m_image;
};

} // namespace pinwell
