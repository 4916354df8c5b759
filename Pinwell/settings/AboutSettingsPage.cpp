#include "Pinwell/settings/AboutSettingsPage.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/CreatorLinkView.h"
#include "Pinwell/settings/ProgramVersion.h"
#include "Pinwell/settings/SettingsGroup.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/SettingsValueRow.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pinwell {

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
    m_version->setValueTemplate(version.lineTemplate(false), {version.version, version.build},
                                SettingsText::Lookup::localized);
    build->addRow(m_version);
    build->addRow(new PinwellDivider);
    build->addRow(new SettingsValueRow(store(), QStringLiteral("Cue data"),
                                       QStringLiteral("Local on this computer"), false));
    addContent(build);
}

} // namespace pinwell
