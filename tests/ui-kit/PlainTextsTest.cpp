// A person's words reach assistive technology as plain text: a tooltip's description and a menu
// item's description are read as written, never as markup.
#include "Pinwell/ui-kit/MenuItemDescription.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

TEST(PlainTexts, aTooltipsDescriptionIsItsTextAsWritten)
{
    QLabel label;
    const QString name = QStringLiteral("<b>x</b> & <img src=y>.txt");
    setPlainToolTip(&label, name);
    EXPECT_EQ(label.toolTip(), plainToolTip(name)) << "the tooltip shows it as written";
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&label);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->text(QAccessible::Description), name);
}

TEST(PlainTexts, aMenuItemCarriesItsDescriptionToAssistiveTechnology)
{
    QMenu menu;
    QAction* keep = menu.addAction(QStringLiteral("All places"));
    QAction* clear = menu.addAction(QStringLiteral("Clear && go"));
    clear->setCheckable(true);
    clear->setChecked(true);
    setMenuItemDescription(clear, QStringLiteral("Keeps Type, search and Library selection."));
    menu.show();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&menu);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->childCount(), 2);
    QAccessibleInterface* item = node->child(1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->object(), clear);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Clear & go"));
    EXPECT_EQ(item->text(QAccessible::Description),
              QStringLiteral("Keeps Type, search and Library selection."));
    EXPECT_TRUE(item->state().checked);
    EXPECT_EQ(item->parent()->object(), &menu);
    EXPECT_EQ(node->indexOfChild(item), 1);
    // Pressed by assistive technology, it does what a click does.
    bool triggered = false;
    QObject::connect(clear, &QAction::triggered, [&] { triggered = true; });
    ASSERT_TRUE(item->actionInterface());
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(triggered);
    // An item without a description is the toolkit's own.
    EXPECT_EQ(node->child(0)->text(QAccessible::Description), QString());
    EXPECT_EQ(node->child(0)->object(), keep);
}

} // namespace
} // namespace pinwell
