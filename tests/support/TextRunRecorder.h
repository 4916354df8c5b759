#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <vector>

namespace pinwell::test {

struct TextRun {
    QRectF rect;
    QString text;
    bool struck = false;
};

// Records where each run of text is drawn, in device coordinates, and ignores the clip: a card
// clips what runs past it, so only the drawing itself shows whether a line was cut to fit.
class TextRunRecorder final : public QPaintDevice {
public:
    std::vector<TextRun> runs;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(std::vector<TextRun>& runs) : m_runs(runs) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QRectF run(at.x(), at.y() - item.ascent(), item.width(),
                             item.ascent() + item.descent());
            m_runs.push_back(
                {painter()->transform().mapRect(run), item.text(), item.font().strikeOut()});
        }
        Type type() const override { return User; }

    private:
        std::vector<TextRun>& m_runs;
    };
    mutable Engine m_engine{runs};
};

} // namespace pinwell::test
