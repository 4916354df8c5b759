/*
 * Gives a list view of cards its own tree for assistive technology: the list, an item for each
 * model row, and a button and sometimes a progress indicator inside each item.
 * describeAttachmentCards attaches a CardParts to the view, and the factory describes only views
 * that have one. CardParts makes and registers the parts as they are asked for; a part knows just
 * its view, row and kind, and reads the model afresh at each question. The view needs its model
 * before the call, because CardParts connects to that model as it is made.
 */
#include "Pinwell/composer/AttachmentCardsAccessibility.h"

#include "Pinwell/composer/AttachmentRail.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QWindow>

namespace pinwell {
namespace {

// The number of the kind is half of the key in CardParts::m_ids, which keeps the parts of one row
// apart.
enum class Part { card, remove, loading };

AttachmentCardItems* itemsOf(const QListView* view)
{
    // Null also when the view shows another kind of model, so callers test the result before they
    // use it.
    return view ? qobject_cast<AttachmentCardItems*>(view->model()) : nullptr;
}

// The card's rectangle in the view's viewport.
QRect cardRect(const QListView* view, int row)
{
    // Only the position comes from the view; the size is the delegate's fixed one, so a larger
    // cell does not enlarge the card.
    const QRect shown = view->visualRect(view->model()->index(row, 0));
    return {shown.topLeft(), QSize(AttachmentCardDelegate::width, AttachmentCardDelegate::height)};
}

// Comparing pointers works because CardParts::part gives the same interface for the same row and
// kind until the parts are cleared.
int indexAmongChildren(const QAccessibleInterface& parent, const QAccessibleInterface* child)
{
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.child(i) == child)
            return i;
    return -1;
}

// The point is in screen coordinates, as are the rectangles the parts return.
QAccessibleInterface* childHolding(const QAccessibleInterface& parent, int x, int y)
{
    for (int i = 0; i < parent.childCount(); ++i)
        if (QAccessibleInterface* found = parent.child(i); found && found->rect().contains(x, y))
            return found;
    return nullptr;
}

// The virtual children of one rail: made on demand, each kept under one identifier until the
// cards change, when they are all let go (assistive technology then asks afresh).
class CardParts : public QObject {
public:
    explicit CardParts(QListView* view);
    ~CardParts() override { clear(); }

