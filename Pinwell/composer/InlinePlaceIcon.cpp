/*
 * Keeps an icon beside the place name found in the note while the note is being edited. Signals
 * from the editor and the model queue one refresh, which reads the match, opens a gap in the text,
 * measures how far the name moved and lays the overlay's icon into that gap. A newly found place
 * also gets a sweep over its name, and a website's missing icon is requested after a delay. When
 * the editor is not ready, nothing matches or no room opens, the icon, gap, sweep and pending
 * request go together.
 */
#include "Pinwell/composer/InlinePlaceIcon.h"

#include "Pinwell/composer/FramePacer.h"
#include "Pinwell/composer/InlinePlaceIconOverlay.h"
#include "Pinwell/composer/NoteEditor.h"
#include "Pinwell/composer/PlaceIconImage.h"
#include "Pinwell/composer/PlaceNameSweep.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/notch-model/NotchViewModel.h"

#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace pinwell {
namespace {

constexpr double iconMargin = 4;
constexpr double minimumShift = 11.4;
constexpr auto iconRequestDelay = std::chrono::milliseconds(600);

bool isBlank(QStringView character)
{
    return std::all_of(character.begin(), character.end(),
                       [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}

} // namespace

InlinePlaceIcon::InlinePlaceIcon(NotchViewModel& model, NoteEditor& editor, ComposerClock clock,
                                 ContextApplicationIconCache* applications, QObject* parent)
    : QObject(parent), m_model(model), m_editor(editor), m_clock(std::move(clock)),
      m_applications(applications)
{
    // The note is read again by whoever owns the editor (after a pause in the typing); an edit
    // at or before the name takes the icon away at once, as the name may have moved.
    connect(editor.document(), &QTextDocument::contentsChange, this, &InlinePlaceIcon::followEdit);
    connect(&editor, &NoteEditor::compositionChanged, this, &InlinePlaceIcon::scheduleRefresh);
    connect(&editor, &NoteEditor::focusChanged, this, &InlinePlaceIcon::scheduleRefresh);
    connect(&model.previews(), &LinkPreviews::placeIconsChanged, this,
            &InlinePlaceIcon::scheduleRefresh);
    connect(&model.leaveItThere(), &LeaveItThereReading::leaveItThereItemsRevisionChanged, this,
            &InlinePlaceIcon::scheduleRefresh);
    scheduleRefresh();
}

InlinePlaceIcon::~InlinePlaceIcon()
{
    // Takes the gap and the indent off the editor, so the editor must still exist at this point.
    clear();
}

InlinePlaceIconOverlay* InlinePlaceIcon::overlay() const
{
    return m_overlay;
}

bool InlinePlaceIcon::isSweeping() const
{
    return m_sweep && m_sweep->isRunning();
}

void InlinePlaceIcon::scheduleRefresh()
{
    queueOnce(this, m_refreshQueued, [this] { refresh(); });
}

bool InlinePlaceIcon::editorReady() const
{
    // The match's offsets are applied to the editor's text, so they hold only while that text
    // equals the draft.
    return m_editor.hasFocus() && !m_editor.isComposing() &&
           m_editor.text() == m_model.drafts().noteDraft();
}

void InlinePlaceIcon::refresh()
{
    m_refreshQueued = false;
    if (!editorReady())
        return clear();
    const std::optional<LeaveItThereMatch> match = m_model.parseLeaveItThere();
    if (!match)
        return clear();
    const int location = int(match->name.location);
    const int length = int(match->name.length);
    const std::optional<QRectF> frame = iconFrame(location, length);
    if (!frame)
        return clear();
    m_nameEnd = location + length;
    if (!m_overlay)
        m_overlay = new InlinePlaceIconOverlay(&m_editor);
    m_overlay->setGeometry(m_editor.rect());
    m_overlay->show();
    m_overlay->setIconRect(frame);
    m_overlay->setImage(
        placeIconImage(match->target, m_model.previews().placeIcons(), m_applications));
    requestIcon(match->target);
    // The sweep starts once per place: a refresh for the same target, such as after an icon
    // arrives, updates the overlay and leaves a running sweep alone.
    if (m_celebrated == match->target)
        return;
    m_celebrated = match->target;
    m_sweep.reset();
    if (!m_clock.reduceMotion() && length > 0) {
        m_sweep = std::make_unique<PlaceNameSweep>(m_editor, m_overlay, location, length,
                                                   m_clock.animationClock());
        m_sweep->start();
    }
}

void InlinePlaceIcon::clear()
{
    m_celebrated.reset();
    m_iconRequest.reset();
    hide();
}

// Unlike clear(), this keeps m_celebrated, so the same place found by the next refresh gets its
// icon back without a second sweep.
void InlinePlaceIcon::hide()
{
    m_sweep.reset();
    m_nameEnd.reset();
    removeDecoration();
    if (m_overlay)
        delete m_overlay;
}

void InlinePlaceIcon::followEdit(int position)
{
    // Text typed after the name leaves it where it is; the next reading says whether it still
    // names the place.
    if (m_nameEnd && position <= *m_nameEnd)
        hide();
}

std::optional<QRectF> InlinePlaceIcon::iconFrame(int location, int length)
{
    // The old gap has to go first, or `before` would already include the shift that is measured
    // below.
    removeDecoration();
    // Rectangles in the editor's own coordinates: the first line's indent moves the viewport.
    auto nameRect = [&]() -> std::optional<QRectF> {
        const auto rect = m_editor.lineRect(location, length);
        if (!rect)
            return std::nullopt;
        return rect->translated(m_editor.viewport()->geometry().topLeft());
    };
    const std::optional<QRectF> before = nameRect();
    if (!before)
        return std::nullopt;
    if (!addDecoration(location)) {
        removeDecoration();
        return std::nullopt;
    }
    const std::optional<QRectF> after = nameRect();
    // If the gap pushed the name onto another line, the icon has no place beside it.
    if (!after || std::abs(after->center().y() - before->center().y()) >= 1) {
        removeDecoration();
        return std::nullopt;
    }
    const double top = after->center().y() - iconSide / 2;
    double left = 0;
    // In left-to-right text the name moves right: a left edge going from 50 to 72 puts the icon's
    // right edge at 68. In right-to-left text it moves left: a right edge going from 200 to 178
    // puts the icon's left edge at 182.
    if (after->left() - before->left() > minimumShift)
        left = after->left() - iconMargin - iconSide;
    else if (before->right() - after->right() > minimumShift)
        left = after->right() + iconMargin;
    else {
        removeDecoration();
        return std::nullopt;
    }
    return QRectF(left, top, iconSide, iconSide);
}

bool InlinePlaceIcon::addDecoration(int location)
{
    const QString text = m_editor.text();
    if (location < 0 || location >= text.size())
        return false;
    // No character stands before the name to be widened, so an indent makes the room instead.
    if (location == 0) {
        m_editor.setLeadingIndent(indent);
        return true;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(location);
    // A name starting inside a grapheme cluster, such as at a combining accent, can't be parted
    // from what precedes it.
    if (!finder.isAtBoundary())
        return false;
    const int start = int(finder.toPreviousBoundary());
    if (start < 0)
        return false;
    const QStringView character = QStringView(text).mid(start, location - start);
    if (character == u"\n" || character == u"\u2029")
        return false; // a name that begins a later line gets no icon
    const QFont font = m_editor.font();
    const double kerning =
        font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
    QTextLayout::FormatRange gap;
    gap.start = start;
    gap.length = location - start;
    gap.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    // The spacing widens the character before the name: with a name at 5 behind a single space,
    // that is position 4. It replaces the font's own absolute spacing, which is therefore added
    // in.
    gap.format.setFontLetterSpacing(kerning + (isBlank(character) ? gapAfterSpace : gapAfterOther));
    m_editor.setDecoration(NoteEditor::Decoration::placeGap, {gap});
    return true;
}

void InlinePlaceIcon::removeDecoration()
{
    m_editor.setDecoration(NoteEditor::Decoration::placeGap, {});
    // Either form of the gap may be in use, so both are undone.
    m_editor.setLeadingIndent(0);
}

void InlinePlaceIcon::requestIcon(const LeaveItThereTarget& target)
{
    // Dropping the old timer restarts the wait, so a domain still being typed is not requested
    // until 600 ms pass without another refresh.
    m_iconRequest.reset();
    const auto* website = std::get_if<LeaveItThereTarget::Website>(&target.value);
    if (!website)
        return;
    const QString key = LinkPreviews::placeIconKey(website->domain);
    if (m_model.previews().placeIcons().contains(key))
        return;
    m_iconRequest = m_clock.animationClock().makeTimer();
    m_iconRequest->setSingleShot(true);
    QPointer<NotchViewModel> model(&m_model);
    m_iconRequest->onTimeout = [model, key] {
        if (model)
            model->previews().requestPlaceIcon(key);
    };
    m_iconRequest->start(iconRequestDelay);
}

} // namespace pinwell
