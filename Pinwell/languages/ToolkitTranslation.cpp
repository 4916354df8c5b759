#include "Pinwell/languages/ToolkitTranslation.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace pinwell {

namespace {

// Qt's catalog, less its names of keys: a key combination reads "Ctrl+Q" everywhere, as the
// program's own texts write it, in every language.
class ToolkitWords final : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int count) const override
    {
        if (qstrcmp(context, "QShortcut") == 0)
            return {};
        return QTranslator::translate(context, source, disambiguation, count);
    }
};

} // namespace

ToolkitTranslation::ToolkitTranslation(LanguageStore& store, QObject* parent)
    : QObject(parent), m_store(store)
{
    connect(&store, &LanguageStore::selectionChanged, this, &ToolkitTranslation::install);
    install();
}

ToolkitTranslation::~ToolkitTranslation()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString ToolkitTranslation::catalogName(AppLanguage language)
{
    switch (language) {
    case AppLanguage::ja:
        return QStringLiteral("qtbase_ja");
    case AppLanguage::simplified:
        return QStringLiteral("qtbase_zh_CN");
    case AppLanguage::traditional:
        return QStringLiteral("qtbase_zh_TW");
    case AppLanguage::ar:
        return QStringLiteral("qtbase_ar");
    case AppLanguage::es:
        return QStringLiteral("qtbase_es");
    case AppLanguage::de:
        return QStringLiteral("qtbase_de");
    case AppLanguage::fr:
        return QStringLiteral("qtbase_fr");
    case AppLanguage::system:
    case AppLanguage::en:
    case AppLanguage::id:
        break;
    }
    return {};
}

void ToolkitTranslation::install()
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    const QString name = catalogName(m_store.effectiveLanguage());
    if (name.isEmpty())
        return;
    auto translator = std::make_unique<ToolkitWords>();
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
}

} // namespace pinwell
