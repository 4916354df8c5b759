// Qt's own file dialog read in Arabic: the words of its buttons whole, the folder it shows and the
// name typed in it left to right, the name field standing at the right.
#include "Pinwell/ui-kit/OpenPanel.h"
#include "UiKitTestSupport.h"
#include "tests/support/Ink.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace pinwell;

namespace {

class OpenPanelTest : public test::LanguageTest {
protected:
    // Qt's own dialog in `direction`, showing `folder`, fitted to the language.
    std::unique_ptr<QFileDialog> fittedDialog(const QString& folder)
    {
        auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Add files"), folder);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        OpenPanel::fitToLanguage(*dialog, store);
        dialog->resize(600, 400);
        dialog->show();
        test::settle();
        return dialog;
    }
    // The folder box as it is drawn.
    static QImage folderShown(QFileDialog& dialog)
    {
        return dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"))->grab().toImage();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(OpenPanelTest, InArabicTheFolderReadsAsInEnglishAndTheButtonsShowWordsAlone)
{
    const QString folder = dir.filePath(QStringLiteral("Plans"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage english = folderShown(*fittedDialog(folder));

    choose(AppLanguage::ar);
    const test::ApplicationDirection arabic(Qt::RightToLeft);
    auto dialog = fittedDialog(folder);
    EXPECT_EQ(folderShown(*dialog), english) << "the path is drawn right to left";

    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(buttons);
    ASSERT_FALSE(buttons->buttons().isEmpty());
    for (QAbstractButton* button : buttons->buttons())
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();

    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("/home/u/report.txt"));
    test::settle();
    EXPECT_EQ(name->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(name->layoutDirection(), Qt::LeftToRight);
}
