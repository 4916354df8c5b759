/*
 * Shows the last deletion as CueOperations holds it, and reports pointer and focus back to it as
 * holds. Its signals lead to a refresh, which picks the wide or compact form, fills in the texts
 * and starts or stops the tick timer. That timer only repaints the ring: the countdown itself
 * lives in CueOperations, so a late tick costs smoothness, not time.
 */
#include "Pinwell/dashboard/DeletionFeedbackBar.h"

#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace pinwell {

// The dismiss button: a close glyph inside a ring showing the time left.
class CountdownRingButton : public QAbstractButton {
public:
    explicit CountdownRingButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(24, 24);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }
    double progress = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset is 2.5 on each side, so the 24-pixel button holds a 19-pixel ring, and the
        // half pixel centres the thin line on whole pixels.
        const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor track = PinwellPalette::grey540();
        track.setAlphaF(0.25f);
        painter.setPen(QPen(track, 1));
        painter.drawEllipse(ring);
        // A progress that is not a number or is negative draws no arc, and one above 1 draws a
        // full ring. Qt measures arcs in sixteenths of a degree, counterclockwise: 0.25 gives a
        // span of 1440, from twelve o'clock to nine.
        const double p = std::isnan(progress) || progress < 0 ? 0 : std::min(progress, 1.0);
        if (p > 0) {
            QPen arc(PinwellPalette::grey600(), 1.25);
            arc.setCapStyle(Qt::RoundCap);
            painter.setPen(arc);
            // From twelve o'clock, clockwise back to twelve: the free end runs towards it.
            painter.drawArc(ring, 90 * 16, int(std::round(p * 360 * 16)));
        }
        cue_painting::drawGlyph(painter, Hugeicon::close, QRectF(rect()).center(), 10,
                                PinwellPalette::grey600());
        if (hasFocus())
            controls::drawFocusRing(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5);
    }
};

DeletionFeedbackBar::DeletionFeedbackBar(CueOperations& cues, LanguageStore& language,
                                         platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_cues(cues), m_language(language), m_clock(clock),
      m_title(new QLabel(this)), m_summary(new QLabel(this)),
      m_undo(new PinwellButton(m_language, QStringLiteral("Undo deletion"),
                               PinwellSecondaryButtonStyle{true}, this)),
      m_dismiss(new CountdownRingButton(this)), m_tick(new QTimer(this))
{
    setObjectName(QStringLiteral("DeletionFeedbackBar"));
    // A cue's text may look like markup; plain format shows it literally.
    for (QLabel* label : {m_title, m_summary})
        label->setTextFormat(Qt::PlainText);
    pinwellWindowText(m_title, PinwellTextStyle::metadata, PinwellPalette::grey600(), std::nullopt,
                      m_language);
    pinwellWindowText(m_summary, PinwellTextStyle::metadata, PinwellPalette::grey540(),
                      std::nullopt, m_language);
    // With its width ignored, a long text does not hold the bar wide. The bar can then shrink
    // below the wide form's width, which is what brings on the compact form.
    m_summary->setMinimumWidth(0);
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignSummary();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_title);
    row->addWidget(m_summary, 1);
    row->addWidget(m_undo);
    row->addWidget(m_dismiss);
    connect(m_undo, &QAbstractButton::clicked, this, [this] { m_cues.undoLastDeletion(); });
    connect(m_dismiss, &QAbstractButton::clicked, this, [this] { m_cues.hideDeletionFeedback(); });
    connect(m_tick, &QTimer::timeout, this, [this] {
        m_dismiss->progress = ringProgress();
        m_dismiss->update();
    });
    // Focus is followed application-wide because it lands on the buttons, not on the bar itself.
    connect(qApp, &QApplication::focusChanged, this, &DeletionFeedbackBar::focusDidChange);
    connect(&cues, &CueOperations::deletionFeedbackCountdownChanged, this,
            &DeletionFeedbackBar::refresh);
    connect(&cues, &CueOperations::busyContinuationIDsChanged, this, &DeletionFeedbackBar::refresh);
    connect(&language, &LanguageStore::selectionChanged, this, &DeletionFeedbackBar::refresh);
    refresh();
}

// The destructor still calls CueOperations, which must therefore outlive the bar.
DeletionFeedbackBar::~DeletionFeedbackBar()
{
    // Its buttons give up the focus as they go, after this part of the bar is gone.
    disconnect(qApp, &QApplication::focusChanged, this, &DeletionFeedbackBar::focusDidChange);
    releaseHolds();
}

double DeletionFeedbackBar::ringProgress() const
{
    return m_cues.deletionFeedbackCountdown().progress(systemReducesMotion(),
                                                       deletionCountdownTime(m_clock));
}

void DeletionFeedbackBar::refresh()
{
    const auto& kept = m_cues.deletedCueUndo();
    // Comes first, because the summary and the labels below depend on the form. Its result is not
    // needed here, as everything is set again anyway.
    chooseForm();
    m_summary->setText(kept && !m_compact ? kept->cue.payload.summary(m_language) : QString());
    m_summary->setVisible(kept && !m_compact);
    // Undo is disabled only while the kept cue's own id is busy.
    m_undo->setEnabled(!kept || !m_cues.busyContinuationIDs().contains(kept->cue.id));
    const bool running = m_cues.deletionFeedbackCountdown().isRunning();
    // Starting an active timer would restart its interval, so frequent refreshes could keep
    // putting off the tick. With reduced motion the ring moves once a second instead of about
    // thirty times.
    if (running && !m_tick->isActive())
        m_tick->start(systemReducesMotion() ? 1000 : 33);
    if (!running)
        m_tick->stop();
    // Set here as well, since no tick follows once the timer has stopped.
    m_dismiss->progress = ringProgress();
    m_dismiss->update();
    relabel();
}

