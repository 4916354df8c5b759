#include "DemoContent.h"

#include "Eavesly/NotchBars.h"
#include "Eavesly/NotchCutoutLayout.h"
#include "Eavesly/NotchPresenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace demo {

namespace {

class Dot : public QWidget {
public:
    explicit Dot(QColor color) : m_color(color) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

QLabel* label(const QString& text, int pointSize, bool medium, double opacity = 1)
{
    auto* l = new QLabel(text);
    QFont font = l->font();
    font.setPixelSize(pointSize);
    font.setWeight(medium ? QFont::Medium : QFont::Normal);
    l->setFont(font);
    // Dimmed text on the surface's dark ink; full-strength text takes the surface's foreground.
    if (opacity < 1)
        l->setStyleSheet(QString("color: rgba(245, 245, 245, %1);").arg(opacity));
    return l;
}

const char* const chipStyle =
    "QPushButton { color: rgba(245,245,245,0.92); background: rgba(255,255,255,0.08);"
    " border: 1px solid rgba(255,255,255,0.10); border-radius: 11px; padding: 4px 12px;"
    " font-size: 12px; }"
    "QPushButton:checked { background: rgba(255,255,255,0.22); }";

const char* const fieldStyle =
    "QLineEdit { color: rgb(245,245,245); background: rgba(255,255,255,0.06);"
    " border: 1px solid rgba(255,255,255,0.12); border-radius: 10px; padding: 8px 10px;"
    " font-size: 14px; selection-background-color: rgba(120,160,255,0.6); }";

} // namespace

QWidget* makeCollapsedFace(eavesly::NotchPresenter* presenter, pinwell::platform::Clock& clock,
                           bool pulsing, const std::optional<QString>& barsLabel)
{
    const auto& geometry = presenter->geometry();
    auto* face = new QWidget;
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QColor green(150, 220, 170);
    auto barsStyle =
        pulsing ? eavesly::NotchBarsStyle::wave(4, 0.25, 0.9, 2.5, 2.5, 12, 1.1, 0.12, green)
                : eavesly::NotchBarsStyle::steady({0.4, 0.75, 0.9, 0.55}, 2.5, 2.5, 12, green);
    barsStyle.label = barsLabel;
    auto* bars = new eavesly::NotchBars(barsStyle, clock);
    auto* row = new eavesly::NotchCutoutLayout(
        geometry.notchWidth, presenter->collapsedGutterWidth(), geometry.collapsedHeight,
        std::nullopt, eavesly::VerticalAlignment::center, new Dot(QColor(255, 196, 92)), bars);
    row->setFixedHeight(int(geometry.collapsedHeight));
    column->addWidget(row);

    auto* peekLine = label("2 cues are waiting here", 12, true);
    peekLine->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(peekLine, 1);
    peekLine->setVisible(presenter->phase() == eavesly::NotchPhase::peeking);
    QObject::connect(presenter, &eavesly::NotchPresenter::phaseChanged, peekLine,
                     [peekLine](eavesly::NotchPhase phase) {
                         peekLine->setVisible(phase == eavesly::NotchPhase::peeking);
                     });
    return face;
}

QWidget* makeExpandedFace(eavesly::NotchPresenter*, pinwell::platform::Clock& clock)
{
    auto* face = new QWidget;
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(10);

    auto* heading = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label("Leave a cue here", 17, true));
    titles->addWidget(label("Firefox — Pinwell design notes", 12, false, 0.6));
    heading->addLayout(titles, 1);
    heading->addWidget(new eavesly::NotchBars(
        eavesly::NotchBarsStyle::steady({0.35, 0.7, 1.0, 0.55}, 3, 2.5, 16, QColor(150, 220, 170)),
        clock));
    column->addLayout(heading);

    auto* field = new QLineEdit;
    field->setPlaceholderText("Type a note, or “remind me tomorrow at 9”…");
    field->setStyleSheet(fieldStyle);
    column->addWidget(field);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    bool first = true;
    for (const char* text : {"Note", "Checklist", "Link", "File"}) {
        auto* chip = new QPushButton(text);
        chip->setCheckable(true);
        chip->setChecked(first);
        chip->setStyleSheet(chipStyle);
        chip->setFocusPolicy(Qt::NoFocus);
        chips->addWidget(chip);
        first = false;
    }
    chips->addStretch(1);
    chips->addWidget(label("Wakes on this page", 12, false, 0.6));
    column->addLayout(chips);

    column->addSpacing(4);
    column->addWidget(label("WAITING HERE", 10, true, 0.45));
    for (const auto& [text, when] :
         {std::pair{"Ask Mia about the pill's corner radius", "2h ago"},
          std::pair{"Check the shadow on the warm paper style", "Monday"}}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Dot(QColor(255, 196, 92)));
        row->addWidget(label(text, 13, false), 1);
        row->addWidget(label(when, 12, false, 0.5));
        column->addLayout(row);
    }
    column->addStretch(1);
    return face;
}

} // namespace demo
