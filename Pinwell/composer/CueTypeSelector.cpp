/*
 * Shows one checkable button per attachment type and reports the user's choice without adopting
 * it. A toggle is first undone to the stored selection and then passed to the action callback, so
 * the checks change for good only through setSelectedType. Each button paints itself and runs its
 * own press animation, while the selector paints the capsule behind them. Labels are looked up
 * again whenever the language store reports a new selection.
 */
#include "Pinwell/composer/CueTypeSelector.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/AnimatedNumber.h"
#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace pinwell {
namespace {

// Gives the order on screen and the meaning of each position in m_buttons. button() looks a type
// up by its numeric value, so each type must stand at the index equal to its enumerator.
constexpr AttachmentType types[] = {AttachmentType::note, AttachmentType::checklist,
                                    AttachmentType::link, AttachmentType::file};
constexpr double capsuleRadius = 10;
constexpr int capsulePadding = 3;
const eavesly::Animation pressAnimation = eavesly::Animation::easeOut(0.08);

class TypeButton : public PinwellButtonBase {
public:
    // animationClock() dereferences the clock pointer, so the ComposerClock passed in must already
    // name a clock, for instance through pacedBy.
    TypeButton(const LanguageStore& store, AttachmentType type, const ComposerClock& clock,
               QWidget* parent)
        : PinwellButtonBase(store, parent), m_type(type), m_reduceMotion(clock.reduceMotion),
          m_press(new AnimatedNumber(clock.animationClock(), 0, 0.002, this))
    {
        setFixedSize(32, 32);
        setCheckable(true);
        // A click leaves the keys in the form below; the tabs are reached with Tab.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        connect(m_press, &AnimatedNumber::valueChanged, this, qOverload<>(&QWidget::update));
        connect(this, &QAbstractButton::pressed, this, [this] { followPress(1); });
        connect(this, &QAbstractButton::released, this, [this] { followPress(0); });
    }

    // The scale about the centre and the opacity the button is drawn with now.
    std::pair<double, double> look() const
    {
        // The press value runs from 0 at rest to 1 when held. Halfway, at 0.5, the scale is 1 -
        // 0.04 * 0.5 = 0.98 and the opacity 1 - 0.16 * 0.5 = 0.92. With reduced motion the scale
        // stays 1 and only the opacity changes.
        const double pressed = m_press->value();
        const double scale = reduced() ? 1 : 1 - (1 - CueTypeSelector::pressedScale) * pressed;
        return {scale, 1 - (1 - CueTypeSelector::pressedOpacity) * pressed};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto [scale, opacity] = look();
        painter.setOpacity(opacity);
        const QPointF centre = QRectF(rect()).center();
        // Moving the origin to the centre, scaling and moving back makes the button shrink towards
        // its middle; scaling alone would pull it towards the top left corner.
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        const QRectF square(3, 3, 26, 26);
        if (isChecked()) {
            QPainterPath path;
            path.addRoundedRect(square, 7, 7);
            painter.fillPath(path, QColor::fromRgbF(0.125, 0.125, 0.125));
        }
        const qreal white = isChecked() || isHovering() ? 0.95 : 0.6;
        const QColor tint = QColor::fromRgbF(white, white, white);
        const QRectF glyph(9, 9, 14, 14);
        std::optional<TemplateImage> image;
        // Three types draw from the composer's glyph table and the link from the shared icon set.
        // When no image is found, the square is still drawn, without a glyph.
        switch (m_type) {
        case AttachmentType::note:
            image = composerGlyphImages().image(ComposerGlyph::note);
            break;
        case AttachmentType::checklist:
            image = composerGlyphImages().image(ComposerGlyph::checklist);
            break;
        case AttachmentType::file:
            image = composerGlyphImages().image(ComposerGlyph::fileMode);
            break;
        case AttachmentType::link:
            image = pinwell::image(Hugeicon::link);
            break;
        }
        if (image)
            image->paint(painter, glyph, tint);
    }

private:
    // Asked on every press, release and paint, so a change of the setting takes effect on buttons
    // that already exist. An empty function counts as motion allowed.
    bool reduced() const { return m_reduceMotion && m_reduceMotion(); }
    void followPress(double target)
    {
        m_press->moveTo(target, reduced() ? std::nullopt : std::optional(pressAnimation));
    }