    QAccessibleInterface* part(int row, Part part);
    static CardParts* of(const QListView* view)
    {
        // The class has no Q_OBJECT to be found by, so the name identifies it. The cast holds only
        // while no other direct child of the view bears that name.
        return static_cast<CardParts*>(
            view->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    static QString name() { return QStringLiteral("attachmentCardParts"); }

private:
    void clear();
    // Cards came or went: every part is let go. A card's own change (its facts, its picture
    // arriving, the language) keeps them; only what they hold changed.
    void reset();
    void announce();

    QListView* m_view;
    // Row and kind to identifier. The interfaces themselves belong to Qt's accessibility registry,
    // which deletes them when clear() passes it their identifiers.
    QHash<std::pair<int, int>, QAccessible::Id> m_ids;
};

class PartInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartInterface(QListView* view, int row, Part part) : m_view(view), m_row(row), m_part(part) {}

    bool isValid() const override
    {
        const AttachmentCardItems* items = itemsOf(m_view);
        // With three cards, a part of row 3 is invalid. The row is tested first, as entry() must
        // not be asked for a row that is gone. A loading part turns invalid when its picture
        // arrives, though it stays registered until the cards change.
        return items && m_row < items->rowCount() &&
               (m_part != Part::loading || items->entry(m_row).loading);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override
    {
        if (!m_view)
            return nullptr;
        if (m_part == Part::card)
            return QAccessible::queryAccessibleInterface(m_view.data());
        CardParts* parts = CardParts::of(m_view);
        return parts ? parts->part(m_row, Part::card) : nullptr;
    }

    int childCount() const override
    {
        if (m_part != Part::card || !isValid())
            return 0;
        // The remove button is always child 0 and the indicator child 1, so the button keeps its
        // index when loading ends.
        return itemsOf(m_view)->entry(m_row).loading ? 2 : 1;
    }

    QAccessibleInterface* child(int index) const override
    {
        CardParts* parts = m_view ? CardParts::of(m_view) : nullptr;
        // childCount() is 0 for a button, an indicator or an invalid card, so those end here too.
        if (!parts || index < 0 || index >= childCount())
            return nullptr;
        return parts->part(m_row, index == 0 ? Part::remove : Part::loading);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return indexAmongChildren(*this, child);
    }
    QAccessibleInterface* childAt(int x, int y) const override { return childHolding(*this, x, y); }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        AttachmentCardItems* items = itemsOf(m_view);
        switch (m_part) {
        case Part::card:
            if (kind == QAccessible::Name)
                return items->entry(m_row).card.name;
            if (kind == QAccessible::Description)
                return items->data(items->index(m_row), Qt::AccessibleDescriptionRole).toString();
            return {};
        case Part::remove:
            return kind == QAccessible::Name ? items->removeLabel(m_row) : QString();
        case Part::loading:
            return kind == QAccessible::Name ? items->loadingLabel() : QString();
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The places of the button and the indicator depend on the layout direction, so both are
        // worked out inside the card before the result is mapped to the screen.
        QRect local = cardRect(m_view, m_row);
        if (m_part == Part::remove)
            local = AttachmentCardDelegate::removeButton(local, m_view->layoutDirection());
        else if (m_part == Part::loading)
            local = AttachmentCardDelegate::loadingIndicator(local, m_view->layoutDirection());
        return {m_view->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::Role role() const override
    {
        switch (m_part) {
        case Part::card:
            return QAccessible::ListItem;
        case Part::remove:
            return QAccessible::Button;
        case Part::loading:
            return QAccessible::ProgressBar;
        }
        return QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid() || !m_view->isVisible())
            state.invisible = true;
        if (m_part == Part::loading)
            state.busy = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // All three kinds inherit the action interface, but only the button hands it out; the card
        // and the indicator offer nothing to press.
        if (type == QAccessible::ActionInterface && m_part == Part::remove)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Assistive technology can press without a click, so a disabled view has to be refused
        // here. Removing the row can make CardParts delete this very interface, so nothing in it
        // may be touched after the call.
        if (name == pressAction() && isValid() && m_view->isEnabled())
            itemsOf(m_view)->remove(m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Turns null when the view is destroyed, which makes itsOf() return null and the part invalid.
    QPointer<QListView> m_view;
    int m_row;
    Part m_part;
};

// The rail's list: its children are the cards, nothing else.
class CardsInterface final : public QAccessibleWidget {
public:
    explicit CardsInterface(QListView* view) : QAccessibleWidget(view, QAccessible::List) {}

    QListView* view() const { return static_cast<QListView*>(widget()); }
    int childCount() const override
    {
        const AttachmentCardItems* items = itemsOf(view());
        return items ? items->rowCount() : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        CardParts* parts = CardParts::of(view());
        if (!parts || index < 0 || index >= childCount())
            return nullptr;
        return parts->part(index, Part::card);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return indexAmongChildren(*this, child);
    }
    QAccessibleInterface* childAt(int x, int y) const override { return childHolding(*this, x, y); }
};

CardParts::CardParts(QListView* view) : QObject(view), m_view(view)
{
    setObjectName(name());
    QAbstractItemModel* model = view->model();
    connect(model, &QAbstractItemModel::modelReset, this, &CardParts::reset);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CardParts::reset);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CardParts::reset);
    // Changed data can add or end a loading indicator, so the children are announced again, but
    // the parts and their identifiers stay.
    connect(model, &QAbstractItemModel::dataChanged, this, &CardParts::announce);
}

QAccessibleInterface* CardParts::part(int row, Part part)
{
    const std::pair key{row, int(part)};
    if (const auto found = m_ids.constFind(key); found != m_ids.cend())
        return QAccessible::accessibleInterface(*found);
    auto* made = new PartInterface(m_view, row, part);
    // Registering hands the interface over to Qt; from here on only the identifier is kept.
    m_ids.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void CardParts::clear()
{
    for (const QAccessible::Id id : std::as_const(m_ids))
        QAccessible::deleteAccessibleInterface(id);
    m_ids.clear();
}

void CardParts::reset()
{
    // The old parts go before the announcement, so a listener that asks at once is given new ones.
    clear();
    announce();
}

void CardParts::announce()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent reorder(m_view, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

QAccessibleInterface* cardsFactory(const QString&, QObject* object)
{
    auto* view = qobject_cast<QListView*>(object);
    // Qt offers the factory objects of other classes too; null leaves them, and list views without
    // CardParts, to their usual description.
    if (!view || !CardParts::of(view))
        return nullptr;
    return new CardsInterface(view);
}

} // namespace

void describeAttachmentCards(QListView* cards)
{
    // A static local runs its initializer once, so the factory is installed a single time however
    // many views are described.
    static const bool installed = [] {
        QAccessible::installFactory(cardsFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // A second call for the same view changes nothing; another CardParts would connect to the
    // model twice.
    if (CardParts::of(cards))
        return;
    // The view owns it. It has to exist before the query below, since the factory looks for it.
    new CardParts(cards);
    // With assistive technology listening, the view was described as it got its model, before
    // it had its parts: that stock description is dropped so the next question gets this one.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(cards);
    // A CardsInterface found here is already the right description and is kept.
    if (made && !dynamic_cast<CardsInterface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace pinwell
