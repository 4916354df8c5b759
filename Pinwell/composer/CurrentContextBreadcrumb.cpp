/*
 * Shows where the user is as an icon, a place name and, when one is known, a page name after a
 * separator. setContext drives everything: it derives both names from the context, translates only
 * the fixed phrases among them, hides the separator together with the page, and updates the spoken
 * description. The two naming functions return untranslated text and touch no widget, so the
 * choice of name stays apart from its display.
 */
#include "Pinwell/composer/CurrentContextBreadcrumb.h"

#include "Pinwell/composer/ElidedLabel.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pinwell {
namespace {

constexpr int breadcrumbIconSide = 18;

// The order of the tests matters: the folder is read only after it is known to be present. Its
// address and name are validated again here, so a folder that fails the check is treated as
// unknown.
bool hasValidFolder(const PinwellContext& place)
{
    return isFileManagerFolder(place) && place.fileManagerFolder &&
           FileManagerFolderContext::validated(place.fileManagerFolder->normalizedURL,
                                               place.fileManagerFolder->displayName);
}

// Said in place of the folder by a file manager whose window does not show which one it is.
const QString unknownFolder = QStringLiteral("Can’t tell the folder");

} // namespace

CurrentContextBreadcrumb::CurrentContextBreadcrumb(LanguageStore& store,
                                                   ContextApplicationIconCache* icons,
                                                   platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_store(store)
{
    // The icon widget takes its cache by reference, so a null argument is replaced by a private
    // cache whose lookup finds no icon for any application. The member owns that cache; one passed
    // in by the caller is never deleted here.
    if (!icons) {
        m_ownIcons = std::make_unique<ContextApplicationIconCache>(
            [](const QString&) { return std::optional<QIcon>(); }, clock);
        icons = m_ownIcons.get();
    }
    // Without an icon of its own, the application shows the same fallback as on the card.
    m_icon = new ContextApplicationIcon(*icons, std::nullopt, breadcrumbIconSide, true, true, this);
    m_name = new ElidedLabel(this);
    m_name->setObjectName(QStringLiteral("placeName"));
    auto* separator = new QLabel(store.lookup(QStringLiteral("›")), this);
    separator->setTextFormat(Qt::PlainText);
    m_separator = separator;
    m_page = new ElidedLabel(this);
    m_page->setObjectName(QStringLiteral("pageName"));
    pinwellWindowText(m_name, PinwellTextStyle::metadataMedium, PinwellPalette::grey600(),
                      std::nullopt, store);
    pinwellWindowText(separator, PinwellTextStyle::metadata, PinwellPalette::grey540(),
                      std::nullopt, store);
    pinwellWindowText(m_page, PinwellTextStyle::metadataMedium, PinwellPalette::grey950(),
                      std::nullopt, store);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    row->addWidget(separator, 0, Qt::AlignVCenter);
    row->addWidget(m_page, 1, Qt::AlignVCenter);
    row->addStretch(0);
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The page's own width is ignored and it takes the space left over through its stretch of 1,
    // so a long title does not widen the whole breadcrumb. The name asks for its natural width.
    m_page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Read as one element: its name says the place, which its labels would say again.
    combineForAccessibility(this);
    // An empty context puts the texts, the separator and the description into a consistent state
    // before the owner supplies a real place.
    setContext(PinwellContext{});
}

// Defined here, where the cache's header is included, because deleting through the unique_ptr
// needs the complete type.
CurrentContextBreadcrumb::~CurrentContextBreadcrumb() = default;

// The most specific name wins: the title of a valid folder, document or project, then the
// application's name, then a fixed phrase. A name that is present but empty counts as missing.
QString CurrentContextBreadcrumb::placeName(const PinwellContext& place)
{
    if (hasValidFolder(place) || place.documentContext || place.framerProject)
        return place.placeTitle();
    if (place.applicationName && !place.applicationName->isEmpty())
        return *place.applicationName;
    // Returned as the lookup key. setContext compares against this exact text to decide whether to
    // translate, so the two literals must stay equal.
    return QStringLiteral("Current place");
}

// A file manager without a valid folder is settled first and never reaches the browser test. For a
// web page the title comes before the domain, so a page with an empty title shows its domain. No
// value means that there is no second part to show.
std::optional<QString> CurrentContextBreadcrumb::pageName(const PinwellContext& place)
{
    if (place.applicationId == fileManagerApplicationId() && !hasValidFolder(place))
        return unknownFolder;
    const auto page = BrowserPageContext::from(place);
    if (!page)
        return std::nullopt;
    if (page->pageTitle && !page->pageTitle->isEmpty())
        return page->pageTitle;
    if (page->domain && !page->domain->isEmpty())
        return page->domain;
    return std::nullopt;
}

void CurrentContextBreadcrumb::setContext(const PinwellContext& place)
{
    m_icon->setApplicationId(place.applicationId);
    const QString name = placeName(place);
    m_name->setText(name == QStringLiteral("Current place") ? m_store.lookup(name) : name);
    const std::optional<QString> page = pageName(place);
    m_separator->setVisible(page.has_value());
    m_page->setVisible(page.has_value());
    // Only the fixed phrase goes through the language store; titles and domains appear as they
    // came. A missing page never equals the phrase and clears the label, so no text of the
    // previous place remains.
    m_page->setText(page == unknownFolder ? m_store.lookup(*page) : page.value_or(QString()));
    // Read as one element, named with the place's title: a page part the title leaves out (the
    // website of an untitled page, a file manager that does not tell its folder) is said in the
    // description.
    const bool untold = page && !place.placeTitle().contains(m_page->text());
    // Set on every call, even to an empty text, so that the description of an earlier place is not
    // read out for this one.
    setAccessibleDescription(untold ? m_page->text() : QString());
}

QString CurrentContextBreadcrumb::shownName() const
{
    return m_name->text();
}

QString CurrentContextBreadcrumb::shownPage() const
{
    // Visibility is tested relative to the breadcrumb, so the answer is right even while the
    // breadcrumb or its window is not on screen; isVisible() would then be false.
    return m_page->isVisibleTo(this) ? m_page->text() : QString();
}

} // namespace pinwell