void DeletionFeedbackBar::relabel()
{
    const auto lookup = [this](const char* english) {
        return m_language.lookup(QString::fromUtf8(english));
    };
    m_title->setText(lookup("Cue deleted"));
    m_undo->setTitle(QString::fromUtf8(m_compact ? "Undo" : "Undo deletion"));
    m_undo->setAccessibleName(lookup("Undo deletion"));
    setPlainToolTip(m_undo, lookup("Undo deletion when not editing text (Ctrl+Z)"));
    const bool paused = !m_cues.deletionFeedbackCountdown().isRunning();
    m_dismiss->setAccessibleName(lookup("Dismiss deletion message"));
    setPlainToolTip(m_dismiss,
                    lookup(paused ? "Countdown paused"
                                  : "The message hides automatically. Undo stays available."));
    m_dismiss->setAccessibleDescription(
        lookup(paused ? "Countdown paused" : "Message closes automatically"));
}

// Measures the texts of the wide form, not what the labels show now, so the answer does not depend
// on the current form and the bar cannot flip back and forth. With a title of 70, a summary of 200
// and an Undo button of 100, it gives 70 + 1 + 10 + 211 + 100 + 10 + 24 = 426. Without a kept cue,
// the summary and its gap count as nothing.
int DeletionFeedbackBar::wideWidth() const
{
    // The title, the cue's whole text, "Undo deletion" and the dismiss button, 10 points apart.
    const auto& kept = m_cues.deletedCueUndo();
    const QFontMetrics metrics(m_summary->font());
    const int summary =
        kept ? metrics.horizontalAdvance(kept->cue.payload.summary(m_language)) + 1 + 10 : 0;
    // A temporary button is measured because the real one may be showing the short title.
    const int undo = PinwellButton(m_language, QStringLiteral("Undo deletion"),
                                   PinwellSecondaryButtonStyle{true})
                         .sizeHint()
                         .width();
    return QFontMetrics(m_title->font())
               .horizontalAdvance(m_language.lookup(QStringLiteral("Cue deleted"))) +
           1 + 10 + summary + undo + 10 + m_dismiss->width();
}

bool DeletionFeedbackBar::chooseForm()
{
    // A bar exactly as wide as needed stays in the wide form.
    const bool compact = width() < wideWidth();
    if (compact == m_compact)
        return false;
    m_compact = compact;
    layout()->setSpacing(compact ? 8 : 10);
    return true;
}

void DeletionFeedbackBar::changeEvent(QEvent* event)
{
    // The alignment is absolute, so it does not follow a change of direction by itself.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignSummary();
    QWidget::changeEvent(event);
}

// The cue's text follows the title at the bar's leading edge, whatever its own direction: Latin
// text in a right-to-left bar stands beside the title on the right, not by the buttons.
void DeletionFeedbackBar::alignSummary()
{
    // Qt mirrors a plain left or right alignment in right-to-left layouts. The side is already
    // worked out here, so AlignAbsolute keeps it from being turned round a second time.
    const Qt::Alignment leading =
        layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    m_summary->setAlignment(leading | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void DeletionFeedbackBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The refresh calls chooseForm again, which then finds the form settled and changes nothing.
    if (chooseForm())
        refresh();
}

void DeletionFeedbackBar::enterEvent(QEnterEvent* event)
{
    m_cues.setDeletionFeedbackHold(DeletionFeedbackHold::hover, true);
    QWidget::enterEvent(event);
}

void DeletionFeedbackBar::leaveEvent(QEvent* event)
{
    m_cues.setDeletionFeedbackHold(DeletionFeedbackHold::hover, false);
    QWidget::leaveEvent(event);
}

void DeletionFeedbackBar::focusDidChange()
{
    const QWidget* focus = QApplication::focusWidget();
    const bool inside = focus && (focus == m_undo || focus == m_dismiss);
    // Moving the focus from one button to the other leaves the hold as it is; only entering or
    // leaving the pair is reported.
    if (inside == m_keyboardHold)
        return;
    m_keyboardHold = inside;
    m_cues.setDeletionFeedbackHold(DeletionFeedbackHold::keyboard, inside);
}

void DeletionFeedbackBar::hideEvent(QHideEvent* event)
{
    releaseHolds();
    QWidget::hideEvent(event);
}

// Clears every kind of hold, including the voiceOver one, which this class does not set. The
// keyboard flag is reset with them, so that focus found on a button later counts as a change and
// sets the hold again.
void DeletionFeedbackBar::releaseHolds()
{
    m_cues.setDeletionFeedbackHold(DeletionFeedbackHold::hover, false);
    m_cues.setDeletionFeedbackHold(DeletionFeedbackHold::keyboard, false);
    m_cues.setDeletionFeedbackHold(DeletionFeedbackHold::voiceOver, false);
    m_keyboardHold = false;
}

} // namespace pinwell
