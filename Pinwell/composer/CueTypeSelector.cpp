#include "Pinwell/composer/CueTypeSelector.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace pinwell {
namespace {

constexpr AttachmentType types[] = {AttachmentType::note, AttachmentType::checklist,
                                    AttachmentType::link, AttachmentType::file};

class TypeButton : public PinwellButtonBase {
public:
    TypeButton(AttachmentType type, QWidget* parent) : PinwellButtonBase(parent), m_type(type)
    {
        setFixedSize(32, 32);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown())
            painter.setOpacity(0.84);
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
    AttachmentType m_type;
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
                                 QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const AttachmentType type : types) {
        auto* button = new TypeButton(type, this);
        const QString name = store.lookup(typeName(type));
        button->setToolTip(plainToolTip(name));
        button->setAccessibleName(name);
        button->setAccessibleDescription(store.lookup(typeDescription(type)));
        // A click and an assistive tool's toggle both arrive here; the controller decides.
        connect(button, &QAbstractButton::toggled, this, [this, type, action] {
            if (m_updating)
                return;
            setSelectedType(m_selected);
            if (action)
                action(type);
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    setSelectedType(AttachmentType::note);
}

void CueTypeSelector::setSelectedType(AttachmentType type)
{
    m_selected = type;
    const bool updating = std::exchange(m_updating, true);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(types[i] == type);
    m_updating = updating;
}

QAbstractButton* CueTypeSelector::button(AttachmentType type) const
{
    return m_buttons.value(int(type));
}

} // namespace pinwell
