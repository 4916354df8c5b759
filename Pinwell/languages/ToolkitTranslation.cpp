#include "Pinwell/languages/ToolkitTranslation.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>

namespace pinwell {

namespace {

// The toolkit's translations, loaded once per language and kept, for naming keys in a language
// other than the installed one; none for a language Qt does not translate.
const QTranslator* keyNameTranslator(AppLanguage language)
{
    static QHash<int, std::shared_ptr<QTranslator>> loaded;
    const auto found = loaded.constFind(int(language));
    if (found != loaded.constEnd())
        return found->get();
    std::shared_ptr<QTranslator> translation;
    if (const QString file = ToolkitTranslation::catalogName(language); !file.isEmpty()) {
        auto candidate = std::make_shared<QTranslator>();
        if (candidate->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            translation = std::move(candidate);
    }
    loaded.insert(int(language), translation);
    return translation.get();
}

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

QString ToolkitTranslation::keyCombination(const QStringList& englishNames, AppLanguage language)
{
    const QTranslator* translation = keyNameTranslator(language);
    QStringList shown;
    for (const QString& english : englishNames) {
        const QString named =
            translation ? translation->translate("QShortcut", english.toUtf8().constData())
                        : QString();
        shown.append(named.isEmpty() ? english : named);
    }
    return shown.join(QLatin1Char('+'));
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
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
}

} // namespace pinwell
