// The composer's text fields in the language's direction: in Arabic each stands at the right and
// is written right to left, the address left to right; elsewhere each is aligned to its start
// and the address is written left to right.
#include "ComposerViewFixture.h"
#include "Pinwell/composer/NoteForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace pinwell::test::composer {
namespace {

struct Shown {
    Qt::Alignment alignment;
    Qt::LayoutDirection direction;
};

Qt::Alignment horizontal(Qt::Alignment alignment)
{
    return alignment & Qt::AlignHorizontal_Mask;
}

// How the composer's field `name` is aligned and in which direction its text is written.
std::optional<Shown> shownField(const QWidget& form, const QString& name)
{
    if (const auto* line = form.findChild<QLineEdit*>(name))
        return Shown{horizontal(line->alignment()), line->layoutDirection()};
    if (const auto* note = form.findChild<QPlainTextEdit*>(name)) {
        const QTextOption option = note->document()->defaultTextOption();
        return Shown{horizontal(option.alignment()), option.textDirection()};
    }
    return std::nullopt;
}

class ComposerFieldDirectionTest : public ComposerViewTest {};

TEST_F(ComposerFieldDirectionTest, EachFieldFollowsTheLanguageAndTheAddressReadsLeftToRight)
{
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignAbsolute;
    struct Case {
        AttachmentType type;
        const char* field;
        Shown arabic;
        Shown english;
    };
    const Case cases[] = {
        {AttachmentType::note,
         "noteField",
         {right, Qt::RightToLeft},
         {Qt::AlignLeft, Qt::LayoutDirectionAuto}},
        {AttachmentType::link,
         "linkMessageField",
         {right, Qt::RightToLeft},
         {Qt::AlignLeft, Qt::LeftToRight}},
        {AttachmentType::link,
         "linkField",
         {right, Qt::LeftToRight},
         {Qt::AlignLeft, Qt::LeftToRight}},
        {AttachmentType::file,
         "fileMessageField",
         {right, Qt::RightToLeft},
         {Qt::AlignLeft, Qt::LeftToRight}},
    };
    for (const AppLanguage language : {AppLanguage::ar, AppLanguage::en}) {
        store.setSelection(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) +
                         (language == AppLanguage::ar ? " in ar" : " in en"));
            vm.selectComposerType(c.type);
            t.settle();
            const auto shown = shownField(*view->form(), QString::fromLatin1(c.field));
            ASSERT_TRUE(shown);
            const Shown& wanted = language == AppLanguage::ar ? c.arabic : c.english;
            EXPECT_EQ(shown->alignment, horizontal(wanted.alignment));
            EXPECT_EQ(shown->direction, wanted.direction);
        }
    }
}

} // namespace
} // namespace pinwell::test::composer
