#include "Pinwell/ui-kit/PinwellLanguageEnvironment.h"
#include "Platform/UserDefaults.h"
#include "languages/CatalogFixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using pinwell::AppLanguage;
using pinwell::LanguageStore;

namespace {

class LanguageEnvironment : public ::testing::Test {
protected:
    std::unique_ptr<pinwell::platform::UserDefaults> defaults =
        pinwell::platform::UserDefaults::inMemory();
    LanguageStore store{*defaults, pinwell::SystemLanguagePreferences::fixed({"en-US"}, "en-US"),
                        &pinwell::test::fixtureCatalogTables()};
};

TEST_F(LanguageEnvironment, WidgetTreeMirrorsForArabic)
{
    QWidget root;
    auto* child = new QLineEdit(&root);
    pinwell::PinwellLanguageEnvironment::apply(&root, store);
    EXPECT_EQ(root.layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(root.locale().language(), QLocale::English);

    store.setSelection(AppLanguage::ar);
    EXPECT_EQ(root.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(child->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(child->locale().language(), QLocale::Arabic);

    store.setSelection(AppLanguage::traditional);
    EXPECT_EQ(child->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(root.locale().script(), QLocale::TraditionalChineseScript);
}

TEST_F(LanguageEnvironment, MenusMirrorAtEveryDepth)
{
    QMenu top;
    QMenu* second = top.addMenu("Second");
    top.addAction("Plain");
    QMenu* third = second->addMenu("Third");
    QMenu* fourth = third->addMenu("Fourth");
    const QList<QMenu*> menus{&top, second, third, fourth};

    store.setSelection(AppLanguage::ar);
    pinwell::applyLanguageLayoutDirection(&top, store);
    for (QMenu* menu : menus)
        EXPECT_EQ(menu->layoutDirection(), Qt::RightToLeft) << menu->title().toStdString();

    store.setSelection(AppLanguage::es);
    pinwell::applyLanguageLayoutDirection(&top, store);
    for (QMenu* menu : menus)
        EXPECT_EQ(menu->layoutDirection(), Qt::LeftToRight) << menu->title().toStdString();
}

} // namespace
