// How the composer moves and what assistive technology hears of its header and link form: the
// type selector's capsule, name and press, a new form and the shelf fading in, and the drop
// highlight around the shelf.
#include "ComposerViewFixture.h"
#include "FileWorkers.h"
#include "Pinwell/composer/CueTypeSelector.h"
#include "Pinwell/composer/FileShelfView.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/ui-kit/CrossFade.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>

using namespace pinwell;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;

namespace {

int greyOf(QRgb p)
{
    return (qRed(p) + qGreen(p) + qBlue(p)) / 3;
}

class ComposerMotionTest : public ComposerViewTest {
protected:
    void advance(std::chrono::milliseconds by)
    {
        t.advance(by);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CrossFade* fade() const { return view->findChild<CrossFade*>(); }
    void showShelf()
    {
        vm.drafts().attachFileShelfStore(&shelf);
        vm.drafts().setShowsFileShelf(true);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    FileShelfStore shelf{dir.filePath("file-shelf.json"), bookmarksOn(t.files)};
};

TEST_F(ComposerMotionTest, TheTypeSelectorSitsOnANamedCapsule)
{
    CueTypeSelector* selector = view->typeSelector();
    EXPECT_EQ(selector->accessibleName(), QString("Cue type"));
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(selector);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->text(QAccessible::Name), QString("Cue type"));
    EXPECT_EQ(group->childCount(), 4) << "the buttons stay reachable";
    EXPECT_EQ(selector->width(), 4 * 32 + 2 * 3);

    // The capsule shows in the side padding and between the buttons' squares, on the black
    // composer.
    const QImage image =
        view->grab(QRect(selector->mapTo(view.get(), QPoint(0, 0)), selector->size())).toImage();
    for (const QPoint at : {QPoint(1, 16), QPoint(selector->width() - 2, 16), QPoint(40, 2)})
        EXPECT_NEAR(greyOf(image.pixel(at)), 18, 3) << at.x() << "," << at.y();
    EXPECT_LT(greyOf(image.pixel(0, 0)), 8) << "the corners are round";

    store.setSelection(AppLanguage::de);
    EXPECT_EQ(selector->accessibleName(), store.lookup(QStringLiteral("Cue type")));
}

// Each type button tells a screen reader what it leaves, in the chosen language.
TEST_F(ComposerMotionTest, EachTypeButtonsHintIsInTheChosenLanguage)
{
    CueTypeSelector* selector = view->typeSelector();
    const std::pair<AttachmentType, const char*> hints[] = {
        {AttachmentType::note, "Leave a note here"},
        {AttachmentType::checklist, "Leave a checklist here"},
        {AttachmentType::link, "Leave a link here"},
        {AttachmentType::file, "Leave a file here"}};
    for (const auto& [type, english] : hints)
        EXPECT_EQ(selector->button(type)->accessibleDescription(), QString(english));
    store.setSelection(AppLanguage::de);
    for (const auto& [type, english] : hints) {
        SCOPED_TRACE(english);
        const QString german = store.lookup(QString::fromUtf8(english));
        EXPECT_NE(german, QString(english)) << "no German row";
        EXPECT_EQ(selector->button(type)->accessibleDescription(), german);
    }
}

// A pressed type button shrinks to 0.96 and dims to 0.84 over 0.08 s; with reduced motion it
// only dims, at once.
TEST_F(ComposerMotionTest, APressedTypeButtonShrinksAndDims)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
        reduceMotion = reduce;
        CueTypeSelector* selector = view->typeSelector();
        QAbstractButton* link = selector->button(AttachmentType::link);
        EXPECT_EQ(selector->pressLook(AttachmentType::link), (std::pair{1.0, 1.0}));
        link->setDown(true);
        emit link->pressed();
        if (!reduce)
            advance(80ms);
        const auto [scale, opacity] = selector->pressLook(AttachmentType::link);
        EXPECT_NEAR(scale, reduce ? 1.0 : 0.96, 0.001);
        EXPECT_NEAR(opacity, 0.84, 0.001);
        link->setDown(false);
        emit link->released();
        advance(100ms);
        EXPECT_EQ(selector->pressLook(AttachmentType::link), (std::pair{1.0, 1.0}));
    }
}

