#include "Pinwell/ui-kit/PinwellMenuButton.h"
#include "UiKitTestSupport.h"

#include <QMenu>

using namespace pinwell;

namespace {

class MenuButtons : public test::LanguageTest {};

} // namespace

// At its own size a menu button shows its whole title, in every language, and its chevron 5
// after it on the side the title ends; only a narrower button cuts the title.
TEST_F(MenuButtons, showTheirWholeTitleAtTheirOwnSize)
{
    for (const AppLanguage language :
         {AppLanguage::en, AppLanguage::de, AppLanguage::ar, AppLanguage::ja}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        choose(language);
        PinwellMenuButton button(store, QStringLiteral("Do Later"));
        button.setLayoutDirection(store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        button.resize(button.sizeHint());
        EXPECT_EQ(button.shownTitle(), store.lookup(QStringLiteral("Do Later")));
        const QRectF title = button.titleRect();
        const QRectF chevron = button.chevronRect();
        EXPECT_EQ(chevron.width(), 9);
        if (store.isRightToLeft())
            EXPECT_NEAR(title.left() - chevron.right(), 5, 0.01);
        else
            EXPECT_NEAR(chevron.left() - title.right(), 5, 0.01);

        button.resize(button.sizeHint().width() - 12, button.height());
        EXPECT_NE(button.shownTitle(), store.lookup(QStringLiteral("Do Later"))) << "cut";
    }
}

// A click opens its menu; a disabled button opens nothing.
TEST_F(MenuButtons, aClickOpensTheMenuUnlessDisabled)
{
    PinwellMenuButton button(store, QStringLiteral("Do Later"));
    auto* menu = new QMenu(&button);
    menu->addAction(QStringLiteral("In 10 Minutes"));
    button.setMenu(menu);
    button.resize(button.sizeHint());
    button.show();
    button.setEnabled(false);
    button.openMenu();
    EXPECT_FALSE(menu->isVisible());
    button.setEnabled(true);
    button.click();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}
