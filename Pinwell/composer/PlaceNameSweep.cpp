/*
 * Colours a stretch of the editor's text with a moving gradient, frame by frame, and then clears
 * the colours again. The constructor records the name, its base colour and its character ranges;
 * start hands tick to the pacer, and a tick turns elapsed time into one sweepColor per character
 * and sets them as a decoration. Ending goes through stop, whether time is up, the text changed or
 * the sweep is destroyed.
 */
#include "Pinwell/composer/PlaceNameSweep.h"

#include "Pinwell/composer/InlinePlaceIconOverlay.h"
#include "Pinwell/composer/NativeCompletionShimmer.h"
#include "Pinwell/composer/NoteEditor.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <array>
#include <cmath>

namespace pinwell {
namespace {

struct Stop {
    double location;
    double red;
    double green;
    double blue;
};

constexpr std::array<Stop, 6> gradient{{
    {0, 0.44, 0.66, 1.0},
    {0.2, 0.45, 0.9, 1.0},
    {0.42, 1.0, 0.85, 0.42},
    {0.6, 1.0, 0.62, 0.38},
    {0.8, 1.0, 0.45, 0.72},
    {1.0, 0.74, 0.5, 1.0},
}};

// Blends linearly between the two stops around u. For u = 0.3 these lie at 0.2 and 0.42, so f is
// about 0.45 and red about 0.70. A negative u would extrapolate, but sweepColor handles those
// values before it calls this.
Stop gradientAt(double u)
{
    for (std::size_t i = 1; i < gradient.size(); ++i) {
        if (gradient[i].location < u)
            continue;
        const Stop& a = gradient[i - 1];
        const Stop& b = gradient[i];
        const double f = (u - a.location) / (b.location - a.location);
        return {u, a.red + f * (b.red - a.red), a.green + f * (b.green - a.green),
                a.blue + f * (b.blue - a.blue)};
    }
    return gradient.back();
}

} // namespace

QColor PlaceNameSweep::sweepColor(const QColor& base, double p, double t)
{
    const QColor rgb = base.toRgb();
    // The wave reaches a character at t = (p + 0.15) / 2 and leaves it 0.425 later: the first from
    // 0.075 to 0.5, the last from 0.575 to 1, so the whole name is back in its base colour at the
    // end.
    const double u = (2 * t - 0.15 - p) / 0.85;
    if (u <= 0) {
        QColor faded = rgb;
        faded.setAlphaF(float(rgb.alphaF() * (1 - 0.45 * (1 - t) * std::min(-3 * u, 1.0))));
        return faded;
    }
    if (u >= 1)
        return rgb;
    const Stop g = gradientAt(u);
    // Past u = 0.62 a smoothstep leads back to the base colour: at u = 0.81 both s and w are 0.5,
    // an even mix.
    const double s = std::max((u - 0.62) / 0.38, 0.0);
    const double w = 1 - s * s * (3 - 2 * s);
    return QColor::fromRgbF(float(rgb.redF() + w * (g.red - rgb.redF())),
                            float(rgb.greenF() + w * (g.green - rgb.greenF())),
                            float(rgb.blueF() + w * (g.blue - rgb.blueF())), rgb.alphaF());
}

PlaceNameSweep::PlaceNameSweep(NoteEditor& editor, InlinePlaceIconOverlay* overlay, int start,
                               int length, platform::Clock& clock)
    : m_editor(&editor), m_overlay(overlay), m_start(start), m_length(length), m_pacer(clock)
{
    const QString text = editor.text();
    if (start >= 0 && start + length <= text.size())
        m_name = text.mid(start, length);
    const QColor textColour = editor.palette().color(QPalette::Text);
    m_base = textColour.isValid() ? textColour : PinwellPalette::grey950();
    m_characters = graphemeRanges(text, start, start + length);
}

PlaceNameSweep::~PlaceNameSweep()
{
    stop();
}

void PlaceNameSweep::start()
{
    if (m_pacer.isRunning() || m_characters.isEmpty())
        return;
    m_pacer.start([this] { tick(); });
}

void PlaceNameSweep::tick()
{
    if (!m_editor)
        return stop();
    const QString text = m_editor->text();
    // The ranges hold positions in the text as it was at construction, so an edit that moves or
    // changes the name must end the sweep before colours land on other characters.
    if (text.size() < m_start + m_length || text.mid(m_start, m_length) != m_name)
        return stop();
    const double elapsed = m_pacer.elapsedSeconds();
    if (elapsed >= duration)
        return stop();
    const double t = elapsed / duration;
    const int count = int(m_characters.size());
    QList<QTextLayout::FormatRange> formats;
    for (int i = 0; i < count; ++i) {
        QTextLayout::FormatRange range;
        range.start = m_characters[i].first;
        range.length = m_characters[i].second;
        const double p = count == 1 ? 0.5 : double(i) / double(count - 1);
        range.format.setForeground(sweepColor(m_base, p, t));
        formats.append(range);
    }
    m_editor->setDecoration(NoteEditor::Decoration::placeSweep, formats);
    // Eases out: halfway through appearDuration the value is already 0.875.
    if (m_overlay)
        m_overlay->setAppear(1 - std::pow(1 - std::min(elapsed / appearDuration, 1.0), 3));
}

void PlaceNameSweep::stop()
{
    // A repeated call, or destruction after the end, leaves the editor and overlay alone.
    if (!m_pacer.isRunning())
        return;
    m_pacer.stop();
    if (m_overlay)
        m_overlay->setAppear(1);
    if (m_editor)
        m_editor->setDecoration(NoteEditor::Decoration::placeSweep, {});
}

} // namespace pinwell