TEST_F(ComposerMotionTest, TheLinkFieldsSayThatEnterLeavesTheLink)
{
    vm.selectComposerType(AttachmentType::link);
    QCoreApplication::processEvents();
    for (const char* name : {"linkField", "linkMessageField"}) {
        auto* field = view->form()->findChild<QLineEdit*>(name);
        ASSERT_TRUE(field) << name;
        QAccessibleInterface* described = QAccessible::queryAccessibleInterface(field);
        ASSERT_TRUE(described);
        EXPECT_EQ(described->text(QAccessible::Description),
                  QString("Press Enter to leave it here"))
            << name;
    }
}

// The old form fades out over the new one in 0.18 s (ease in and out), the shelf and the form
// take each other's place in 0.14 s (ease out); with reduced motion the change is at once.
TEST_F(ComposerMotionTest, ANewFormAndTheShelfFadeInOverWhatWasThere)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        std::chrono::milliseconds half;
        double halfOpacity;
    };
    const Case cases[] = {
        {"type", [this] { vm.selectComposerType(AttachmentType::checklist); }, 90ms, 0.5},
        {"shelf", [this] { showShelf(); }, 70ms, 0.36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vm.selectComposerType(AttachmentType::note);
        vm.drafts().setShowsFileShelf(false);
        advance(1s);
        ASSERT_FALSE(fade());

        c.change();
        ASSERT_TRUE(fade()) << "no fade";
        EXPECT_NEAR(fade()->opacity(), 1, 0.01);
        advance(c.half);
        ASSERT_TRUE(fade());
        EXPECT_NEAR(fade()->opacity(), c.halfOpacity, 0.1);
        advance(c.half + 20ms);
        EXPECT_FALSE(fade()) << "the fade went";
    }
    reduceMotion = true;
    vm.drafts().setShowsFileShelf(false);
    vm.selectComposerType(AttachmentType::link);
    QCoreApplication::processEvents();
    EXPECT_FALSE(fade()) << "reduced motion changes at once";
}

// While files hover over the composer, a thin white line lights up 6 points outside the shelf
// within 0.12 s, and goes out again when they leave; with reduced motion at once.
TEST_F(ComposerMotionTest, FilesOverTheShelfLightALineAroundIt)
{
    view->resize(520, 300);
    showShelf();
    advance(1s);
    ASSERT_TRUE(view->fileShelf());
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(dir.filePath("report.pdf"))});
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(view->isDropTargeted());
    EXPECT_TRUE(view->fileShelf()->isDropTargeted());
    EXPECT_LT(view->dropHighlight(), 0.05);
    advance(60ms);
    EXPECT_GT(view->dropHighlight(), 0.4);
    EXPECT_LT(view->dropHighlight(), 1);
    advance(80ms);
    EXPECT_EQ(view->dropHighlight(), 1);

    const QRect shelfArea = view->fileShelf()->geometry();
    const QImage image = view->grab().toImage();
    const int y = shelfArea.center().y();
    EXPECT_NEAR(greyOf(image.pixel(shelfArea.left() - 6, y)), 115, 25) << "the line, 6 outside";
    EXPECT_LT(greyOf(image.pixel(shelfArea.left() - 9, y)), 10) << "nothing further out";

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view.get(), &leave);
    advance(150ms);
    EXPECT_EQ(view->dropHighlight(), 0);

    reduceMotion = true;
    QCoreApplication::sendEvent(view.get(), &enter);
    EXPECT_EQ(view->dropHighlight(), 1) << "at once";
}

} // namespace
