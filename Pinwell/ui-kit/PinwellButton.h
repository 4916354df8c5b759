#pragma once

#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"
#include "Pinwell/ui-kit/PinwellButtonStyle.h"

#include <optional>

namespace pinwell {

// A text button drawn in one of the kit's button styles: 32 pixels high, as wide as its label
// and padding, corners of radius 10, the whole control at opacity 0.42 when disabled. The title
// is English and shown looked up in the chosen language (unless told not to), and follows every
// change of language. A leading glyph, when set, sits 14 pixels square before the title, 6 pixels
// apart, in the label's colour.
class PinwellButton : public PinwellButtonBase {
    Q_OBJECT
public:
    PinwellButton(const LanguageStore& store, const QString& title, PinwellButtonStyle style,
                  QWidget* parent = nullptr);

    const PinwellButtonStyle& buttonStyle() const { return m_style; }
    void setButtonStyle(PinwellButtonStyle style);

    // The English title; the button's text() is what is shown.
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // When false the title is shown as given (a name, a number).
    void setLocalizesTitle(bool localizes);
    void setLeadingIcon(std::optional<Hugeicon> icon);
    bool hasLeadingIcon() const { return m_leadingIcon.has_value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void languageChanged() override;

private:
    void retitle();
    int horizontalPadding() const;

    QString m_title;
    int leadingWidth() const;

    bool m_localizesTitle = true;
    std::optional<TemplateImage> m_leadingIcon;
    PinwellButtonStyle m_style;
};

} // namespace pinwell
