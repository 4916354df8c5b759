/*
 * Builds and paints a banner for a failed operation and relabels it in place when the language
 * changes. The constructor lays out an icon, the message and either two text buttons or one close
 * button, depending on whether a retry callback was given. The message and the texts of Retry and
 * Discard are set in relabel, which the constructor calls last and the store's selectionChanged
 * signal calls again. The message child breaks its text to a given width through one helper, so
 * the painted lines, the height for a width and shownLines follow the same rule.
 */
#include "Pinwell/details/CueOperationErrorView.h"

#include "Pinwell/details/LineLimitedLabel.h"
#include "Pinwell/details/PlainTextButton.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QHBoxLayout>
#include <QPainter>

namespace pinwell {
namespace {

constexpr int bannerLines = 2;
constexpr int bannerPadding = 8;

// Lays `text` out in `width` and keeps at most two lines, the last cut with an ellipsis.
QStringList twoLines(const QString& text, const QFont& font, int width)
{
    // A widget with no width yet has no lines; heightForWidth still counts one.
    if (width <= 0)
        return {};
    return LineLimitedLabel::limitedLines(text, font, width, bannerLines, Qt::ElideRight);
}

// The message: two lines at most, drawn as plain text, and read out as a label.
class MessageText : public QWidget, public AccessibleControl {
public:
    explicit MessageText(QWidget* parent) : QWidget(parent)
    {
        installControlAccessibility();
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    void setText(const QString& text)
    {
        m_text = text;
        // New text changes both the size hint and the height for a width, so the layout has to ask
        // again; the repaint is needed even when the size stays the same.
        updateGeometry();
        update();
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QStringList lines() const { return twoLines(m_text, font(), width()); }
    QSize sizeHint() const override
    {
        // Asks for the whole message on one unwrapped line; when the layout gives less width,
        // heightForWidth decides the height.
        return {QFontMetrics(font()).horizontalAdvance(m_text) + 1,
                QFontMetrics(font()).lineSpacing()};
    }
    // The small minimum width lets a long message wrap instead of forcing the banner to be as wide
    // as the text.
    QSize minimumSizeHint() const override { return {40, QFontMetrics(font()).lineSpacing()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // An empty message still takes one line. With a line spacing of 16, no lines or one line
        // gives 16 and two lines give 32.
        const int count = std::max<int>(1, twoLines(m_text, font(), width).size());
        return count * QFontMetrics(font()).lineSpacing();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const int step = QFontMetrics(font()).lineSpacing();
        int y = 0;
        for (const QString& line : lines()) {
            // The text is already broken into lines, so each is drawn as a single line in its own
            // strip; with a spacing of 16 the second starts at y = 16, in step with
            // heightForWidth.
            drawOwnDirectionText(painter, QRect(0, y, width(), step),
                                 Qt::AlignLeading | Qt::AlignTop | Qt::TextSingleLine, line,
                                 layoutDirection());
            y += step;
        }
    }

private:
    QString m_text;
};

} // namespace

// The store is kept by reference and has to outlive the banner. An empty onRetry selects the close
// button, and onDismiss may be empty in both layouts.
CueOperationErrorView::CueOperationErrorView(LanguageStore& store, platform::Clock& clock,
                                             LocalizedMessage message,
                                             std::function<void()> onRetry,
                                             std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent), m_store(store), m_message(std::move(message)), m_text(new MessageText(this))
{
    setObjectName(QStringLiteral("operationErrorBanner"));
    pinwellWindowText(this, PinwellTextStyle::metadata, PinwellPalette::grey950(), std::nullopt,
                      store);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(bannerPadding, bannerPadding, bannerPadding, bannerPadding);
    row->setSpacing(8);
    auto* symbol =
        new HugeiconView(Hugeicon::warning, HugeiconSize::navigation, std::nullopt, this);
    row->addWidget(symbol, 0, Qt::AlignTop);

    pinwellWindowText(m_text, PinwellTextStyle::metadata, PinwellPalette::grey950(), std::nullopt,
                      store);
    row->addWidget(m_text, 1, Qt::AlignTop);

    // Both button pointers are set here together or both stay null, which is why relabel tests
    // only m_retry.
    if (onRetry) {
        m_retry = new PlainTextButton({}, this);
        m_retry->setObjectName(QStringLiteral("retry"));
        m_discard = new PlainTextButton({}, this);
        m_discard->setObjectName(QStringLiteral("discard"));
        for (QAbstractButton* button : {m_retry, m_discard}) {
            pinwellWindowText(button, PinwellTextStyle::metadata, PinwellPalette::grey950(),
                              std::nullopt, store);
            row->addWidget(button, 0, Qt::AlignTop);
        }
        // Needs no check for an empty callback, since this branch runs only when onRetry holds
        // one; onDismiss has no such guarantee.
        connect(m_retry, &QAbstractButton::clicked, this, [onRetry] { onRetry(); });
        connect(m_discard, &QAbstractButton::clicked, this, [onDismiss] {
            if (onDismiss)
                onDismiss();
        });
    } else {
        auto* close = new PinwellIconButton(
            store, clock, image(Hugeicon::close), QStringLiteral("Dismiss error"),
            [onDismiss] {
                if (onDismiss)
                    onDismiss();
            },
            this);
        close->setObjectName(QStringLiteral("dismissError"));
        // The same 20 pixels that the size hints below reserve for the row's height.
        close->setFixedSize(20, 20);
        row->addWidget(close, 0, Qt::AlignTop);
    }
    // Has to come after the buttons are made, because it gives them their first texts.
    relabel();
    connect(&store, &LanguageStore::selectionChanged, this, &CueOperationErrorView::relabel);
}

void CueOperationErrorView::relabel()
{
    // Child widgets without a direction of their own inherit this one, so the row is mirrored and
    // the message is painted with the matching direction.
    setLayoutDirection(m_store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    const QString shown = shownMessage();
    // The cast holds because the constructor only ever stores a MessageText in m_text; the header
    // declares a plain QWidget since that type is local to this file.
    static_cast<MessageText*>(m_text)->setText(shown);
    setPlainToolTip(m_text, shown);
    // Carries the full message, so what is read out does not depend on how much fits in the two
    // painted lines.
    m_text->setAccessibleName(m_store.lookupFilled(QStringLiteral("Error: {0}"), {shown}));
    if (m_retry) {
        m_retry->setText(m_store.lookup(QStringLiteral("Retry")));
        m_discard->setText(m_store.lookup(QStringLiteral("Discard")));
        m_discard->setAccessibleName(m_store.lookup(QStringLiteral("Discard earlier unsaved cue")));
        // Translated texts differ in width, so the row has to measure the buttons again.
        for (QAbstractButton* button : {m_retry, m_discard})
            button->updateGeometry();
    }
}

QString CueOperationErrorView::shownMessage() const
{
    return m_message.text(m_store);
}

// Depends on the message's current width, so the result can change on a resize while the message
// stays the same.
QStringList CueOperationErrorView::shownLines() const
{
    return static_cast<MessageText*>(m_text)->lines();
}

// Keeps the banner at least 20 + 2 * 8 = 36 pixels high, even with one short line of text; the
// zero width leaves the layout's own width as it is.
QSize CueOperationErrorView::sizeHint() const
{
    return QWidget::sizeHint().expandedTo(QSize(0, 20 + 2 * bannerPadding));
}

QSize CueOperationErrorView::minimumSizeHint() const
{
    return QWidget::minimumSizeHint().expandedTo(QSize(0, 20 + 2 * bannerPadding));
}

void CueOperationErrorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PinwellPalette::grey102());
}

} // namespace pinwell
