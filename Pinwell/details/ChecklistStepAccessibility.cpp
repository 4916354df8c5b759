/*
 * Presents each row of a step list to assistive technology as a check box that has no widget of
 * its own. `describeChecklistSteps` hangs a `StepBoxes` under the list and installs a factory; the
 * factory answers for such a list with a `StepsInterface`, which fetches its children from
 * `StepBoxes` row by row. The boxes read the list anew at each question, and a reset of the list's
 * model lets them all go.
 */
#include "Pinwell/details/ChecklistStepAccessibility.h"

#include "Pinwell/details/ChecklistStepList.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace pinwell {
namespace {

// The step check boxes of one list: made on demand, each kept under one identifier until the
// steps are replaced, when they are all let go (assistive technology then asks afresh).
class StepBoxes : public QObject {
public:
    explicit StepBoxes(ChecklistStepList* list);
    // The boxes belong to Qt's accessibility registry and not to this object, so they must be let
    // go by hand.
    ~StepBoxes() override { clear(); }

    QAccessibleInterface* box(int row);
    static StepBoxes* of(const QObject* list)
    {
        // Found by name, as the class has no Q_OBJECT to be searched by type; the cast relies on
        // no other direct child of the list bearing this name.
        return static_cast<StepBoxes*>(
            list->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    static QString name() { return QStringLiteral("checklistStepBoxes"); }

private:
    void clear();
    void reset();

    ChecklistStepList* m_list;
    QHash<int, QAccessible::Id> m_ids;
};

class StepBox final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    StepBox(ChecklistStepList* list, int row) : m_list(list), m_row(row) {}

    // A client may still hold a box after the list is gone or has become shorter, so the methods
    // that read a step ask this first.
    bool isValid() const override { return m_list && m_row < m_list->items().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const QModelIndex index = m_list->model()->index(m_row, 0);
        if (kind == QAccessible::Name)
            return index.data(Qt::AccessibleTextRole).toString();
        if (kind == QAccessible::Description)
            return index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // `visualRect` answers in the viewport's coordinates, so the viewport and not the list
        // maps it to the screen.
        const QRect local = m_list->visualRect(m_list->model()->index(m_row, 0));
        return {m_list->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid() || !m_list->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.checkable = true;
        state.checked = m_list->items()[m_row].isComplete;
        state.focusable = true;
        // The list is what holds the keyboard focus; a box counts as focused while its row is the
        // current one.
        state.focused = m_list->hasFocus() && m_list->currentIndex().row() == m_row;
        state.disabled = !m_list->isEnabled();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The action part has its own address inside the object, so the cast must come before the
        // pointer turns into `void*`.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override
    {
        // Press works like toggle although only toggle is listed. A disabled list ignores both, in
        // keeping with the state reported above.
        if ((name == toggleAction() || name == pressAction()) && isValid() && m_list->isEnabled() &&
            m_list->onToggle)
            m_list->onToggle(m_list->items()[m_row].id);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<ChecklistStepList> m_list;
    int m_row;
};

// The list itself: its children are the step boxes, nothing else.
class StepsInterface final : public QAccessibleWidget {
public:
    explicit StepsInterface(ChecklistStepList* list) : QAccessibleWidget(list, QAccessible::List) {}

    // The cast holds because `stepsFactory` makes this interface for a `ChecklistStepList` only.
    ChecklistStepList* list() const { return static_cast<ChecklistStepList*>(widget()); }
    int childCount() const override { return int(list()->items().size()); }
    QAccessibleInterface* child(int index) const override
    {
        StepBoxes* boxes = StepBoxes::of(list());
        if (!boxes || index < 0 || index >= childCount())
            return nullptr;
        return boxes->box(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing pointers works because `box` gives the same interface for a row until the next
        // reset; the walk makes the boxes it passes that do not exist yet.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = list()->indexAt(local);
        // A point on no row, such as below the last one, has no child.
        return index.isValid() ? child(index.row()) : nullptr;
    }
};

StepBoxes::StepBoxes(ChecklistStepList* list) : QObject(list), m_list(list)
{
    setObjectName(name());
    // The list must have its model by now, and keep it: the boxes are let go on this model's
    // signal alone.
    connect(list->model(), &QAbstractItemModel::modelReset, this, &StepBoxes::reset);
}

QAccessibleInterface* StepBoxes::box(int row)
{
    if (const auto found = m_ids.constFind(row); found != m_ids.cend())
        return QAccessible::accessibleInterface(*found);
    auto* made = new StepBox(m_list, row);
    // Registering hands the box over to Qt; only its identifier is kept here, to find it again or
    // delete it.
    m_ids.insert(row, QAccessible::registerAccessibleInterface(made));
    return made;
}

void StepBoxes::clear()
{
    for (const QAccessible::Id id : std::as_const(m_ids))
        QAccessible::deleteAccessibleInterface(id);
    m_ids.clear();
}

void StepBoxes::reset()
{
    // Comes before the activity check, so boxes made earlier never outlast their steps even if
    // nobody is listening now.
    clear();
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent reorder(m_list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

QAccessibleInterface* stepsFactory(const QString&, QObject* object)
{
    auto* list = qobject_cast<ChecklistStepList*>(object);
    // Null lets Qt turn to its other factories, so a list that has no `StepBoxes` gets Qt's usual
    // description.
    if (!list || !StepBoxes::of(list))
        return nullptr;
    return new StepsInterface(list);
}

} // namespace

void describeChecklistSteps(ChecklistStepList* steps)
{
    // The initialiser runs once per process, so the factory is installed once however many lists
    // are described.
    static const bool installed = [] {
        QAccessible::installFactory(stepsFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (StepBoxes::of(steps))
        return;
    // Must exist before the query below, because the factory refuses a list without it. The list
    // owns it as its child.
    new StepBoxes(steps);
    // Building the list may have described it already, as a plain list of items: that
    // description is let go so the next question gets the steps as check boxes.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(steps);
    if (made && !dynamic_cast<StepsInterface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace pinwell
