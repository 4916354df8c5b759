#pragma once

#include "Eavesly/NotchMotion.h"
#include "Pinwell/composer/PlaceIconText.h"
#include "Pinwell/composer/PlaceIconTextLayout.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QWidget>
#include <optional>

namespace pinwell {

class AnimatedNumber;
class CaptureHintVideo;
class LanguageStore;
class ContextApplicationIconCache;
class NotchViewModel;
class PeekFaceView;

// The collapsed content of the active display's pill. Empty while the pill rests or is
// expanded; while it peeks it shows either the peek (the face, and the title while the pointer is
// over it; a click opens the pill) or the saved confirmation after a cue was left, beside a
// camera housing when the display has one. Faces fade in and out with the pill's motion, the
// saved pill grows into place and the title slides in from the leading edge; with reduced
// motion every change happens at once. The peek is one row centred in the pill, face first:
// the face alone while the pointer is away, face and title while it rests on the peek; in a
// right-to-left language the row reads from the right. To assistive technology the peek is a
// button named by the title, the saved confirmation one text, and the empty view nothing.
class PinwellCompactView : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    enum class Face { none, peek, saved, savedAroundHousing };

    // The summary beside a camera housing: a column this wide, with room after it.
    static constexpr double housingSummaryWidth = 96;
    static constexpr double housingSummaryPadding = 16;
    static constexpr double housingCheckmarkWidth = 112;
    static constexpr int housingSummaryLines = 2;

    PinwellCompactView(const LanguageStore& language, NotchViewModel& model, bool bottomAttached,
                       double housingWidth, QWidget* parent = nullptr);
    ~PinwellCompactView() override;

    // The face the model asks for; one going away is still drawn while it fades.
    Face face() const { return m_face; }
    // The text the face shows: the looked-up title or summary; empty without a face.
    QString shownText() const;
    // The saved confirmation's label: the icon of the place a cue was left at stands before the
    // place's name.
    const PlaceIconText& savedLabel() const { return m_savedLabel; }
    // How far the face (and the hover title) have come in: 0 gone, 1 in place.
    double faceProgress() const;
    double titleProgress() const;
    void setBottomAttached(bool bottomAttached);
    void setHousingWidth(double width);
    // The presenter's motion: faces change with its content morph, the title with its hover
    // animation, and they scale or move only when its peek scale is above 1.
    void setMotion(const eavesly::NotchMotion& motion);
    // Where the icons of applications a cue was left at come from; none shows them plainly.
    void setApplicationIcons(ContextApplicationIconCache* icons);
    // The capture-hint clip while a capture hint peeks (none with reduced motion).
    CaptureHintVideo* hintVideo() const { return m_hintVideo; }
    // Where the peek's face (or the clip in its place) and the hover title are drawn now, in the
    // view's coordinates; the title's rectangle is empty while it is away.
    QRectF peekFaceRect() const;
    QRectF peekTitleRect() const;

    QAccessible::Role accessibleRole() const override;
    bool accessibleHidden() const override { return m_face == Face::none; }
    bool accessiblePressable() const override { return m_face == Face::peek; }
    void accessiblePress() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void followFace(Face face);
    void placeChildren();
    void fadeChildren();
    bool reducesMotion() const;
    bool scalesAndMoves() const;
    QRectF contentRect(double height) const;
    PlaceIconText currentLabel() const;
    void paintAroundHousing(QPainter& painter);
    void paintSavedPill(QPainter& painter);
    const PlaceIconTextLayout& savedText(bool aroundHousing, double width);
    void paintTitle(QPainter& painter);
    // The title as drawn: elided to the room the pill leaves it.
    QString fittedTitle() const;

    const LanguageStore& m_language;
    NotchViewModel& m_model;
    PeekFaceView* m_peekFace;
    CaptureHintVideo* m_hintVideo = nullptr;
    ContextApplicationIconCache* m_applications = nullptr;
    eavesly::NotchMotion m_motion = eavesly::NotchMotion::standard();
    bool m_bottomAttached;
    double m_housingWidth;
    Face m_face = Face::none;
    // What is drawn: the face, or the one fading out, with the texts it had.
    Face m_drawn = Face::none;
    QString m_summary;
    PlaceIconText m_savedLabel;
    struct SavedText {
        bool aroundHousing;
        double width;
        Qt::LayoutDirection direction;
        PlaceIconTextLayout layout;
    };
    std::optional<SavedText> m_savedText;
    QString m_title;
    AnimatedNumber* m_presence;
    AnimatedNumber* m_titlePresence;
};

} // namespace pinwell
