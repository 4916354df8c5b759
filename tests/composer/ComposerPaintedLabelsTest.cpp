// The composer's own painted labels ("Add step", the wake scope) stand at their control's leading
// edge when a layout gives the control more room than its label needs: the left in English, the
// right in Arabic.
#include "ComposerViewFixture.h"
#include "Pinwell/composer/BrowserWakeScopePickerView.h"
#include "Pinwell/composer/ChecklistEditor.h"
#include "tests/support/Ink.h"

#include <QAbstractButton>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

class ComposerPaintedLabels : public ComposerViewTest {
protected:
    void SetUp() override {}
    void TearDown() override { view.reset(); }

    void open(AppLanguage language, const PinwellContext& place)
    {
        view.reset();
        store.setSelection(language);
        ComposerViewTest::SetUp();
        vm.openComposer(place, false);
        t.settle();
    }
};

// Where `control`'s label falls once it is `width` wide: its distance from the left and from the
// right edge of `area`.
std::pair<int, int> labelGaps(QWidget& control, int width, QRect area)
{
    control.resize(width, control.height());
    const QImage image = test::paintedOnBlack(control);
    const QRect ink = test::inkBounds(image, area, 100);
    if (ink.isEmpty())
        return {-1, -1};
    return {ink.left() - area.left(), area.right() - ink.right()};
}

TEST_F(ComposerPaintedLabels, aWiderControlKeepsItsLabelAtTheLeadingEdge)
{
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::ar}) {
        const bool arabic = language == AppLanguage::ar;
        SCOPED_TRACE(rawValue(language).toStdString());
        const test::ApplicationDirection direction(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        open(language, browserPage(QStringLiteral("https://example.com/news")));

        BrowserWakeScopePickerView* scope = view->wakeScopePicker();
        ASSERT_TRUE(scope);
        // The label, clear of the chevron at the trailing end and of the chrome's rounded edge.
        const int height = scope->height();
        const QRect scopeLabel =
            arabic ? QRect(40, 4, 156, height - 8) : QRect(4, 4, 156, height - 8);
        const auto [scopeLeft, scopeRight] = labelGaps(*scope, 200, scopeLabel);
        ASSERT_GE(scopeLeft, 0) << "no label";
        EXPECT_LT(3 * (arabic ? scopeRight : scopeLeft), arabic ? scopeLeft : scopeRight);

        vm.selectComposerType(AttachmentType::checklist);
        t.settle();
        auto* editor = qobject_cast<ChecklistEditor*>(view->form());
        ASSERT_TRUE(editor);
        QAbstractButton* addStep = nullptr;
        for (QAbstractButton* button : editor->findChildren<QAbstractButton*>())
            if (button->text() == store.lookup(QStringLiteral("Add step")))
                addStep = button;
        ASSERT_TRUE(addStep);
        // The label, after the 12-pixel icon and its 5-pixel gap at the leading end.
        const QRect addLabel = arabic ? QRect(0, 0, 200 - 17, addStep->height())
                                      : QRect(17, 0, 200 - 17, addStep->height());
        const auto [addLeft, addRight] = labelGaps(*addStep, 200, addLabel);
        ASSERT_GE(addLeft, 0) << "no label";
        EXPECT_LT(3 * (arabic ? addRight : addLeft), arabic ? addLeft : addRight);
    }
}

} // namespace
