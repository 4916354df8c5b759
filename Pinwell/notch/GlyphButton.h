#pragma once

#include "Pinwell/ui-kit/Hugeicon.h"

#include <QAbstractButton>
#include <optional>

namespace pinwell {

// The glyph's image, the composer's glyph table included.
std::optional<TemplateImage> composerAwareImage(Hugeicon icon);

// A plain button that is only a glyph: 14 pixels square, centred in a `frame` square, grey 0.6
// (at opacity 0.42 while disabled). A glyph that points the way of reading (previous, next) is
// mirrored in a right-to-left layout. Its accessible name is given looked up by the owner.
class GlyphButton : public QAbstractButton {
    Q_OBJECT
public:
    GlyphButton(Hugeicon icon, int frame, bool pointsAlongReading = false,
                QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_frame, m_frame}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TemplateImage> m_glyph;
    int m_frame;
    bool m_pointsAlongReading;
};

} // namespace pinwell
