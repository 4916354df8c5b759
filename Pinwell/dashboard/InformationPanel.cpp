/*
 * Holds one body widget at a time and replaces it whole instead of updating it: showCue takes the
 * inspector from the factory, the panel's own summary when there is no factory, or the
 * placeholder. m_shown and m_shownRecovery record the request the body was built for; they spare a
 * rebuild when the same request comes again, and the language handler acts only while m_shown is
 * empty. paintEvent draws the plate behind the body, with the same gaps as the layout's margins.
 */
#include "Pinwell/dashboard/InformationPanel.h"

#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pinwell {

namespace {

// Plain text is set because cue titles are shown through here: QLabel would otherwise guess the
// format and could take a title with tags in it for rich text. The label belongs to `parent`, and
// the caller adds it to a layout.
QLabel* plainLabel(QWidget* parent, const QString& text, PinwellTextStyle style,
                   const QColor& color, const LanguageStore& language, bool wrap = false)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wrap);
    pinwellWindowText(label, style, color, std::nullopt, language);
    return label;
}

} // namespace

InformationPanel::InformationPanel(const CueViewContext& context, platform::Clock& clock,
                                   CueInspectorFactory makeInspector, std::function<void()> hide,
                                   QWidget* parent)
    : QWidget(parent), m_context(context), m_clock(clock),
      m_makeInspector(std::move(makeInspector)), m_hide(std::move(hide)),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("InformationPanel"));
    // The plate is 260 wide, and the other 10 are the gap to its right.
    setFixedWidth(260 + 10);
    m_layout->setContentsMargins(0, 10, 10, 10);
    // Puts the placeholder up, so that the panel has a body before any cue is chosen.
    showCue(std::nullopt);
    // The placeholder is written anew in the chosen language.
    connect(&context.language, &LanguageStore::selectionChanged, this, [this] {
        // A body that was built for a request is left as it is.
        if (m_shown)
            return;
        // Deleting a widget also takes it out of its layout, so the new placeholder is again the
        // only item.
        delete m_body;
        m_body = makePlaceholder();
        m_layout->addWidget(m_body);
    });
}

void InformationPanel::showCue(const std::optional<CueInspectorRequest>& request)
{
    const std::optional<QUuid> id = request ? std::optional(request->cueID) : std::nullopt;
    // The mode is part of what is compared: the same cue asked for with recovery switched on or
    // off gets a new body.
    const bool recovery = request && request->recoveryMode;
    if (m_body && id == m_shown && recovery == m_shownRecovery)
        return;
    delete m_body;
    m_shown = id;
    m_shownRecovery = recovery;
    QWidget* body = nullptr;
    // Null from the factory or from makeSummary leads to the placeholder, as does an empty
    // request.
    if (request)
        body = m_makeInspector ? m_makeInspector(*request, this) : makeSummary(*request);
    m_body = body ? body : makePlaceholder();
    m_layout->addWidget(m_body);
}

QWidget* InformationPanel::makePlaceholder()
{
    const LanguageStore& language = m_context.language;
    // The labels, the button and the layouts all hang from this one widget, so deleting it clears
    // the whole body.
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(plainLabel(body, language.lookup(QStringLiteral("Information")),
                                 PinwellTextStyle::strong, PinwellPalette::grey880(),
                                 m_context.language));
    header->addStretch(1);
    // This button calls the panel's own m_hide; the one in the summary calls the onClose of its
    // request.
    header->addWidget(new PinwellIconButton(m_context.language, m_clock, image(Hugeicon::close),
                                            QStringLiteral("Hide information"), m_hide, body));
    column->addLayout(header);
    column->addWidget(plainLabel(
        body, language.lookup(QStringLiteral("Select a cue to see its information.")),
        PinwellTextStyle::metadata, PinwellPalette::grey600(), m_context.language, true));
    column->addStretch(1);
    return body;
}

// Used only when there is no inspector factory. It reads the cue from the list once and sets out
// its kind, title, place and status from top to bottom.
QWidget* InformationPanel::makeSummary(const CueInspectorRequest& request)
{
    const LanguageStore& language = m_context.language;
    const QList<Continuation>& cues = m_context.list.sourceCues();
    const auto found = std::find_if(
        cues.begin(), cues.end(), [&](const Continuation& cue) { return cue.id == request.cueID; });
    // The cue may no longer be in the list; null then lets showCue put up the placeholder.
    if (found == cues.end())
        return nullptr;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(plainLabel(body, language.lookup(kindWord(found->type())),
                                 PinwellTextStyle::strong, PinwellPalette::grey880(),
                                 m_context.language));
    header->addStretch(1);
    header->addWidget(new PinwellIconButton(m_context.language, m_clock, image(Hugeicon::close),
                                            QStringLiteral("Hide information"), request.onClose,
                                            body));
    column->addLayout(header);
    column->addWidget(plainLabel(
        body, rowTitleText(*found, m_context.previews.linkPreview(*found), m_context.language),
        PinwellTextStyle::body, PinwellPalette::grey950(), m_context.language, true));
    column->addWidget(plainLabel(body, rowPlaceText(*found, language), PinwellTextStyle::metadata,
                                 PinwellPalette::grey600(), m_context.language, true));
    // The status depends on the time and is worked out for the moment the body is built.
    column->addWidget(
        plainLabel(body, language.lookup(cueStatusText(*found, m_context.now()).title),
                   PinwellTextStyle::metadata, PinwellPalette::grey600(), m_context.language));
    // Takes up the spare height, so the texts stay together at the top.
    column->addStretch(1);
    return body;
}

void InformationPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHint(QPainter::Antialiasing);
    // In a panel 600 high the plate is 260 by 580 and starts at (0, 10), which is exactly the area
    // the layout gives the body.
    controls::fillPath(
        painter, controls::continuousRoundedRect(QRectF(rect()).adjusted(0, 10, -10, -10), 16),
        PinwellPalette::grey071());
}

} // namespace pinwell
