#include "Pinwell/settings/AboutSettingsPage.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/ProgramVersion.h"
#include "Pinwell/settings/SettingsGroup.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/SettingsValueRow.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pinwell {

namespace {

// A part of the credit line: the line itself speaks for all of them.
class CreditText final : public SettingsText, public AccessibleControl {
public:
    CreditText(const LanguageStore& language, const QString& text, PinwellTextStyle style,
               const QColor& color)
        : SettingsText(language, text, style, color)
    {
        installControlAccessibility();
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    bool accessibleHidden() const override { return true; }
};

// The credit line: "Built by" and "the Pinwell contributors", read as one element. With a home
// page it is a link: the name is underlined while the pointer is over it and an arrow points away
// from the text in either direction of writing. Without one it is plain text.
class CreatorLinkView final : public QAbstractButton, public AccessibleControl {
public:
    CreatorLinkView(const LanguageStore& language, std::optional<QUrl> homePage,
                    std::function<void(const QUrl&)> openUrl)
        : m_language(language), m_homePage(std::move(homePage))
    {
        installControlAccessibility();
        setObjectName(QStringLiteral("CreatorLink"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(new CreditText(m_language, QStringLiteral("Built by"),
                                      PinwellTextStyle::body, PinwellPalette::grey600()));
        m_name = new CreditText(m_language, QStringLiteral("the Pinwell contributors"),
                                PinwellTextStyle::bodyMedium, PinwellPalette::grey950());
        row->addWidget(m_name);
        if (m_homePage) {
            setCursor(Qt::PointingHandCursor);
            setAttribute(Qt::WA_Hover);
            m_arrow = new CreditText(m_language, QStringLiteral("↗"), PinwellTextStyle::body,
                                     PinwellPalette::grey600());
            row->addWidget(m_arrow);
            connect(this, &QAbstractButton::clicked, this,
                    [url = *m_homePage, openUrl = std::move(openUrl)] {
                        if (openUrl)
                            openUrl(url);
                    });
        } else {
            setFocusPolicy(Qt::NoFocus);
        }
        connect(&m_language, &LanguageStore::selectionChanged, this, [this] { relabel(); });
        relabel();
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

    QAccessible::Role accessibleRole() const override
    {
        return m_homePage ? QAccessible::Link : QAccessible::StaticText;
    }
    void accessiblePress() override
    {
        if (m_homePage)
            click();
    }

protected:
    void paintEvent(QPaintEvent*) override {}
    bool event(QEvent* event) override
    {
        if (m_homePage &&
            (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)) {
            QFont font = m_name->font();
            font.setUnderline(event->type() == QEvent::HoverEnter);
            m_name->setFont(font);
        }
        return QAbstractButton::event(event);
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange)
            relabel();
        QAbstractButton::changeEvent(event);
    }

private:
    void relabel()
    {
        setAccessibleName(m_language.lookup(QStringLiteral("Built by the Pinwell contributors")));
        if (!m_homePage)
            return;
        setToolTip(plainToolTip(m_language.lookup(QStringLiteral("Visit the Pinwell home page"))));
        // The arrow points up and away from the text: to the left in right-to-left writing.
        m_arrow->setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("↖")
                                                              : QStringLiteral("↗"));
    }

    const LanguageStore& m_language;
    const std::optional<QUrl> m_homePage;
    CreditText* m_name;
    CreditText* m_arrow = nullptr;
};

} // namespace

QImage desaturated(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = qGray(line[x]);
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    return grey;
}

AboutSettingsPage::AboutSettingsPage(const LanguageStore& language, Services services,
                                     QWidget* parent)
    : SettingsPage(language, QStringLiteral("About"),
                   QStringLiteral("Leave something where you’ll need it."), parent)
{
    setObjectName(QStringLiteral("AboutSettingsPage"));
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("AboutIcon"));
    icon->setFixedSize(64, 64);
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(desaturated(
        services.icon.pixmap(QSize(64, 64), ratio)
            .toImage()
            .scaled(QSize(64, 64) * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    pixmap.setDevicePixelRatio(ratio);
    icon->setPixmap(pixmap);
    icon->setAccessibleName(store().lookup(QStringLiteral("Pinwell app icon")));
    connect(&store(), &LanguageStore::selectionChanged, icon, [this, icon] {
        icon->setAccessibleName(store().lookup(QStringLiteral("Pinwell app icon")));
    });
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(new SettingsText(store(), QStringLiteral("Pinwell"), PinwellTextStyle::strong,
                                      PinwellPalette::grey950(), SettingsText::Lookup::verbatim));
    texts->addWidget(new SettingsText(store(),
                                      QStringLiteral("Your next step, waiting where you left it."),
                                      PinwellTextStyle::body, PinwellPalette::grey600()));
    texts->addWidget(
        new CreatorLinkView(store(), std::move(services.homePage), std::move(services.openUrl)), 0,
        Qt::AlignLeading);
    row->addLayout(texts, 1);
    addContent(header);

    const ProgramVersion version = ProgramVersion::current();
    auto* build = new SettingsGroup(store(), QStringLiteral("Build"));
    m_version = new SettingsValueRow(store(), QStringLiteral("Version"), {}, false);
    // "Unavailable" stands where the build recorded no number; it is looked up with the rest.
    m_version->setValueTemplate(QStringLiteral("{0} · Build {1}"), {version.version, version.build},
                                SettingsText::Lookup::localized);
    build->addRow(m_version);
    build->addRow(new PinwellDivider);
    build->addRow(new SettingsValueRow(store(), QStringLiteral("Cue data"),
                                       QStringLiteral("Local on this computer"), false));
    addContent(build);
}

} // namespace pinwell
