#include "Pinwell/settings/AboutSettingsPage.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/ProgramVersion.h"
#include "Pinwell/settings/SettingsGroup.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/SettingsValueRow.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pinwell {

namespace {

const QString makerName = QStringLiteral("Zivorav");

// The credit line: "Built by", the maker's name (underlined while the pointer is over it) and an
// arrow that points away from the text in either direction of writing. A link, read as one
// element.
class CreatorLinkView : public QAbstractButton {
public:
    CreatorLinkView(const LanguageStore& language, std::function<void(const QUrl&)> openUrl)
        : m_language(language)
    {
        setObjectName(QStringLiteral("CreatorLink"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(new SettingsText(m_language, QStringLiteral("Built by"),
                                        PinwellTextStyle::body, PinwellPalette::grey600()));
        m_name = new SettingsText(m_language, makerName, PinwellTextStyle::bodyMedium,
                                  PinwellPalette::grey950());
        row->addWidget(m_name);
        m_arrow = new SettingsText(m_language, QStringLiteral("↗"), PinwellTextStyle::body,
                                   PinwellPalette::grey600());
        row->addWidget(m_arrow);
        for (QLabel* label : findChildren<QLabel*>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(this, &QAbstractButton::clicked, this,
                [openUrl] { openUrl(AboutSettingsPage::makerProfile); });
        connect(&m_language, &LanguageStore::selectionChanged, this, [this] { relabel(); });
        relabel();
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            QFont font = m_name->font();
            font.setUnderline(event->type() == QEvent::HoverEnter);
            m_name->setFont(font);
        }
        return QAbstractButton::event(event);
    }

private:
    void relabel()
    {
        setAccessibleName(m_language.lookup(QStringLiteral("Built by Zivorav")));
        setToolTip(m_language.lookup(QStringLiteral("Visit Zivorav on GitHub")));
        // The arrow points up and away from the text: to the left in right-to-left writing.
        const bool mirrored = layoutDirection() == Qt::RightToLeft;
        m_arrow->setText(mirrored ? QStringLiteral("↖") : QStringLiteral("↗"));
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange)
            relabel();
        QAbstractButton::changeEvent(event);
    }

    const LanguageStore& m_language;
    SettingsText* m_name;
    SettingsText* m_arrow;
};

} // namespace

const QUrl AboutSettingsPage::makerProfile(QStringLiteral("https://github.com/zivorav"));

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
    texts->addWidget(new CreatorLinkView(store(), std::move(services.openUrl)), 0,
                     Qt::AlignLeading);
    row->addLayout(texts, 1);
    addContent(header);

    const ProgramVersion version = ProgramVersion::current();
    auto* build = new SettingsGroup(store(), QStringLiteral("Build"));
    m_version = new SettingsValueRow(store(), QStringLiteral("Version"), {}, false);
    m_version->setValueTemplate(version.lineTemplate(false), {version.version, version.build},
                                SettingsText::Lookup::localized);
    build->addRow(m_version);
    build->addRow(new PinwellDivider);
    build->addRow(new SettingsValueRow(store(), QStringLiteral("Cue data"),
                                       QStringLiteral("Local on this computer"), false));
    addContent(build);
}

} // namespace pinwell
