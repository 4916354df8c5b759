#pragma once

#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"
#include "Platform/Clock.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell {

// A 32 x 32 button that shows one 14-pixel glyph: grey 0.6 at rest; while the pointer is over it
// the glyph turns grey 0.95 on a grey102 fill with a 0.75-pixel whiteAlpha12 ring, easing in and
// out over 0.12 seconds (at once when motion is reduced). `label` is the English text of its
// tooltip and accessible name, both shown looked up.
class PinwellIconButton : public PinwellButtonBase {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds hoverDuration{120};

    PinwellIconButton(const LanguageStore& store, platform::Clock& clock, Hugeicon icon,
                      const QString& label, std::function<void()> action = {},
                      QWidget* parent = nullptr);
    ~PinwellIconButton() override;

    Hugeicon icon() const { return m_icon; }
    void setIcon(Hugeicon icon);
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    // Makes the label a template: its "{0}" receives `argument` (a name, a host) after the
    // lookup, shown as plain text.
    void setLabelArgument(const QString& argument);

    // The desktop's setting, unless one was set for this button.
    bool reduceMotion() const;
    void setReduceMotion(bool reduce) { m_reduceMotion = reduce; }

    // How far the hover look has come in: 0 at rest, 1 fully hovered.
    qreal hoverProgress() const { return m_progress; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged(bool hovering) override;
    void languageChanged() override;

private:
    void relabel();
    void step();

    Hugeicon m_icon;
    QString m_label;
    std::optional<QString> m_labelArgument;
    std::function<void()> m_action;
    platform::Clock& m_clock;
    std::unique_ptr<platform::Timer> m_timer;
    std::optional<bool> m_reduceMotion;
    qreal m_progress = 0;
    qreal m_from = 0;
    qreal m_target = 0;
    std::chrono::nanoseconds m_start{0};
};

} // namespace pinwell
