#include "Pinwell/settings/ApplicationChooser.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/DesktopApplicationIcons.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDialogLook.h"
#include "Pinwell/ui-kit/PinwellInputChrome.h"
#include "Pinwell/ui-kit/PinwellNativeTextField.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QHBoxLayout>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace pinwell {

namespace {

constexpr int chooserIconSide = 28;
constexpr int chooserRowHeight = 40;

// The installed applications with their icons, looked up the first time a row is drawn.
class ApplicationListModel : public QAbstractListModel {
public:
    ApplicationListModel(const QList<platform::DesktopApplication>& applications, QObject* parent)
        : QAbstractListModel(parent), m_applications(applications)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_applications.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const platform::DesktopApplication& application = m_applications.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return application.localizedName;
        case Qt::DecorationRole:
            return icon(index.row());
        default:
            return {};
        }
    }

private:
    QIcon icon(int row) const
    {
        auto cached = m_icons.find(row);
        if (cached == m_icons.end()) {
            const QString& value = m_applications.at(row).icon;
            std::optional<QIcon> found = value.isEmpty() ? std::nullopt : iconFromIconValue(value);
            if (!found)
                found = genericApplicationIcon();
            cached = m_icons.insert(row, found.value_or(QIcon()));
        }
        return *cached;
    }

    QList<platform::DesktopApplication> m_applications;
    mutable QHash<int, QIcon> m_icons;
};

// A row: the application's icon and its name, as plain text.
class ApplicationRowDelegate : public QStyledItemDelegate {
public:
    ApplicationRowDelegate(const LanguageStore& language, QObject* parent)
        : QStyledItemDelegate(parent), m_language(language)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {0, chooserRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setLayoutDirection(option.direction);
        const QRect row = option.rect.adjusted(0, 1, 0, -1);
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            controls::fillPath(*painter, controls::continuousRoundedRect(QRectF(row), 10),
                               option.state & QStyle::State_Selected ? PinwellPalette::grey125()
                                                                     : PinwellPalette::grey102());
        const auto visual = [&](const QRect& logical) {
            return QStyle::visualRect(option.direction, row, logical);
        };
        const QRect iconRect(row.left() + 8, row.top() + (row.height() - chooserIconSide) / 2,
                             chooserIconSide, chooserIconSide);
        index.data(Qt::DecorationRole).value<QIcon>().paint(painter, visual(iconRect));
        const QRect textRect(iconRect.right() + 13, row.top(), row.right() - iconRect.right() - 20,
                             row.height());
        const QFont font =
            windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, m_language);
        painter->setFont(font);
        painter->setPen(PinwellPalette::grey880());
        painter->drawText(visual(textRect),
                          Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight,
                                                        textRect.width()));
        painter->restore();
    }

private:
    const LanguageStore& m_language;
};

QList<platform::DesktopApplication> sortedByName(QList<platform::DesktopApplication> applications)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(
        applications.begin(), applications.end(),
        [&](const platform::DesktopApplication& a, const platform::DesktopApplication& b) {
            return collator.compare(a.localizedName, b.localizedName) < 0;
        });
    return applications;
}

} // namespace

ApplicationChooser::ApplicationChooser(
    const LanguageStore& language, const platform::DesktopApplications& applications,
    std::function<void(const platform::DesktopApplication&)> onChosen, QWidget* parent)
    : QDialog(parent), m_language(language),
      m_applications(sortedByName(applications.applications())), m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("ApplicationChooser"));
    setWindowTitle(m_language.lookup(QStringLiteral("Choose an app Pinwell should ignore")));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 480);
    applyPinwellDialogLook(this, m_language);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PinwellPalette::grey071());
    palette.setColor(QPalette::Base, PinwellPalette::grey071());
    setPalette(palette);
    setAutoFillBackground(true);

    m_filter = new PinwellNativeTextField(m_language, QStringLiteral("Search"),
                                          QStringLiteral("Search applications"), true);
    auto* chrome = new PinwellInputChrome(m_filter);
    connect(m_filter, &PinwellNativeTextField::textChanged, this, &ApplicationChooser::setFilter);
    connect(m_filter, &PinwellNativeTextField::focusedChanged, chrome,
            &PinwellInputChrome::setFocused);

    m_filtered = new QSortFilterProxyModel(this);
    m_filtered->setSourceModel(new ApplicationListModel(m_applications, this));
    m_filtered->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_list = new QListView;
    m_list->setModel(m_filtered);
    m_list->setItemDelegate(new ApplicationRowDelegate(m_language, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setAccessibleName(m_language.lookup(QStringLiteral("Applications")));
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ApplicationChooser::showSelection);
    connect(m_list, &QListView::doubleClicked, this, &ApplicationChooser::accept);

    auto* cancel =
        new PinwellButton(m_language, QStringLiteral("Cancel"), PinwellSecondaryButtonStyle{true});
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_choose = new PinwellButton(m_language, QStringLiteral("Ignore"), PinwellPrimaryButtonStyle{});
    connect(m_choose, &QAbstractButton::clicked, this, &ApplicationChooser::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_choose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new SettingsText(m_language,
                                       QStringLiteral("Choose an app Pinwell should ignore"),
                                       PinwellTextStyle::strong, PinwellPalette::grey950()));
    column->addWidget(chrome);
    column->addWidget(m_list, 1);
    column->addLayout(buttons);
    showSelection();
}

void ApplicationChooser::setFilter(const QString& text)
{
    m_filtered->setFilterFixedString(text.trimmed());
    if (!m_list->selectionModel()->hasSelection() && m_filtered->rowCount() == 1)
        m_list->setCurrentIndex(m_filtered->index(0, 0));
    showSelection();
}

bool ApplicationChooser::select(const QString& name)
{
    for (int row = 0; row < m_filtered->rowCount(); ++row) {
        const QModelIndex index = m_filtered->index(row, 0);
        if (index.data().toString() == name) {
            m_list->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

void ApplicationChooser::showSelection()
{
    m_choose->setEnabled(m_list->selectionModel()->hasSelection());
}

void ApplicationChooser::accept()
{
    const QModelIndexList chosen = m_list->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    const int row = m_filtered->mapToSource(chosen.first()).row();
    const platform::DesktopApplication application = m_applications.at(row);
    QDialog::accept();
    if (m_onChosen)
        m_onChosen(application);
}

} // namespace pinwell
