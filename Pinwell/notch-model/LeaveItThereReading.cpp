/*
 * Reads a note as a sentence about another place, in two ways. `parse` serves typing: it works
 * from a briefly kept application list and takes an unfinished item lookup as not found, raising
 * the items revision once the lookup completes. `resolve` serves submission: it takes the
 * applications from its caller and leaves no lookup to finish later. Both hand the language engine
 * a finder built over the same item service.
 */
#include "LeaveItThereReading.h"

#include "Pinwell/language-engine/LeaveItThere.h"
#include "Pinwell/services/LeaveItThereItems.h"

#include <QCoreApplication>
#include <QPointer>

namespace pinwell {

namespace {

// Turns the typographic apostrophe into the plain one, so that both spellings meet the sentence
// pattern alike.
QString preparedText(QString text)
{
    return text.replace(QChar(0x2019), QChar(u'\''));
}

// Runs `work` on the main thread later; the finder calls its completions on a thread of its own.
void onMainThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

LeaveItThereReading::LeaveItThereReading(Services services, QObject* parent)
    : QObject(parent), m_clock(services.clock), m_applications(std::move(services.applications)),
      m_items(services.items)
{
}

LeaveItThereReading::~LeaveItThereReading() = default;

void LeaveItThereReading::setLeaveItThereConfirmation(
    const std::optional<LeaveItThereTarget>& target)
{
    if (m_confirmation == target)
        return;
    m_confirmation = target;
    emit leaveItThereConfirmationChanged();
}

void LeaveItThereReading::raiseItemsRevision()
{
    ++m_itemsRevision;
    emit leaveItThereItemsRevisionChanged();
}

bool LeaveItThereReading::hasSentenceShape(const QString& note)
{
    return LeaveItThere::matchesSentencePattern(preparedText(note));
}

const QList<LeaveItThereApp>& LeaveItThereReading::liveApplications()
{
    const QDateTime current = m_clock.now();
    // A list 59 seconds old is kept and one 60 seconds old is read again. A reading time later
    // than now means the clock was set back; without that test the list could stay for much longer
    // than a minute.
    if (!m_live || m_live->read > current ||
        m_live->read.secsTo(current) >= liveApplicationsSeconds)
        m_live = LiveApplications{applications(), current};
    return m_live->apps;
}

QList<LeaveItThereApp> LeaveItThereReading::applications() const
{
    return m_applications ? m_applications() : QList<LeaveItThereApp>{};
}

std::optional<LeaveItThereMatch> LeaveItThereReading::parse(const QString& note)
{
    if (!hasSentenceShape(note))
        return std::nullopt;
    const QList<LeaveItThereApp> applications = liveApplications();
    LeaveItThereItemFinder finder;
    if (m_items) {
        QPointer<LeaveItThereReading> self(this);
        LeaveItThereItemFinding* items = m_items;
        finder = [self, items](const QString& name, LeaveItThereItemKind kind) {
            // No answer yet counts as "none" for this reading. The completion hops to the main
            // thread before it looks at `self`, because the reading may be gone by then and the
            // check must happen on the thread that destroys it.
            const auto answer = items->lookup(name, kind, false, [self] {
                onMainThread([self] {
                    if (self)
                        self->raiseItemsRevision();
                });
            });
            return answer.value_or(LeaveItThereItemLookup::none());
        };
    }
    const auto parsed = LeaveItThere::parse(note, applications, finder);
    const auto* found = std::get_if<LeaveItThere::Parsed::Found>(&parsed.value);
    if (!found)
        return std::nullopt;
    return LeaveItThereMatch{found->target, TextRange{found->name.location, found->name.length}};
}

LeaveItThereResult LeaveItThereReading::resolve(const QString& note,
                                                const QList<LeaveItThereApp>& applications) const
{
    LeaveItThereItemFinder finder;
    if (m_items) {
        LeaveItThereItemFinding* items = m_items;
        finder = [items](const QString& name, LeaveItThereItemKind kind) {
            // There is no completion here, so a lookup without an answer is final for this
            // submission.
            return items->lookup(name, kind, true, {}).value_or(LeaveItThereItemLookup::none());
        };
    }
    return LeaveItThere::resolve(note, applications, finder);
}

bool LeaveItThereReading::requestItemAccess(std::function<void()> completion)
{
    if (!m_items)
        return false;
    // The caller's completion is wrapped so that it runs from the main event loop, whichever
    // thread the service finishes on.
    return m_items->requestAccessIfNeeded(
        [completion = std::move(completion)] { onMainThread(completion); });
}

bool LeaveItThereReading::isFirstPress(const QString& note)
{
    // Only the last refused text is remembered. Pressing with A, B, B gives true, true, false; the
    // match also forgets B, so a fourth press with B counts as a first one again.
    if (m_unknownDraft == note) {
        m_unknownDraft.reset();
        return false;
    }
    m_unknownDraft = note;
    return true;
}

} // namespace pinwell
