// The texts the program paints itself stand at the leading edge of their view, the left in
// English and the right in Arabic, and read in the order of their own script: a Latin note in the
// Arabic interface keeps its full stop at its end on the right, an Arabic one in the English
// interface at its end on the left.
#include "Pinwell/composer/ElidedLabel.h"
#include "Pinwell/details/ChecklistStepList.h"
#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/notch/ChecklistStepButton.h"
#include "Pinwell/notch/ContinuationHistoryView.h"
#include "Pinwell/notch/HistoryListModel.h"
#include "Pinwell/settings/RichSoundPickerView.h"
#include "Pinwell/settings/SettingsDisclosure.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellSelectionMenu.h"
#include "Platform/fake/FakeClock.h"
#include "tests/support/EnglishLanguage.h"
#include "tests/support/Ink.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QListView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace pinwell;

namespace {

// A painted view, and where in it its text may fall (left of any mark or status that shares
// its line, whatever the direction).
struct PaintedView {
    std::unique_ptr<QWidget> owner;
    QWidget* painted = nullptr;
    QRect textArea;
};

// `area` of a view `width` wide, laid out from the left, as a right-to-left view lays it out.
QRect laidOutFromLeading(QRect area, int width, bool rightToLeft)
{
    if (rightToLeft)
        area.moveLeft(width - area.left() - area.width());
    return area;
}

PaintedView paintedAlone(QWidget* widget, int width)
{
    std::unique_ptr<QWidget> owner(widget);
    widget->resize(width, widget->sizeHint().height());
    widget->show();
    QCoreApplication::processEvents();
    return {std::move(owner), widget, widget->rect()};
}

struct PaintedRow {
    const char* name;
    // The view showing `text`, or its own translated label when it takes no text.
    std::function<PaintedView(LanguageStore&, const QString& text)> show;
    bool takesText = true;
};

const QDateTime paintedAt(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc());

const PaintedRow paintedRows[] = {
    {"page title",
     [](LanguageStore&, const QString& text) {
         auto* label = new ElidedLabel;
         QPalette light = label->palette();
         light.setColor(QPalette::WindowText, Qt::white);
         label->setPalette(light);
         label->setText(text);
         return paintedAlone(label, 300);
     }},
    {"details line",
     [](LanguageStore& store, const QString& text) {
         return paintedAlone(elidingLabel(text, PinwellTextStyle::metadata,
                                          PinwellPalette::grey950(), nullptr, store),
                             300);
     }},
    {"card step",
     [](LanguageStore& store, const QString& text) {
         auto* step = new ChecklistStepButton(store, {.text = text}, {});
         PaintedView shown = paintedAlone(step, 300);
         const int mark = int(ChecklistItemMark::side) + 7;
         shown.textArea = laidOutFromLeading(QRect(mark, 0, 300 - mark, step->height()), 300,
                                             store.isRightToLeft());
         return shown;
     }},
    {"details step",
     [](LanguageStore& store, const QString& text) {
         auto* list = new ChecklistStepList(store, {});
         list->setItems({{.text = text}});
         list->resize(320, list->heightForWidth(320));
         list->show();
         QCoreApplication::processEvents();
         const QRect row = list->visualRect(list->model()->index(0, 0));
         return PaintedView{std::unique_ptr<QWidget>(list), list->viewport(),
                            laidOutFromLeading(QRect(24, row.top(), row.width() - 24, row.height()),
                                               list->viewport()->width(), store.isRightToLeft())};
     }},
    {"history row",
     [](LanguageStore& store, const QString& text) {
         auto* view = new ContinuationHistoryView(store, {}, nullptr, [] { return paintedAt; });
         Continuation cue;
         cue.payload = ContinuationPayload::note(text);
         view->setContinuations({cue});
         view->resize(560, 300);
         view->show();
         QCoreApplication::processEvents();
         QWidget* viewport = view->list()->viewport();
         const QRect row = view->list()->visualRect(view->rows().index(0));
         // The summary, the upper line after the glyph's frame, before the status at the
         // trailing end.
         return PaintedView{
             std::unique_ptr<QWidget>(view), viewport,
             laidOutFromLeading(QRect(26, row.top(), row.width() - 26 - 120, row.height() / 2),
                                viewport->width(), store.isRightToLeft())};
     }},
    {"selection menu",
     [](LanguageStore& store, const QString& text) {
         auto* menu = new PinwellSelectionMenu(store, QStringLiteral("Language"), text, false);
         menu->setMinimumWidth(300);
         PaintedView shown = paintedAlone(menu, 300);
         shown.textArea =
             laidOutFromLeading(QRect(6, 6, 260, menu->height() - 12), 300, store.isRightToLeft());
         return shown;
     }},
    {"settings disclosure",
     [](LanguageStore& store, const QString& text) {
         auto* disclosure = new SettingsDisclosure(store, text);
         disclosure->resize(300, disclosure->sizeHint().height());
         disclosure->show();
         QCoreApplication::processEvents();
         QAbstractButton& header = disclosure->header();
         return PaintedView{std::unique_ptr<QWidget>(disclosure), &header,
                            laidOutFromLeading(QRect(20, 0, header.width() - 20, header.height()),
                                               header.width(), store.isRightToLeft())};
     }},
    {"sound row",
     [](LanguageStore& store, const QString&) {
         static platform::FakeClock clock;
         auto* picker = new RichSoundPickerView(store, CueSoundMoment::leave, CueSavedSound::bubble,
                                                {}, clock);
         picker->show();
         QCoreApplication::processEvents();
         int selected = 0;
         while (selected + 1 < picker->rowCount() && !picker->isRowSelected(selected))
             ++selected;
         QAbstractButton& row = picker->chooseButton(selected);
         // The name, clear of the check mark's place at the trailing end.
         return PaintedView{std::unique_ptr<QWidget>(picker), &row,
                            laidOutFromLeading(QRect(0, 0, row.width() - 40, row.height() / 2),
                                               row.width(), store.isRightToLeft())};
     },
     false},
};

// Whether any ink of `image` in the upper half of `ink` lies in its two columns at `right` (else
// left): a full stop at the end of a line has none, a letter has.
bool upperInkAtEdge(const QImage& image, const QRect& ink, bool right)
{
    const int from = right ? ink.right() - 1 : ink.left();
    return !test::inkBounds(image, QRect(from, ink.top(), 2, ink.height() / 2)).isEmpty();
}

TEST(PaintedTextSides, eachTextStandsAtTheLeadingEdgeInItsOwnOrder)
{
    const struct {
        const char* name;
        QString text;
        bool rightToLeft;
    } texts[] = {
        {"Latin", QStringLiteral("Call Bill."), false},
        {"Arabic", QString::fromUtf8("اتصل بآنا."), true},
    };
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::ar}) {
        const bool arabic = language == AppLanguage::ar;
        const test::ApplicationDirection direction(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        test::EnglishLanguage store;
        store.store.setSelection(language);
        for (const PaintedRow& row : paintedRows) {
            for (const auto& text : texts) {
                if (!row.takesText && &text != &texts[0])
                    continue;
                SCOPED_TRACE(std::string(row.name) + " in " + rawValue(language).toStdString() +
                             (row.takesText ? std::string(", a ") + text.name + " text" : ""));
                const PaintedView shown = row.show(store.store, text.text);
                const QImage image = test::paintedOnBlack(*shown.painted);
                const QRect ink = test::inkBounds(image, shown.textArea);
                EXPECT_FALSE(ink.isEmpty()) << "no text where the text belongs";
                if (ink.isEmpty())
                    continue;
                const int fromLeft = ink.left() - shown.textArea.left();
                const int fromRight = shown.textArea.right() - ink.right();
                if (arabic)
                    EXPECT_LT(3 * fromRight, fromLeft) << "the text is not at the right edge";
                else
                    EXPECT_LT(3 * fromLeft, fromRight) << "the text is not at the left edge";
                if (!row.takesText)
                    continue;
                // The full stop ends the text: at the right of a Latin one, the left of an
                // Arabic one; the letters start it.
                EXPECT_FALSE(upperInkAtEdge(image, ink, !text.rightToLeft))
                    << "the full stop is not at the text's end";
                EXPECT_TRUE(upperInkAtEdge(image, ink, text.rightToLeft))
                    << "the text's first letter is not at its start";
            }
        }
    }
}

} // namespace