    AttachmentType m_type;
    std::function<bool()> m_reduceMotion;
    AnimatedNumber* m_press;
};

QString typeName(AttachmentType type)
{
    switch (type) {
    case AttachmentType::note:
        return QStringLiteral("Note");
    case AttachmentType::checklist:
        return QStringLiteral("Checklist");
    case AttachmentType::link:
        return QStringLiteral("Link");
    case AttachmentType::file:
        return QStringLiteral("File");
    }
    return {};
}

// What a type button does, for a screen reader.
QString typeDescription(AttachmentType type)
{
    switch (type) {
    case AttachmentType::note:
        return QStringLiteral("Leave a note here");
    case AttachmentType::checklist:
        return QStringLiteral("Leave a checklist here");
    case AttachmentType::link:
        return QStringLiteral("Leave a link here");
    case AttachmentType::file:
        return QStringLiteral("Leave a file here");
    }
    return {};
}

} // namespace

CueTypeSelector::CueTypeSelector(LanguageStore& store, std::function<void(AttachmentType)> action,
                                 ComposerClock clock, QWidget* parent)
    : QWidget(parent), m_store(store)
{
    // A click on a tab gives the keyboard to the nearest ancestor that takes it from a click: the
    // selector takes it first, so that it can be handed back before the next key is read.
    setFocusPolicy(Qt::ClickFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(capsulePadding, 0, capsulePadding, 0);
    row->setSpacing(0);
    for (const AttachmentType type : types) {
        auto* button = new TypeButton(m_store, type, clock, this);
        // A click and an assistive tool's toggle both arrive here; the controller decides.
        connect(button, &QAbstractButton::toggled, this, [this, type, action] {
            // setChecked emits toggled at once, so without this flag every change made by
            // setSelectedType would come back here as a choice of the user.
            if (m_updating)
                return;
            // The clicked button has already flipped its own check. With note selected, a click on
            // checklist is unchecked again before action(checklist) runs. A click on note itself,
            // which would leave nothing checked, is checked again and still reported.
            setSelectedType(m_selected);
            if (action)
                action(type);
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    connect(&store, &LanguageStore::selectionChanged, this, &CueTypeSelector::relabel);
    relabel();
    setSelectedType(AttachmentType::note);
}

void CueTypeSelector::relabel()
{
    setAccessibleName(m_store.lookup(QStringLiteral("Cue type")));
    for (int i = 0; i < m_buttons.size(); ++i) {
        const QString name = m_store.lookup(typeName(types[i]));
        setPlainToolTip(m_buttons[i], name);
        m_buttons[i]->setAccessibleName(name);
        m_buttons[i]->setAccessibleDescription(m_store.lookup(typeDescription(types[i])));
    }
}

void CueTypeSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), capsuleRadius, capsuleRadius);
    painter.fillPath(capsule, QColor::fromRgbF(0.071, 0.071, 0.071));
}

void CueTypeSelector::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Focus set by code or by the window becoming active carries another reason and is left alone,
    // so the callback runs for mouse clicks only.
    if (event->reason() == Qt::MouseFocusReason && onClickFocus)
        onClickFocus();
}

// The cast holds because the constructor puts nothing but TypeButtons into the list. A type
// without a button reports full size and full opacity.
std::pair<double, double> CueTypeSelector::pressLook(AttachmentType type) const
{
    const auto* shown = static_cast<const TypeButton*>(button(type));
    return shown ? shown->look() : std::pair{1.0, 1.0};
}

void CueTypeSelector::setSelectedType(AttachmentType type)
{
    m_selected = type;
    // The earlier value is put back instead of false, so a call nested inside another one does not
    // lift the outer call's guard.
    const bool updating = std::exchange(m_updating, true);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(types[i] == type);
    m_updating = updating;
}

// value() gives a null pointer for an index outside the list, which callers must expect.
QAbstractButton* CueTypeSelector::button(AttachmentType type) const
{
    return m_buttons.value(int(type));
}

} // namespace pinwell
